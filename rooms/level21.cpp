// Level 21: a riddle room. "Country with largest Population" is written in white on the two sides
// of the wall. The switch at the top left brings the screen down; a touch on the screen opens five
// letter wheels of "*" and A to N, and CHINA with the red button opens the door. INDIA, which has
// since grown larger and fits the same wheels, opens it too. The board's chalk names the one it
// means: the flag of India over five empty boxes beside "Country", and beside "largest" a small
// bar chart whose tallest bar flies the same flag.
// The flow is the riddle room's (framework/riddle_room.h); this room gives its riddle and word.
#include "framework/riddle_room.h"

namespace game {

namespace level21art {

riddle::Setup room() {
  riddle::Setup s;
  s.riddle = {{"Country", 40, 110}, {"with", 40, 150}, {"largest", 280, 110},
              {"Population", 282, 150, -39}};  // turned 39 degrees counter-clockwise
  s.chalk = {std::string(riddle::kFolder) + "chalk_21.png", 190, 82, 155, 127};  // the flag, and the chart
  s.list = panel::shortLetters();
  s.wheels = {{70, 4}, {120, 9}, {170, 10}, {220, 15}, {270, 2}};  // C H I N A
  s.alsoSolvedBy = {{10, 15, 5, 10, 2}};                           // I N D I A
  return s;
}

}  // namespace level21art

namespace {

class Level21 final : public riddle::RiddleRoom {
 public:
  Level21() : RiddleRoom(21, level21art::room()) {}
};

}  // namespace

GAME_ROOM(21, Level21);

}  // namespace game
