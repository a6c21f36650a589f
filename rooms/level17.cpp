// Level 17: four small flags hang one above the other on a slate by the door, each with a red
// number beside it that steps 1, 2, 3, 4 on a tap. The chart on the right wall ranks the four
// countries by area; set to those ranks (1, 3, 4, 2 from the top), the small red button under
// the numbers opens the door. Flags, numbers and button stay on the wall over the open door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level17art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room17/room_17_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room17/room_17_b.jpg"); }

// England, France, Pakistan, Ukraine; from the top they hang Pakistan, France, England, Ukraine.
std::vector<ObjectPtr> getCountries() {
  auto flag = [](const std::string& country, double y) {
    return engine::makeImage("assets/rooms/room17/" + country + ".png", 25, 25, 25, y);
  };
  return {flag("england", 150), flag("france", 120), flag("pakistan", 90), flag("ukraine", 180)};
}

// The numbers beside the flags, red and drawn additively, and the small button under them;
// both on the wall from the start.
panel::Panel getPuzzle() {
  const std::vector<std::string> numbers = {"1", "2", "3", "4"};
  const int ranks[4] = {1, 3, 4, 2};  // Pakistan, France, England, Ukraine, by area
  panel::Setup setup;
  for (int i = 0; i < 4; ++i) {
    panel::Wheel number =
        panel::textWheel("text" + std::to_string(i + 1), 55, 90 + 30 * i, numbers, ranks[i], 20, {1, 0, 0, 1});
    number.object->blend = engine::BlendMode::Add;
    setup.pieces.push_back(number);
  }
  setup.flag = "level17puzzle1Completed";
  setup.checkButton = engine::Point{40, 205};
  setup.checkRadius = 8;
  setup.shown = true;
  return panel::build(setup);
}

}  // namespace level17art

namespace {

class Level17 final : public Room {
 public:
  Level17() : Room(17) {}

 private:
  ObjectPtr room, door;
  panel::Panel numbers;

  void build() override {
    const auto briefcase = level17art::getBriefcase();
    room = level17art::getMainRoom()[0];
    door = level17art::getDoorOpen();
    const auto flags = level17art::getCountries();  // England, France, Pakistan, Ukraine
    numbers = level17art::getPuzzle();
    stack({room, door, flags[0], flags[3], flags[2], flags[1], numbers.group, numbers.checkButton, homeKey(),
           inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = room;  // never hidden: the Back key always leads to the menu
    hideAll = {room, numbers.group, door, numbers.checkButton};
  }

  void listen() override {
    // The button acts on every phase of a touch on it, not only on its end: each time, while
    // the numbers are right, the touch sound and the open door.
    onTouch(numbers.checkButton, [this](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Cancelled || !inputEnabled()) return false;
      if (solved(numbers)) {
        sound();
        show({door});
      }
      return false;
    });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(17, Level17);

}  // namespace game
