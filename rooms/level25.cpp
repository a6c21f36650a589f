// Level 25: a riddle room. "Partly In Asia" and "Partly In Europe" are written in white on the two
// sides of the wall. The switch at the top left brings the screen down; a touch on the screen
// opens six letter wheels, and TURKEY with the red button opens the door. RUSSIA, which lies in
// both too and fits six wheels, opens it as well. Beside the riddle a turkey is chalked over six
// empty boxes, so the picture names the one of the two that the board means.
// The flow is the riddle room's (framework/riddle_room.h); this room gives its riddle and word.
#include "framework/riddle_room.h"

namespace game {

namespace level25art {

riddle::Setup room() {
  riddle::Setup s;
  s.riddle = {{"Partly", 40, 100}, {"In", 40, 140}, {"Asia", 40, 180},
              {"Partly", 280, 100}, {"In", 280, 140}, {"Europe", 280, 180}};
  s.chalk = {std::string(riddle::kFolder) + "chalk_25.png", 58, 70, 87, 127};  // a turkey over six boxes
  s.list = panel::letters();
  s.wheels = {{60, 21}, {105, 22}, {150, 19}, {195, 12}, {240, 6}, {285, 26}};  // T U R K E Y
  s.alsoSolvedBy = {{19, 22, 20, 20, 10, 2}};                                   // R U S S I A
  return s;
}

}  // namespace level25art

namespace {

class Level25 final : public riddle::RiddleRoom {
 public:
  Level25() : RiddleRoom(25, level25art::room()) {}
};

}  // namespace

GAME_ROOM(25, Level25);

}  // namespace game
