// Level 15: four household things drop into the hall, a bowl of fruit, a box of pills, a mobile
// phone and a bottle of water. What one eats and drinks goes into the picnic basket on the left,
// the rest into the handbag on the right; all four sorted right open the door. When all four are
// gone and one went into the wrong place, the room starts over.
// The flow is the sorting room's (framework/sorting_room.h); this room gives its pictures, its
// four objects and where each belongs.
#include "framework/sorting_room.h"

namespace game {

namespace level15art {

sorting::Setup room() {
  return {"assets/rooms/room15/room_15_b.jpg",
          "assets/rooms/room15/room_15_c.jpg",
          {{{"assets/rooms/room15/fruits.png", "Left"},
            {"assets/rooms/room15/medicne.png", "Right"},
            {"assets/rooms/room15/mobilephone.png", "Right"},
            {"assets/rooms/room15/waterbottle.png", "Left"}}},
          // the picnic basket on the left, the handbag on the right
          bins(50, 150, 275, 357, 152, 250, 253, 350)};
}

}  // namespace level15art

namespace {

class Level15 final : public sorting::SortingRoom {
 public:
  Level15() : SortingRoom(15, level15art::room()) {}
};

}  // namespace

GAME_ROOM(15, Level15);

}  // namespace game
