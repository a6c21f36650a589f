// Level 7: four things drop into the room from above, a banana, a cola tin, a mango and a
// newspaper. Dragged into the bins, the fruits to the green bin on the left and the others to
// the blue one on the right, they open the door; when all four are gone and one went into the
// wrong bin, the room starts over.
// The flow is the sorting room's (framework/sorting_room.h); this room gives its pictures, its
// four objects and where each belongs.
#include "framework/sorting_room.h"

namespace game {

namespace level7art {

sorting::Setup room() {
  return {"assets/rooms/room7/room_7_a.jpg",
          "assets/rooms/room7/room_7_b.jpg",
          {{{"assets/rooms/room7/banana.png", "Left"},
            {"assets/rooms/room7/cola_tin.png", "Right"},
            {"assets/rooms/room7/mango.png", "Left"},
            {"assets/rooms/room7/Newspaper.png", "Right"}}},
          // the green bin on the left, the blue one on the right
          bins(0, 100, 200, 300, 250, 320, 200, 300)};
}

}  // namespace level7art

namespace {

class Level7 final : public sorting::SortingRoom {
 public:
  Level7() : SortingRoom(7, level7art::room()) {}
};

}  // namespace

GAME_ROOM(7, Level7);

}  // namespace game
