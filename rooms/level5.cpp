// Level 5: a touch low in the middle of the room takes a paper, whose large clue covers the room
// while it is selected. A touch on the letter box at the upper right, from either view, opens a
// panel of ten letter wheels; set to ANTARCTICA and closed with the red button, it opens the
// door.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level5art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("paper", "assets/rooms/room5/itsallfrozen.png", 40, 30)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room5/room_5_a.jpg", true),
          makeView("assets/rooms/room5/room_5_a_pagesremoved.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room5/room_5_b.jpg"); }

// The paper's clue, large over the room: 300x320 with its bottom edge at y 360.
ObjectPtr getPaper() {
  auto clue = engine::makeImage("assets/rooms/room5/itsallfrozen.png", 300, 320, 160, 360 - 160);
  clue->visible = false;
  return clue;
}

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(390, 190);
  const int targets[10] = {2, 15, 21, 2, 19, 4, 21, 10, 4, 2};  // ANTARCTICA
  for (int i = 0; i < 10; ++i) {
    setup.pieces.push_back(panel::textWheel("text" + std::to_string(i + 1), 25 + 30 * i, 210,
                                           panel::letters(), targets[i]));
  }
  setup.flag = "level05puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level5art

namespace {

class Level5 final : public Room {
 public:
  Level5() : Room(5) {}

 private:
  ObjectPtr a, pagesRemoved, door, paper, clue;
  panel::Panel letters;

  void build() override {
    const auto briefcase = level5art::getBriefcase();
    paper = briefcase[1];
    const auto views = level5art::getMainRoom();
    a = views[0];
    pagesRemoved = views[1];
    door = level5art::getDoorOpen();
    clue = level5art::getPaper();
    letters = level5art::getPuzzle();
    stack({a, pagesRemoved, door, clue, letters.group, letters.checkButton, homeKey(),
           inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, pagesRemoved, door, clue, letters.group, letters.checkButton};
  }

  void listen() override {
    items({{paper, clue}});
    const Hotspot letterBox{240, 300, 100, 170};
    spots(a, {{{100, 250, 260, 350}, [this] { sound(); show({paper}); hide({a}); show({pagesRemoved}); }},
              {letterBox, [this] { sound(); openPanel(letters); }}});
    spots(pagesRemoved, {{letterBox, [this] { sound(); openPanel(letters); }}});
    checkButton(letters, CheckForm::Standard, [this] { show({door}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(5, Level5);

}  // namespace game
