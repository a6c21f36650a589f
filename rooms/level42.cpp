// Level 42: a door held by a time lock. A paper lies on the rug low in the room; taken, it shows
// its drawing large while it is selected: a clock whose hands give the time the door opens. A
// touch on the door, from either view, opens the lock's three digit wheels around their colon;
// set to 4:20 and closed with the red button, they open the door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level42art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("paper", "assets/rooms/room42/paper.png", 40, 30)};
}

// The paper on the rug; the rug bare.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room42/room_42_a.jpg", true), makeView("assets/rooms/room42/room_42_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room42/room_42_c.jpg"); }

// The paper's drawing, large over the room: 300x320 with its bottom edge at y 360.
ObjectPtr getPaper() {
  auto clue = engine::makeImage("assets/rooms/room42/paper.png", 300, 320, 160, 360 - 160);
  clue->visible = false;
  return clue;
}

// Hours, then the colon, then the two digits of the minutes.
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::textWheel("text1", 110, 200, panel::digits(), 6),  // 4
                 panel::textWheel("text2", 170, 200, panel::digits(), 4),  // 2
                 panel::caption(":", 140, 200, 30),
                 panel::textWheel("text4", 210, 200, panel::digits(), 2)};  // 0
  setup.flag = "level42puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level42art

namespace {

class Level42 final : public Room {
 public:
  Level42() : Room(42) {}

 private:
  ObjectPtr a, b, door, paper, clue;
  panel::Panel lock;

  void build() override {
    const auto briefcase = level42art::getBriefcase();
    paper = briefcase[1];
    const auto views = level42art::getMainRoom();
    a = views[0], b = views[1];
    door = level42art::getDoorOpen();
    clue = level42art::getPaper();
    lock = level42art::getPuzzle();
    stack({a, b, door, clue, lock.group, lock.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, b, door, clue, lock.group, lock.checkButton};
  }

  void listen() override {
    items({{paper, clue}});
    const Spot timeLock{{75, 250, 70, 250}, [this] { sound(); openPanel(lock); }};
    spots(a, {{{100, 230, 270, 350}, [this] { sound(); show({paper}); hide({a}); show({b}); }}, timeLock});
    spots(b, {timeLock});
    checkButton(lock, CheckForm::Standard, [this] { hide({a, b}); show({door}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(42, Level42);

}  // namespace game
