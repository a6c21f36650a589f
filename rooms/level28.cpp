// Level 28: a bare room. The number box on the wall holds two digit wheels under the words
// "Bulb, Flowers, Table"; the lamp has no bulb, the vase no flowers, and only the marks of a
// table are left on the floor, so 00 is the answer. The red button stays silent until then;
// with 00 it opens the door, and a touch anywhere on it leads to level 29.
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level28art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room28/room_28_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room28/room_28_b.jpg"); }

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::textWheel("text1", 140, 220, panel::digits(), 2),  // 0
                 panel::textWheel("text2", 180, 220, panel::digits(), 2),  // 0
                 panel::caption("Bulb, Flowers, Table", 165, 170, 25)};
  setup.flag = "level28puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level28art

namespace {

class Level28 final : public Room {
 public:
  Level28() : Room(28) {}

 private:
  ObjectPtr room, door;
  panel::Panel number;

  void build() override {
    const auto briefcase = level28art::getBriefcase();
    room = level28art::getMainRoom()[0];
    door = level28art::getDoorOpen();
    globals().exitPicture = door;
    number = level28art::getPuzzle();
    stack({room, door, number.group, number.checkButton, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    hideAll = {room, door};
  }

  void listen() override {
    spots(room, {{{240, 300, 100, 170}, [this] { sound(); openPanel(number); }}});
    checkButton(number, CheckForm::Quiet, [this] { hide({room}); show({door}); });
    exitOn(door, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(28, Level28);

}  // namespace game
