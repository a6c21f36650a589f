// Level 19: a riddle room. "It has to be broken before it can be used" is written in white on
// the two sides of the wall. The switch at the top left brings a screen down from the ceiling; a
// touch on the screen opens three letter wheels, and EGG with the red button opens the door.
// The flow is the riddle room's (framework/riddle_room.h); this room gives its riddle and word.
#include "framework/riddle_room.h"

namespace game {

namespace level19art {

riddle::Setup room() {
  riddle::Setup s;
  s.riddle = {{"It has to", 40, 110}, {"be broken", 40, 150},
              {"before it", 280, 100}, {"can be", 280, 140}, {"used", 280, 180}};
  s.list = panel::shortLetters();
  s.wheels = {{110, 6}, {170, 8}, {230, 8}};  // E G G
  return s;
}

}  // namespace level19art

namespace {

class Level19 final : public riddle::RiddleRoom {
 public:
  Level19() : RiddleRoom(19, level19art::room()) {}
};

}  // namespace

GAME_ROOM(19, Level19);

}  // namespace game
