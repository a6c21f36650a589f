// Level 11: two letter boxes on the wall. The tall one on the left, under the picture of the
// pyramid, opens a panel of seven letters: PYRAMID swings the picture aside (view b). The one on
// the right, under the flag, opens a panel of six letters: MEXICO opens the door, over view b
// when the pyramid is set (exit view c), over the room as it was when it is not (exit view d).
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level11art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room11/room_11_a.jpg", true), makeView("assets/rooms/room11/room_11_b.jpg")};
}

// The door opens over view b (c) or over the room as it was (d).
std::vector<ObjectPtr> getDoorOpen() {
  return {makeView("assets/rooms/room11/room_11_c.jpg"), makeView("assets/rooms/room11/room_11_d.jpg")};
}

// The left lock as PYRAMID leaves it (picture swung open, word on the wheels, lamp green), laid
// over the room once the word is checked: the Back key shows view a again, and this keeps the
// lock solved there. It takes no touches; view b and both open doors draw the lock themselves.
ObjectPtr getPyramidSet() {
  auto set = engine::makeImage("assets/rooms/room11/pyramid_set.png", 80, 130, 40, 185);
  set->visible = false;
  return set;
}

// Both panels are the same black card with a row of letter wheels at y 210.
panel::Panel letterCard(const std::vector<double>& xs, const std::vector<int>& targets, const std::string& flag) {
  panel::Setup setup;
  setup.backdrop = panel::blackCard(120);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    setup.pieces.push_back(
        panel::textWheel("text" + std::to_string(i + 1), xs[i], 210, panel::letters(), targets[i]));
  }
  setup.flag = flag;
  setup.checkButton = engine::Point{160, 255};
  return panel::build(setup);
}

panel::Panel getPuzzle() {  // PYRAMID
  return letterCard({50, 90, 130, 170, 210, 250, 290}, {17, 26, 19, 2, 14, 10, 5}, "level11puzzle1Completed");
}

panel::Panel getPuzzle2() {  // MEXICO; its check button lies on panel 1's
  return letterCard({50, 100, 150, 200, 250, 290}, {14, 6, 25, 10, 4, 16}, "level11puzzle2Completed");
}

}  // namespace level11art

namespace {

class Level11 final : public Room {
 public:
  Level11() : Room(11) {}

 private:
  ObjectPtr a, pyramidSet, b, doorOverB, doorOverA;
  panel::Panel pyramid, mexico;

  void build() override {
    const auto briefcase = level11art::getBriefcase();
    const auto views = level11art::getMainRoom();
    a = views[0];
    b = views[1];
    const auto doors = level11art::getDoorOpen();
    doorOverB = doors[0];
    doorOverA = doors[1];
    pyramidSet = level11art::getPyramidSet();
    pyramid = level11art::getPuzzle();
    mexico = level11art::getPuzzle2();
    stack({a, pyramidSet, b, doorOverB, doorOverA, pyramid.group, pyramid.checkButton, mexico.group, mexico.checkButton,
           homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, b, doorOverB, doorOverA, pyramid.group, pyramid.checkButton, mexico.group, mexico.checkButton};
  }

  void listen() override {
    const Hotspot flagBox{240, 300, 100, 170};
    spots(a, {{{0, 75, 125, 250}, [this] { sound(); openPanel(pyramid); }},
              {flagBox, [this] { sound(); openPanel(mexico); }}});
    spots(b, {{flagBox, [this] { sound(); openPanel(mexico); }}});

    // With both panels open, one touch on the shared place runs this check first, then panel 1's.
    checkButton(mexico, CheckForm::Standard, [this] {
      if (!solved(pyramid)) {
        hide({a});
        show({doorOverA});
      } else {
        hide({b});
        show({doorOverB});
      }
    });
    checkButton(pyramid, CheckForm::Standard, [this] { hide({a}); show({b, pyramidSet}); });

    const Hotspot door{80, 250, 70, 270};
    exitOn(doorOverB, door, {doorOverB, doorOverA});
    exitOn(doorOverA, door, {doorOverB, doorOverA});
  }
};

}  // namespace

GAME_ROOM(11, Level11);

}  // namespace game
