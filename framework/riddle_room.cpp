#include "framework/riddle_room.h"

#include "shell/globals.h"

namespace game::riddle {

std::vector<engine::ObjectPtr> getMainRoom(const Setup& setup) {
  return {makeView(setup.mainView, true), makeView(setup.screenView)};
}

engine::ObjectPtr getDoorOpen(const Setup& setup) { return makeView(setup.door); }

engine::GroupPtr getHint(const Setup& setup) {
  auto group = engine::makeGroup();
  for (const Line& line : setup.riddle) {
    auto text = engine::makeText(line.text, line.x, line.y, line.size, line.colour);
    text->rotation = line.rotation;
    text->blend = line.blend;
    group->insert(text);
  }
  return group;
}

engine::ObjectPtr getChalk(const Setup& setup) {
  const Chalk& c = setup.chalk;
  if (c.file.empty()) return nullptr;
  return engine::makeImage(c.file, c.width, c.height, c.x, c.y);
}

panel::Panel getPuzzle(const Setup& setup, const std::string& flag) {
  panel::Setup p;
  p.backdrop = setup.backdrop;
  // The screen comes right down from its ceiling case to the wheels: over view b's top, the case
  // with its rods let out instead of the screen that hung there.
  const engine::ObjectPtr mount = engine::makeImage(std::string(kFolder) + "screen_mount.png", 124, 162, 160, 39);
  p.pieces.push_back(mount);
  for (std::size_t i = 0; i < setup.wheels.size(); ++i) {
    const Wheel& w = setup.wheels[i];
    // Under each wheel its letter's place: a faint tile and a bar, the row a word's blanks.
    const engine::ObjectPtr slot = engine::makeImage(std::string(kFolder) + "letter_slot.png", 38, 40, w.x, setup.wheelY + 2.5);
    p.pieces.push_back(slot);
    p.pieces.push_back(panel::textWheel("text" + std::to_string(i + 1), w.x, setup.wheelY, setup.list,
                                        w.target, setup.wheelSize, setup.wheelColour));
  }
  p.flag = flag;
  p.checkButton = setup.checkButton;
  p.alsoSolvedBy = setup.alsoSolvedBy;
  return panel::build(p);
}

void RiddleRoom::build() {
  const auto views = getMainRoom(setup_);
  a = views[0];
  b = views[1];
  door = getDoorOpen(setup_);
  chalk = getChalk(setup_);
  hint = getHint(setup_);
  letters = getPuzzle(setup_, completionFlagName(level()));
  std::vector<engine::ObjectPtr> order = {a, b, door, hint, letters.group, letters.checkButton, homeKey(),
                                          inventoryGroup({makeBriefcase()})};
  if (chalk) order.insert(order.begin() + 3, chalk);  // on the board, under the riddle
  stack(order);
  mainView = a;
  hideAll = {a, b, door, letters.group, letters.checkButton};
}

void RiddleRoom::listen() {
  spots(a, {{setup_.switchSpot, [this] { sound(); hide({a}); show({b}); }}});
  spots(b, {{setup_.screenSpot, [this] { sound(); openPanel(letters); }}});
  checkButton(letters, CheckForm::Standard, [this] { show({door}); hide({a, b}); });
  exitOn(door, setup_.exit, {door});
}

}  // namespace game::riddle
