/*
 * Makes wheels and assembles them into a panel whose taps keep a completion flag up to date. A
 * wheel's position lives in its object's listPos field, counted from 1, and its look function
 * turns that number into text, colour or rotation. build() lays the pieces over the backdrop and
 * gives each wheel a tap handler that steps it, redraws it and rechecks the whole panel. The
 * handlers share one state object, which lives as long as they do.
 */
#include "framework/panel.h"

#include <memory>

#include "shell/globals.h"

namespace game::panel {

namespace {

// The star takes position 1, so targets are shifted by one: with 'A' first, C is position 4, and
// 'A' to 'N' gives 15 entries.
std::vector<std::string> starThen(char first, char last) {
  std::vector<std::string> list = {"*"};
  for (char c = first; c <= last; ++c) list.push_back(std::string(1, c));
  return list;
}

}  // namespace

const std::vector<std::string>& letters() {
  static const auto list = starThen('A', 'Z');
  return list;
}
const std::vector<std::string>& shortLetters() {
  static const auto list = starThen('A', 'N');
  return list;
}
const std::vector<std::string>& digits() {
  static const auto list = starThen('0', '9');
  return list;
}

Backdrop pad(double w, double h, double x, double y) {
  return {Backdrop::Kind::Pad, x, y, w, h, "assets/rooms/textpad.png"};
}

Backdrop blackCard(double h, double w) { return {Backdrop::Kind::BlackCard, 170, 220, w, h, ""}; }

Backdrop screen() {
  return {Backdrop::Kind::Screen, 170, 220, 290, 200, "assets/rooms/room19,21,22,24,25/tvscreen.png"};
}

// The list must not be empty, since its first entry is the starting text. The look function keeps
// its own copy, so the caller's list may go away.
Wheel textWheel(const std::string& name, double x, double y, const std::vector<std::string>& list,
                std::optional<int> target, double size, Color color) {
  Wheel w;
  w.object = engine::makeText(list.front(), x, y, size, color);
  w.object->fields.name = name;
  w.positions = static_cast<int>(list.size());
  w.target = target;
  w.look = [list](engine::DisplayObject& o, int position) { o.text = list[position - 1]; };
  return w;
}

// The wheel counts as being at position 1 while still grey, so the first tap shows the second
// colour; with four colours the taps show entries 2, 3, 4, then 1.
Wheel colourWheel(const std::string& name, double x, double y, const std::vector<Color>& colours,
                  std::optional<int> target) {
  Wheel w;
  w.object = engine::makeRoundedRect(x, y, 50, 50, 10);
  w.object->fill = Color{0.3, 0.3, 0.3, 1};  // the starting grey is not one of the colours
  w.object->stroke = kOutline;
  w.object->strokeWidth = 2;
  w.object->blend = engine::BlendMode::Add;
  w.object->fields.name = name;
  w.positions = static_cast<int>(colours.size());
  w.target = target;
  w.look = [colours](engine::DisplayObject& o, int position) { o.fill = colours[position - 1]; };
  return w;
}

Wheel turningWheel(const std::string& name, ObjectPtr piece, double step, std::optional<int> target) {
  Wheel w;
  w.object = std::move(piece);
  w.object->fields.name = name;
  // Adding 0.5 rounds to the nearest whole number, so a quotient such as 6.9999 gives 7 rather
  // than 6; a step of 45 gives 8.
  w.positions = static_cast<int>(360.0 / step + 0.5);
  w.target = target;
  // Angles add up: after N taps the piece is back where it started.
  w.look = [step](engine::DisplayObject& o, int) { o.rotation += step; };
  return w;
}

ObjectPtr caption(const std::string& text, double x, double y, double size, Color color) {
  return engine::makeText(text, x, y, size, color);
}

ObjectPtr redButton(double x, double y, double radius) {
  auto b = engine::makeCircle(x, y, radius);
  b->fill = kCheckRed;
  b->stroke = kOutline;
  b->strokeWidth = 2;
  return b;
}

Panel build(Setup setup) {
  Panel panel;
  panel.flag = setup.flag;
  panel.group = engine::makeGroup();
  const Backdrop& b = setup.backdrop;
  ObjectPtr backdrop;
  switch (b.kind) {
    case Backdrop::Kind::Pad:
    case Backdrop::Kind::Screen:
      backdrop = engine::makeImage(b.file, b.w, b.h, b.x, b.y);
      break;
    case Backdrop::Kind::BlackCard:
      backdrop = engine::makeRoundedRect(b.x, b.y, b.w, b.h, 10);
      backdrop->fill = Color{0, 0, 0, 1};
      break;
    case Backdrop::Kind::None:
      break;
  }
  if (backdrop) {
    // Touches pass through a panel, but its taps stop at its backdrop: the wheels of a panel
    // lying under it never step.
    backdrop->onTap = [](const engine::TapEvent&) { return true; };
    panel.group->insert(backdrop);
  }

  // What the check needs, shared by the wheels' tap handlers. It points at the wheels without
  // owning them: the wheels own their handlers, so it all goes with the panel.
  struct Piece {
    engine::DisplayObject* object;
    int positions;
    std::optional<int> target;
    std::function<void(engine::DisplayObject&, int)> look;
  };
  struct State {
    std::vector<Piece> wheels;
    std::string flag;
    std::vector<std::vector<int>> alsoSolvedBy;
    std::function<void(bool)> afterCheck;

    // Only wheels with a target enter the list, so an alternative in alsoSolvedBy must have one
    // number for each of those, in panel order. With targets 4 and 9 and the alternative {2, 3},
    // positions 2 and 3 fail the first test but pass the second.
    void check() const {
      std::vector<int> positions;
      bool atTargets = true;
      for (const Piece& w : wheels) {
        if (!w.target) continue;
        const int pos = w.object->fields.listPos.value_or(1);
        positions.push_back(pos);
        atTargets = atTargets && pos == *w.target;
      }
      for (const auto& other : alsoSolvedBy) atTargets = atTargets || other == positions;
      // Written on every check, so stepping a wheel away from a solved position sets the flag back
      // to false.
      globals().setFlag(flag, atTargets);
      // Runs after the flag is written, so the callback can already read the new value.
      if (afterCheck) afterCheck(atTargets);
    }
  };
  auto state = std::make_shared<State>();
  state->flag = setup.flag;
  state->alsoSolvedBy = setup.alsoSolvedBy;
  state->afterCheck = setup.afterCheck;
  // Qualified, because the local Piece above hides the panel's own type. Insertion order is
  // drawing order, so later pieces lie on top.
  for (panel::Piece& piece : setup.pieces) {
    if (auto* fixed = std::get_if<ObjectPtr>(&piece)) {
      panel.group->insert(*fixed);
      continue;
    }
    Wheel& wheel = std::get<Wheel>(piece);
    // Sets the starting position without running the check; the flag is first written on a tap.
    wheel.object->fields.listPos = 1;
    panel.group->insert(wheel.object);
    panel.wheels.push_back(wheel.object);
    state->wheels.push_back({wheel.object.get(), wheel.positions, wheel.target, wheel.look});
  }
  for (const Piece& w : state->wheels) {
    engine::DisplayObject* object = w.object;
    const int positions = w.positions;
    auto look = w.look;
    object->onTap = [state, object, positions, look](const engine::TapEvent&) {
      // Wraps at the end: with 15 positions, a tap at 15 gives 16, which becomes 1.
      int pos = object->fields.listPos.value_or(1) + 1;
      if (pos > positions) pos = 1;
      object->fields.listPos = pos;
      look(*object, pos);
      state->check();
      return true;  // only the topmost wheel under the finger steps
    };
  }

  if (setup.checkButton) {
    // The button is not part of the group, so the caller must insert it and show or hide it along
    // with the panel.
    panel.checkButton = redButton(setup.checkButton->x, setup.checkButton->y, setup.checkRadius);
    panel.checkButton->visible = setup.shown;
  }
  panel.group->visible = setup.shown;
  return panel;
}

}  // namespace game::panel
