// Level 14: four toys drop into the playroom, a ball, a doll, a teddy bear and a masked hero
// figure. The cuddly ones go to bed in the cradle on the left, the ball and the hero into the toy
// box on the right; all four sorted right open the door. When all four are gone and one went
// into the wrong place, the room starts over.
// The flow is the sorting room's (framework/sorting_room.h); this room gives its pictures, its
// four objects and where each belongs.
#include "framework/sorting_room.h"

namespace game {

namespace level14art {

sorting::Setup room() {
  return {"assets/rooms/room14/room_14_b.jpg",
          "assets/rooms/room14/room_14_c.jpg",
          {{{"assets/rooms/room14/ball.png", "Right"},
            {"assets/rooms/room14/doll.png", "Left"},
            {"assets/rooms/room14/pooh.png", "Left"},
            {"assets/rooms/room14/spiderman.png", "Right"}}},
          // the cradle on the left, the toy box on the right
          bins(125, 225, 275, 357, 226, 320, 250, 340)};
}

}  // namespace level14art

namespace {

class Level14 final : public sorting::SortingRoom {
 public:
  Level14() : SortingRoom(14, level14art::room()) {}
};

}  // namespace

GAME_ROOM(14, Level14);

}  // namespace game
