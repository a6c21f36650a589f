#include "framework/riddle_room.h"

#include "shell/globals.h"

namespace game::riddle {

std::vector<engine::ObjectPtr> getMainRoom(const Spec& spec) {
  return {makeView(spec.mainView, true), makeView(spec.screenView)};
}

engine::ObjectPtr getDoorOpen(const Spec& spec) { return makeView(spec.door); }

engine::GroupPtr getHint(const Spec& spec) {
  auto group = engine::makeGroup();
  for (const Line& line : spec.riddle) {
    auto text = engine::makeText(line.text, line.x, line.y, line.size, line.colour);
    text->rotation = line.rotation;
    text->blend = line.blend;
    group->insert(text);
  }
  return group;
}

panel::Panel getPuzzle(const Spec& spec, const std::string& flag) {
  panel::Spec p;
  p.backdrop = spec.backdrop;
  for (std::size_t i = 0; i < spec.wheels.size(); ++i) {
    const Wheel& w = spec.wheels[i];
    p.pieces.push_back(panel::textWheel("text" + std::to_string(i + 1), w.x, spec.wheelY, spec.list,
                                        w.target, spec.wheelSize, spec.wheelColour));
  }
  p.flag = flag;
  p.checkButton = spec.checkButton;
  p.alsoSolvedBy = spec.alsoSolvedBy;
  return panel::build(p);
}

void RiddleRoom::build() {
  const auto views = getMainRoom(spec_);
  a = views[0];
  b = views[1];
  door = getDoorOpen(spec_);
  hint = getHint(spec_);
  letters = getPuzzle(spec_, completionFlagName(level()));
  stack({a, b, door, hint, letters.group, letters.checkButton, homeKey(), inventoryGroup({makeBriefcase()})});
  mainView = a;
  hideAll = {a, b, door, letters.group, letters.checkButton};
}

void RiddleRoom::listen() {
  spots(a, {{spec_.switchSpot, [this] { sound(); hide({a}); show({b}); }}});
  spots(b, {{spec_.screenSpot, [this] { sound(); openPanel(letters); }}});
  checkButton(letters, CheckForm::Standard, [this] { show({door}); hide({a, b}); });
  exitOn(door, spec_.exit, {door});
}

}  // namespace game::riddle
