// Level 44: a dim room with a doodle pinned high on the wall: six drinks, two of them full to
// the brim, and the question how many are full. The switch on the left wall and the pull cord
// of the lamp at the upper right both put the room's lamps on (view c). The number box at the
// right, from either view, opens two digit wheels under the word FULL; 02 and the red button
// open the door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level44art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// The room dim; lit. There is no view b.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room44/room_44_a.jpg", true), makeView("assets/rooms/room44/room_44_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room44/room_44_d.jpg"); }

// The same open door on the room with its light still off, drawn over the exit view; it takes
// no touches.
ObjectPtr getDoorOpenInTheDim() { return makeView("assets/rooms/room44/room_44_d_dim.jpg"); }

// The doodle, large over the lower room: 320x167 with its bottom edge at y 360.
ObjectPtr getDoodle() {
  auto doodle = engine::makeImage("assets/rooms/room44/doodle.png", 320, 167, 160, 360 - 167.0 / 2);
  doodle->visible = false;
  return doodle;
}

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::textWheel("text1", 140, 220, panel::digits(), 2),  // 0
                 panel::textWheel("text2", 180, 220, panel::digits(), 4),  // 2
                 panel::caption("FULL", 160, 170, 30)};
  setup.flag = "level44puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level44art

namespace {

class Level44 final : public Room {
 public:
  Level44() : Room(44) {}

 private:
  ObjectPtr a, c, door, doorInTheDim, doodle;
  panel::Panel number;

  void build() override {
    const auto views = level44art::getMainRoom();
    a = views[0], c = views[1];
    door = level44art::getDoorOpen();
    doorInTheDim = level44art::getDoorOpenInTheDim();
    doodle = level44art::getDoodle();
    number = level44art::getPuzzle();
    stack({a, c, door, doorInTheDim, doodle, number.group, number.checkButton, homeKey(),
           inventoryGroup(level44art::getBriefcase()), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, c, door, doorInTheDim, doodle, number.group, number.checkButton};
  }

  void listen() override {
    const auto lightOn = [this] { sound(); hide({a}); show({c}); };
    const Spot numberBox{{230, 320, 100, 175}, [this] { sound(); openPanel(number); }};
    const Spot pinnedDoodle{{70, 250, -10, 80}, [this] { sound(); show({doodle}); }};
    // The pull cord hangs from the ceiling: on a tall screen it can be touched above the room.
    spots(a, {{{250, 300, -50, 20}, lightOn}, {{0, 80, 80, 150}, lightOn}, numberBox, pinnedDoodle});
    spots(c, {numberBox, pinnedDoodle});
    onEnded(doodle, [this](double, double) { hide({doodle}); });
    // The doodle can be read in the dim room too: set there, the number opens the door on a
    // room whose light is still off.
    checkButton(number, CheckForm::Standard, [this] {
      if (shown(a)) show({doorInTheDim});
      show({door});
      hide({a, c});
    });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door, doorInTheDim});
  }
};

}  // namespace

GAME_ROOM(44, Level44);

}  // namespace game
