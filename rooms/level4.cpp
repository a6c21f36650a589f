// Level 4: a closed room with one view. A touch on the keypad box slides the code keypad in;
// the code is the number of pins on the floor, 10, and a touch anywhere on the open door leads
// to level 5.
// The flow is the keypad room's (framework/keypad_room.h); this room gives its pictures and code.
#include "framework/keypad_room.h"

namespace game {

namespace level4art {

keypadroom::Setup room() {
  return {"assets/rooms/room4/room_4_a.jpg", "assets/rooms/room4/room_4_b.jpg", "10", /*doorOnTop=*/false};
}

}  // namespace level4art

namespace {

class Level4 final : public keypadroom::KeypadRoom {
 public:
  Level4() : KeypadRoom(4, level4art::room()) {}
};

}  // namespace

GAME_ROOM(4, Level4);

}  // namespace game
