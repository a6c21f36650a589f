// Level 22: a hooked rod lies on the rug. With the rod, a touch under the sofa at the lower left
// fishes out a briefcase. Selecting the case shows it large with a two-digit lock under the words
// "Lines - Wings"; 0 and 9 and the red button turn the lock into three colour squares, and
// red-orange, yellow and dark grey with the red button open the door.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level22art {

std::vector<ObjectPtr> getBriefcase() {
  // The case takes the rod's slot: the rod is used up before the case is found.
  return {makeBriefcase(), makeItem("rod", "assets/rooms/room22/rod.png", 40, 30),
          makeItem("case", "assets/rooms/room22/briefcase.png", 40, 30)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room22/room_22_a.jpg", true), makeView("assets/rooms/room22/room_22_b.jpg"),
          makeView("assets/rooms/room22/room_22_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room22/room_22_d.jpg"); }

// The case large over the room, 350x380 with its bottom edge at y 360; both panels lie on it.
ObjectPtr getCaseZoom() {
  auto zoom = engine::makeImage("assets/rooms/room22/briefcase.png", 350, 380, 160, 360 - 190);
  zoom->visible = false;
  return zoom;
}

// The two-digit lock on the case's plate.
panel::Panel getPuzzle() {
  const engine::Color black{0, 0, 0, 1};
  panel::Setup setup;
  setup.pieces = {panel::caption("Lines - Wings", 160, 70, 30, black),
                 panel::textWheel("text1", 140, 120, panel::digits(), 2, 33, black),    // 0
                 panel::textWheel("text2", 180, 120, panel::digits(), 11, 33, black)};  // 9
  setup.flag = "level22puzzle1Completed";
  setup.checkButton = engine::Point{160, 170};
  return panel::build(setup);
}

// Three colour squares where the lock was; their button sits where the lock's button was.
panel::Panel getPuzzle2() {
  const std::vector<engine::Color> colours = {
      {0, 0, 0, 1}, {1, 0.2, 0, 1}, {1, 0.9, 0, 1}, {0, 1, 0, 1}, {0.2, 0.2, 0.2, 1}};
  panel::Setup setup;
  // The plate under the squares: the lock's windows gone, a black well under each square, on
  // which the additively drawn squares show their own colours. It takes no touches.
  setup.pieces = {engine::makeImage("assets/rooms/room22/briefcase_colours.png", 200, 94, 160, 97),
                 panel::colourWheel("colorRect1", 90, 80, colours, 2),    // red-orange
                 panel::colourWheel("colorRect2", 160, 80, colours, 3),   // yellow
                 panel::colourWheel("colorRect3", 230, 80, colours, 5)};  // dark grey
  setup.flag = "level22puzzle2Completed";
  setup.checkButton = engine::Point{160, 170};
  return panel::build(setup);
}

}  // namespace level22art

namespace {

class Level22 final : public Room {
 public:
  Level22() : Room(22) {}

 private:
  ObjectPtr a, b, c, door, rod, briefcase, caseZoom;
  ObjectPtr caseTaken;  // the bare floor laid over view c once the case is in the bar
  panel::Panel lock, colours;

  void build() override {
    const auto bar = level22art::getBriefcase();
    rod = bar[1];
    briefcase = bar[2];
    const auto views = level22art::getMainRoom();
    a = views[0];
    b = views[1];
    c = views[2];
    door = level22art::getDoorOpen();
    caseZoom = level22art::getCaseZoom();
    lock = level22art::getPuzzle();
    colours = level22art::getPuzzle2();
    // Over views a and b it draws what they draw there, less the case under the sofa: once shown
    // it can stay.
    caseTaken = engine::makeImage("assets/rooms/room22/case_taken.png", 90, 72, 55, 324);
    caseTaken->visible = false;
    stack({a, b, c, caseTaken, door, caseZoom, lock.group, lock.checkButton, colours.group, colours.checkButton,
           homeKey(), inventoryGroup(bar), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, b, c, door, caseZoom, lock.group, lock.checkButton, colours.group, colours.checkButton};
  }

  // The case is put down: its close-up goes and it is no longer highlighted.
  void putCaseDown() {
    hide({caseZoom});
    briefcase->fields.selected = false;
    briefcase->exposure = 0;
  }

  void listen() override {
    items({{rod, nullptr}, {briefcase, nullptr}});
    // Selecting the case opens it: the lock until it is solved, the colour squares after.
    onEnded(briefcase, [this](double, double) {
      if (selected(briefcase)) {
        hide({caseZoom});
        closePanel(lock);
        closePanel(colours);
        deselectAll();
        return;
      }
      deselectAll();
      briefcase->fields.selected = true;
      show({caseZoom});
      openPanel(solved(lock) ? colours : lock);
      briefcase->exposure = kSelectedExposure;
      sound();
    });

    spots(a, {{{100, 260, 280, 370}, [this] { sound(); show({rod}); hide({a}); show({b}); }}});
    spots(b, {{{0, 100, 250, 360}, [this] { sound(); hide({rod, b}); show({c}); }, [this] { return selected(rod); }}});
    spots(c, {{{0, 100, 250, 360}, [this] { sound(); show({briefcase, caseTaken}); }}});

    // A wrong setting on either panel also puts the case down. The colour squares' button appears
    // under the finger that solved the lock, and does not take that same touch.
    checkButton(lock, CheckForm::Standard, [this] { openPanel(colours); }, [this] { putCaseDown(); });
    checkButton(
        colours, CheckForm::Standard,
        [this] {
          show({door});
          hide({a, b, caseZoom, briefcase});  // view c stays beneath the open door
        },
        [this] { putCaseDown(); });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(22, Level22);

}  // namespace game
