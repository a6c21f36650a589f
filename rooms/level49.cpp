// Level 49: four animals drop into the room from above, a goat, a penguin, a tiger and a whale.
// The ones that feed their young on milk go into the pen on the left, under the milk bottle; the
// bird goes into the nest on the right, under the feather. All four sorted right open the door;
// when all four are gone and one went into the wrong place, the room starts over.
// The flow is the sorting room's (framework/sorting_room.h); this room gives its pictures, its
// four animals and where each belongs.
#include "framework/sorting_room.h"

namespace game {

namespace level49art {

sorting::Setup room() {
  return {"assets/rooms/room49/room_49_a.jpg",
          "assets/rooms/room49/room_49_b.jpg",
          {{{"assets/rooms/room49/goat.png", "Left"},
            {"assets/rooms/room49/penguin.png", "Right"},
            {"assets/rooms/room49/tiger.png", "Left"},
            {"assets/rooms/room49/whale.png", "Left"}}},
          // the pen on the left, the nest on the right
          bins(0, 100, 200, 350, 200, 300, 200, 350)};
}

}  // namespace level49art

namespace {

class Level49 final : public sorting::SortingRoom {
 public:
  Level49() : SortingRoom(49, level49art::room()) {}
};

}  // namespace

GAME_ROOM(49, Level49);

}  // namespace game
