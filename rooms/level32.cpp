// Level 32: a dark room. A touch on either floor lamp turns the lights on, and the cross-shaped
// shelf on the wall shows its colours: a green pear on the left arm, blue things on the top and
// the right, a red apple below. The box at the upper right, from either view, opens a cross of
// four colour wheels around the red button; set like the shelf, the button opens the door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level32art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// Dark; lit.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room32/room_32_a.jpg", true), makeView("assets/rooms/room32/room_32_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room32/room_32_c.jpg"); }

// Four colour wheels in a cross, the red button in its middle: left green, top and right blue,
// bottom red.
panel::Panel getPuzzle() {
  const std::vector<engine::Color> colours = {{0, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::colourWheel("colorRect1", 80, 220, colours, 2),
                 panel::colourWheel("colorRect2", 160, 165, colours, 3),
                 panel::colourWheel("colorRect3", 240, 215, colours, 3),
                 panel::colourWheel("colorRect4", 160, 280, colours, 4)};
  setup.flag = "level32puzzle1Completed";
  setup.checkButton = engine::Point{160, 220};
  return panel::build(setup);
}

}  // namespace level32art

namespace {

class Level32 final : public Room {
 public:
  Level32() : Room(32) {}

 private:
  ObjectPtr dark, lit, door;
  panel::Panel cross;

  void build() override {
    const auto briefcase = level32art::getBriefcase();
    const auto views = level32art::getMainRoom();
    dark = views[0];
    lit = views[1];
    door = level32art::getDoorOpen();
    cross = level32art::getPuzzle();
    stack({dark, lit, door, cross.group, cross.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = dark;
    hideAll = {dark, lit, door, cross.group, cross.checkButton};
  }

  void listen() override {
    // The lamps lie under the left and right wheels: with the panel open in the dark, a tap on
    // either wheel also turns the lights on beneath it.
    const auto lightsOn = [this] { sound(); hide({dark}); show({lit}); };
    const auto open = [this] { sound(); openPanel(cross); };
    const Hotspot colourBox{250, 320, 80, 130};
    spots(dark, {{{0, 120, 125, 275}, lightsOn}, {{250, 320, 125, 275}, lightsOn}, {colourBox, open}});
    spots(lit, {{colourBox, open}});
    checkButton(cross, CheckForm::Standard, [this] { show({door}); hide({dark, lit}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {});
  }
};

}  // namespace

GAME_ROOM(32, Level32);

}  // namespace game
