// Level 20: a letter box on the wall opens four letter wheels, from the main view and from
// view c. The curtain at the right edge of the main view pulls open (view c) onto a poster of
// four pictures; their first letters, PRRT, set on the wheels, let the red button open the door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level20art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room20/room_20_a.jpg", true), makeView("assets/rooms/room20/room_20_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room20/room_20_d.jpg"); }

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  const int targets[4] = {17, 19, 19, 21};  // P R R T
  for (int i = 0; i < 4; ++i) {
    setup.pieces.push_back(
        panel::textWheel("text" + std::to_string(i + 1), 100 + 50 * i, 210, panel::letters(), targets[i], 35));
  }
  setup.flag = "level20puzzle1Completed";
  setup.checkButton = engine::Point{172, 255};
  return panel::build(setup);
}

}  // namespace level20art

namespace {

class Level20 final : public Room {
 public:
  Level20() : Room(20) {}

 private:
  ObjectPtr a, c, door;
  panel::Panel letters;

  void build() override {
    const auto briefcase = level20art::getBriefcase();
    const auto views = level20art::getMainRoom();
    a = views[0];
    c = views[1];
    door = level20art::getDoorOpen();
    letters = level20art::getPuzzle();
    stack({a, c, door, letters.group, letters.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, c, door, letters.group, letters.checkButton};
  }

  void listen() override {
    const Hotspot letterBox{230, 280, 100, 180};
    // The curtain's edge comes first; it lies under the open panel's upper right.
    spots(a, {{{280, 310, 120, 170}, [this] { sound(); hide({a}); show({c}); }},
              {letterBox, [this] { sound(); openPanel(letters); }}});
    spots(c, {{letterBox, [this] { sound(); openPanel(letters); }}});
    checkButton(letters, CheckForm::Standard, [this] { show({door}); hide({a, c}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(20, Level20);

}  // namespace game
