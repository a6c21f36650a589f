// Level 12: a playroom. The toy chest at the bottom opens (view b) and holds a battery; taken, it
// leaves the chest empty (view c). With the battery selected, the robot by the wall takes it and
// lights up (view d), and a touch on the lit robot, the battery still selected, opens its chest
// hatch on a folded paper (view e). The paper, selected, shows its drawing large over the room.
// The letter box at the upper right opens a panel of four letters from every view; DOLL opens the
// door, and from then on the box is drawn solved over the room.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level12art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("battery", "assets/rooms/room12/battery.png", 30, 30),
          makeItem("paper", "assets/rooms/room12/paper.png", 40, 80)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room12/room_12_a.jpg", true), makeView("assets/rooms/room12/room_12_b.jpg"),
          makeView("assets/rooms/room12/room_12_c.jpg"), makeView("assets/rooms/room12/room_12_d.jpg"),
          makeView("assets/rooms/room12/room_12_e.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room12/room_12_f.jpg"); }

// What the player has done to the room, laid over every view (none takes touches): the Back key
// shows view a again, with the chest shut on its battery and the robot dark, so these keep the
// room as it was left. The chest open and empty once the battery is taken; the robot's battery
// and lit eyes once it has the battery; the paper it holds out, until the paper is taken.
std::vector<ObjectPtr> getDone() {
  std::vector<ObjectPtr> done = {engine::makeImage("assets/rooms/room12/chest_empty.png", 104, 72, 170, 304),
                                 engine::makeImage("assets/rooms/room12/robot_lit.png", 40, 52, 266, 254),
                                 engine::makeImage("assets/rooms/room12/robot_paper.png", 28, 32, 292, 272)};
  for (const auto& picture : done) picture->visible = false;
  return done;
}

// The letter box with DOLL set and its lamp green, laid over the room once the door opens: the
// Back key shows view a again, whose box still reads A - Z. It takes no touches.
ObjectPtr getBoxSolved() {
  auto box = engine::makeImage("assets/rooms/room12/letter_box_solved.png", 68, 50, 265, 136);
  box->visible = false;
  return box;
}

// The paper's drawing, large over the room: 300x320 with its bottom edge at y 360.
ObjectPtr getPaper() {
  auto clue = engine::makeImage("assets/rooms/room12/paper.png", 300, 320, 160, 360 - 160);
  clue->visible = false;
  return clue;
}

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::blackCard(140);
  const int targets[4] = {5, 16, 13, 13};  // DOLL
  for (int i = 0; i < 4; ++i) {
    setup.pieces.push_back(
        panel::textWheel("text" + std::to_string(i + 1), 100 + 50 * i, 210, panel::letters(), targets[i]));
  }
  setup.flag = "level12puzzle1Completed";
  setup.checkButton = engine::Point{175, 255};
  return panel::build(setup);
}

}  // namespace level12art

namespace {

class Level12 final : public Room {
 public:
  Level12() : Room(12) {}

 private:
  ObjectPtr a, b, c, d, e, door, battery, paper, clue;
  ObjectPtr chestEmpty, robotLit, robotPaper, boxSolved;
  panel::Panel letters;

  void build() override {
    const auto briefcase = level12art::getBriefcase();
    battery = briefcase[1];
    paper = briefcase[2];
    const auto views = level12art::getMainRoom();
    a = views[0];
    b = views[1];
    c = views[2];
    d = views[3];
    e = views[4];
    door = level12art::getDoorOpen();
    const auto done = level12art::getDone();
    chestEmpty = done[0];
    robotLit = done[1];
    robotPaper = done[2];
    boxSolved = level12art::getBoxSolved();
    letters = level12art::getPuzzle();
    clue = level12art::getPaper();
    // The paper's drawing lies over everything, the panel too; it stops above the bar.
    stack({a, b, c, d, e, chestEmpty, robotLit, robotPaper, boxSolved, letters.group, letters.checkButton, door, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3"), clue});
    mainView = a;
    hideAll = {a, b, c, d, e, letters.group, letters.checkButton, door, clue};
  }

  void listen() override {
    items({{battery, nullptr}, {paper, clue}});
    const Hotspot chest{120, 220, 300, 370}, robot{225, 300, 225, 300}, letterBox{230, 300, 100, 170};
    const auto openLetters = [this] { sound(); openPanel(letters); };
    // The battery stays selected once the robot has it: the lit robot wants it still.
    const auto withBattery = [this] { return selected(battery); };

    spots(a, {{chest, [this] { sound(); hide({a}); show({b}); }}, {letterBox, openLetters}});
    spots(b, {{chest, [this] { sound(); show({battery}); hide({b}); show({c, chestEmpty}); }}, {letterBox, openLetters}});
    spots(c, {{robot,
               [this] {
                 sound();
                 hide({battery});
                 hide({c});
                 show({d, robotLit});
                 if (!shown(paper)) show({robotPaper});  // held out until it is taken
               },
               withBattery},
              {letterBox, openLetters}});
    spots(d, {{robot, [this] { sound(); hide({d, robotPaper}); show({e}); show({paper}); }, withBattery},
              {letterBox, openLetters, withBattery}});
    spots(e, {{letterBox, openLetters}});

    // The door opens over whichever view was current; only view e gives way to it. The solved box
    // stays over the room after the Back key.
    checkButton(letters, CheckForm::Standard, [this] { hide({e}); show({door, boxSolved}); });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(12, Level12);

}  // namespace game
