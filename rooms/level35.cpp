// Level 35: a dim room whose spotlight has lost its cord. The toolbox on the right holds a roll
// of tape; taped, the torn cable on the floor can be taken and plugged in between the light's
// plug and the wall socket; the socket's switch then lights the three pictures over the door:
// a sun, an apple and a guitar. The letter box at the upper right opens a three-letter word from
// every view; SAG opens the door, over whatever view is shown.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level35art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("cable", "assets/rooms/room35/repaired.png", 30, 30),
          makeItem("tape", "assets/rooms/room35/tape.png", 40, 80)};
}

// The toolbox shut; open; the cable taped; the cable taken; plugged in; the light on.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room35/room_35_a.jpg", true), makeView("assets/rooms/room35/room_35_b.jpg"),
          makeView("assets/rooms/room35/room_35_c.jpg"), makeView("assets/rooms/room35/room_35_d.jpg"),
          makeView("assets/rooms/room35/room_35_e.jpg"), makeView("assets/rooms/room35/room_35_f.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room35/room_35_g.jpg"); }

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::textWheel("text1", 110, 200, panel::letters(), 20),  // S
                 panel::textWheel("text2", 160, 200, panel::letters(), 2),   // A
                 panel::textWheel("text3", 210, 200, panel::letters(), 8)};  // G
  setup.flag = "level35puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level35art

namespace {

class Level35 final : public Room {
 public:
  Level35() : Room(35) {}

 private:
  ObjectPtr a, b, c, d, e, f, door, cable, tape;
  panel::Panel word;

  void build() override {
    const auto briefcase = level35art::getBriefcase();
    cable = briefcase[1];
    tape = briefcase[2];
    const auto views = level35art::getMainRoom();
    a = views[0], b = views[1], c = views[2], d = views[3], e = views[4], f = views[5];
    word = level35art::getPuzzle();
    door = level35art::getDoorOpen();
    globals().exitPicture = door;
    // The open door lies above the panel.
    stack({a, b, c, d, e, f, word.group, word.checkButton, door, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "5")});
    mainView = a;
    hideAll = {a, b, c, d, e, f, word.group, word.checkButton, door};
  }

  void listen() override {
    const Spot letterBox{{230, 300, 120, 170}, [this] { sound(); openPanel(word); }};
    items({{cable, nullptr}, {tape, nullptr}});
    spots(a, {{{230, 300, 260, 320}, [this] { sound(); hide({a}); show({b, tape}); }}, letterBox});
    // The torn cable, taped, then taken up.
    spots(b, {{{0, 100, 250, 330}, [this] { sound(); hide({tape, b}); show({c}); },
               [this] { return selected(tape); }},
              letterBox});
    spots(c, {{{0, 100, 250, 330}, [this] { sound(); show({cable}); hide({c}); show({d}); }}, letterBox});
    // Plugged in between the light's plug and the socket; then the socket's switch.
    spots(d, {{{0, 70, 150, 220}, [this] { sound(); hide({d}); show({e}); hide({cable}); },
               [this] { return selected(cable); }},
              letterBox});
    spots(e, {{{0, 100, 150, 240}, [this] { sound(); hide({e}); show({f}); }}, letterBox});
    spots(f, {letterBox});
    // The door opens over whatever view is shown; view e alone is put away beneath it.
    checkButton(word, CheckForm::Standard, [this] { hide({e}); show({door}); });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(35, Level35);

}  // namespace game
