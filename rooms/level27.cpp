// Level 27: a paper lies on the rug; touching it takes it, and while it is selected its picture
// of cats and zebras covers the room. The number box on the wall, open from either view, holds
// two digit wheels under the words "No Zebras": set to 08 and closed with the red button, they
// open the door over the room.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level27art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("paper", "assets/rooms/room27/catsrule.png", 40, 30)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room27/room_27_a.jpg", true), makeView("assets/rooms/room27/room_27_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room27/room_27_c.jpg"); }

// The paper's picture, large over the room: 300x320 with its bottom edge at y 360.
ObjectPtr getPaper() {
  auto clue = engine::makeImage("assets/rooms/room27/catsrule.png", 300, 320, 160, 360 - 160);
  clue->visible = false;
  return clue;
}

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::textWheel("text1", 140, 220, panel::digits(), 2),   // 0
                 panel::textWheel("text2", 180, 220, panel::digits(), 10),  // 8
                 panel::caption("No Zebras", 160, 170, 30)};
  setup.flag = "level27puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level27art

namespace {

class Level27 final : public Room {
 public:
  Level27() : Room(27) {}

 private:
  ObjectPtr a, b, door, paper, clue;
  ObjectPtr paperTaken;  // the bare rug laid over the main view once the paper is in the bar
  panel::Panel number;

  void build() override {
    const auto briefcase = level27art::getBriefcase();
    paper = briefcase[1];
    const auto views = level27art::getMainRoom();
    a = views[0];
    b = views[1];
    door = level27art::getDoorOpen();
    clue = level27art::getPaper();
    number = level27art::getPuzzle();
    // Left out of the hide-all list: after the Back key the main view's rug stays bare.
    paperTaken = engine::makeImage("assets/rooms/room27/paper_taken.png", 50, 46, 179, 302);
    paperTaken->visible = false;
    stack({a, paperTaken, b, door, clue, number.group, number.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, b, door, clue, number.group, number.checkButton};
  }

  void listen() override {
    items({{paper, clue}});
    const Hotspot numberBox{240, 300, 100, 170};
    const auto openNumber = [this] { sound(); openPanel(number); };
    spots(a, {{{100, 250, 260, 350}, [this] { sound(); show({paper, paperTaken}); hide({a}); show({b}); }},
              {numberBox, openNumber}});
    spots(b, {{numberBox, openNumber}});
    // The door opens over whichever view is shown, which stays live beneath it.
    checkButton(number, CheckForm::Standard, [this] { show({door}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(27, Level27);

}  // namespace game
