// Puzzle panels: a backdrop with wheels (and fixed captions) that the player taps. Each tap steps
// the tapped wheel to the next entry of its list, wrapping from the last back to the first, and
// then the panel check writes into the room's completion flag whether every checked wheel
// stands at its target. Beside the panel stands the red check button, whose handler belongs to
// the room (Room::checkButton). Nothing on a panel claims a touch; a wheel claims its tap, so
// only the topmost wheel under the finger steps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/display.h"
#include "engine/geometry.h"

namespace game::panel {

using engine::Color;
using engine::GroupPtr;
using engine::ObjectPtr;

// "*" then "A" to "Z"; "*" then "A" to "N"; "*" then "0" to "9".
const std::vector<std::string>& letters();
const std::vector<std::string>& shortLetters();
const std::vector<std::string>& digits();

inline const Color kCheckRed{1, 0, 0, 1};
inline const Color kOutline{0.2, 0.19, 0.187, 1};

struct Backdrop {
  enum class Kind { None, Pad, BlackCard, Screen } kind = Kind::None;
  double x = 0, y = 0, w = 0, h = 0;
  std::string file;  // the screen picture's room folder path
};
// The pad picture "assets/rooms/textpad.png", centred at (x, y).
Backdrop pad(double w, double h, double x = 160, double y = 220);
// A rounded black card, 280 wide, centred at (170, 220).
Backdrop blackCard(double h, double w = 280);
// The wall screen picture that the riddle rooms share, 290x200 at (170, 220).
Backdrop screen();

// A piece that steps through `positions` entries. `look` shows entry `position` (1-based) on
// the object; a wheel without a target is not checked.
struct Wheel {
  ObjectPtr object;
  int positions = 1;
  std::optional<int> target;
  std::function<void(engine::DisplayObject& piece, int position)> look;
};

// A text wheel built showing the list's first entry.
Wheel textWheel(const std::string& name, double x, double y, const std::vector<std::string>& list,
                std::optional<int> target, double size = 33, Color color = {1, 1, 1, 1});
// A colour wheel: a rounded square drawn additively, grey until first tapped; entry 1 is black.
Wheel colourWheel(const std::string& name, double x, double y, const std::vector<Color>& colours,
                  std::optional<int> target);
// A turning wheel: `piece` (a picture or polygon) turns clockwise by `step` degrees per tap; N is
// 360 / step. It starts at the piece's own rotation.
Wheel turningWheel(const std::string& name, ObjectPtr piece, double step, std::optional<int> target);
// A fixed text that the check ignores.
ObjectPtr caption(const std::string& text, double x, double y, double size = 33, Color color = {1, 1, 1, 1});

using Piece = std::variant<Wheel, ObjectPtr>;

struct Setup {
  Backdrop backdrop;
  std::vector<Piece> pieces;  // bottom to top, after the backdrop
  std::string flag;           // the completion flag in the shared state
  std::optional<engine::Point> checkButton = engine::Point{160, 270};
  double checkRadius = 20;
  bool shown = false;  // the panel and its button when built
  // Other sets of targets that also solve the panel, one position per checked wheel in order.
  std::vector<std::vector<int>> alsoSolvedBy = {};
  // Runs after every check (the seesaws open the door themselves).
  std::function<void(bool solved)> afterCheck = {};
};

struct Panel {
  GroupPtr group;
  ObjectPtr checkButton;  // none for panels without one
  std::vector<ObjectPtr> wheels;
  std::string flag;
};

// Builds the panel and its check button; the wheels take taps at once.
Panel build(Setup setup);

// The red check button on its own (a room's other red buttons look the same).
ObjectPtr redButton(double x, double y, double radius = 20);

}  // namespace game::panel
