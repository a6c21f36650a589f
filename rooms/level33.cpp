// Level 33: a chest on the floor holds a painting of a rooster crowing at sunrise. The letter
// box at the upper right, from either view, opens a seven-letter word that starts with M and has
// N in sixth place: MORNING opens the door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level33art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// The chest shut; open.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room33/room_33_a.jpg", true), makeView("assets/rooms/room33/room_33_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room33/room_33_c.jpg"); }

// M _ _ _ _ N _, the M and the N fixed.
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(360, 190);
  setup.pieces = {panel::caption("M", 45, 210),
                 panel::textWheel("text2", 85, 210, panel::letters(), 16),   // O
                 panel::textWheel("text3", 125, 210, panel::letters(), 19),  // R
                 panel::textWheel("text4", 165, 210, panel::letters(), 15),  // N
                 panel::textWheel("text5", 205, 210, panel::letters(), 10),  // I
                 panel::caption("N", 245, 210),
                 panel::textWheel("text7", 285, 210, panel::letters(), 8)};  // G
  setup.flag = "level33puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level33art

namespace {

class Level33 final : public Room {
 public:
  Level33() : Room(33) {}

 private:
  ObjectPtr shut, opened, door;
  panel::Panel word;

  void build() override {
    const auto briefcase = level33art::getBriefcase();
    const auto views = level33art::getMainRoom();
    shut = views[0];
    opened = views[1];
    door = level33art::getDoorOpen();
    word = level33art::getPuzzle();
    stack({shut, opened, door, word.group, word.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = shut;
    hideAll = {shut, opened, door, word.group, word.checkButton};
  }

  void listen() override {
    const auto openPanelHere = [this] { sound(); openPanel(word); };
    const Hotspot letterBox{250, 320, 120, 175};
    // The red button lies over the chest: pressed in front of the shut chest, it opens the
    // chest too, after closing the panel.
    spots(shut, {{{100, 230, 250, 340}, [this] { sound(); hide({shut}); show({opened}); }},
                 {letterBox, openPanelHere}});
    spots(opened, {{letterBox, openPanelHere}});
    checkButton(word, CheckForm::Standard, [this] { show({door}); hide({shut, opened}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {});
  }
};

}  // namespace

GAME_ROOM(33, Level33);

}  // namespace game
