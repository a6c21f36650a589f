// Level 1: a closed room. A touch on the keypad box at the upper right slides the code keypad
// in; typing 3 and Enter opens the door, and a touch anywhere on the open door leads to level 2.
// The flow is the keypad room's (framework/keypad_room.h); this room gives its pictures and code.
#include "framework/keypad_room.h"

namespace game {

namespace level1art {

keypadroom::Setup room() {
  // the open door lies over everything, the level label too
  return {"assets/rooms/room1/room_1_closed.jpg", "assets/rooms/room1/room_1_opened.jpg", "3", /*doorOnTop=*/true};
}

}  // namespace level1art

namespace {

class Level1 final : public keypadroom::KeypadRoom {
 public:
  Level1() : KeypadRoom(1, level1art::room()) {}
};

}  // namespace

GAME_ROOM(1, Level1);

}  // namespace game
