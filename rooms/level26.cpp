// Level 26: a closed room with a sum on the chalkboard. A touch on the keypad box beside the
// door slides the code keypad in; typing 40 and Enter opens the door, which then lies over
// everything, and a touch anywhere on it leads to level 27.
// The flow is the keypad room's (framework/keypad_room.h); this room gives its pictures and code.
#include "framework/keypad_room.h"

namespace game {

namespace level26art {

keypadroom::Setup room() {
  // the open door lies over everything, the keypad and the bar too
  return {"assets/rooms/room26/room_26_a.jpg", "assets/rooms/room26/room_26_b.jpg", "40", /*doorOnTop=*/true};
}

}  // namespace level26art

namespace {

class Level26 final : public keypadroom::KeypadRoom {
 public:
  Level26() : KeypadRoom(26, level26art::room()) {}
};

}  // namespace

GAME_ROOM(26, Level26);

}  // namespace game
