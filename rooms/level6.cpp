// Level 6: a closed room with one view. A touch on the keypad box at the upper right slides the
// code keypad in; typing 8 and Enter opens the door over the room, and a touch anywhere on the
// open door leads to level 7. This room's pictures are named the other way round: the closed
// room is b and the open door is a.
// The flow is the keypad room's (framework/keypad_room.h); this room gives its pictures and code.
#include "framework/keypad_room.h"

namespace game {

namespace level6art {

keypadroom::Setup room() {
  // the room's files are named the other way round: the closed room is b
  return {"assets/rooms/room6/room_6_b.jpg", "assets/rooms/room6/room_6_a.jpg", "8", /*doorOnTop=*/false};
}

}  // namespace level6art

namespace {

class Level6 final : public keypadroom::KeypadRoom {
 public:
  Level6() : KeypadRoom(6, level6art::room()) {}
};

}  // namespace

GAME_ROOM(6, Level6);

}  // namespace game
