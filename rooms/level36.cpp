// Level 36: a framed print over the door shows two arrows, up to the left and down to the right.
// The lever at the upper left opens the shutter on the right wall (view b) on a box of two
// arrows; its panel turns each arrow an eighth of a turn clockwise per tap. Left arrow up and to
// the left, right arrow down and to the right, and the red button opens the door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level36art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// The shutter shut; the lever pulled and the shutter open on the arrow box.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room36/room_36_a.jpg", true), makeView("assets/rooms/room36/room_36_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room36/room_36_c.jpg"); }

// A white arrow 70 wide and 40 high, pointing right.
ObjectPtr arrow(double x) {
  return engine::makePolygon(x, 200, {{0, 10}, {40, 10}, {40, 0}, {70, 20}, {40, 40}, {40, 30}, {0, 30}});
}

// Eight steps to a full turn: the left arrow five taps round (up and to the left), the right
// one a single tap (down and to the right).
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::turningWheel("1", arrow(110), 45, 6), panel::turningWheel("2", arrow(220), 45, 2)};
  setup.flag = "level36puzzle1Completed";
  setup.checkButton = engine::Point{165, 265};
  return panel::build(setup);
}

}  // namespace level36art

namespace {

class Level36 final : public Room {
 public:
  Level36() : Room(36) {}

 private:
  ObjectPtr shut, open, door;
  panel::Panel arrows;

  void build() override {
    const auto briefcase = level36art::getBriefcase();
    const auto views = level36art::getMainRoom();
    shut = views[0];
    open = views[1];
    door = level36art::getDoorOpen();
    arrows = level36art::getPuzzle();
    stack({shut, open, door, arrows.group, arrows.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = shut;
    hideAll = {shut, open, door, arrows.group, arrows.checkButton};
  }

  void listen() override {
    // The lever opens the shutter.
    spots(shut, {{{30, 90, 80, 150}, [this] { sound(); hide({shut}); show({open}); }}});
    // The arrow box behind it.
    spots(open, {{{250, 320, 100, 175}, [this] { sound(); openPanel(arrows); }}});
    checkButton(arrows, CheckForm::Standard, [this] { show({door}); hide({shut, open}); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(36, Level36);

}  // namespace game
