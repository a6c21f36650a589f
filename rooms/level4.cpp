// Level 4: a closed room with one view. A touch on the keypad box slides the code keypad in;
// the code is the number of pins on the floor, 10, and a touch anywhere on the open door leads
// to level 5.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level4art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room4/room_4_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room4/room_4_b.jpg"); }

}  // namespace level4art

namespace {

class Level4 final : public Room {
 public:
  Level4() : Room(4) {}

 private:
  ObjectPtr a, door;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level4art::getBriefcase();
    a = level4art::getMainRoom()[0];
    door = level4art::getDoorOpen();
    globals().exitPicture = door;
    keypad = utility::getNumPad(eng(), "10");
    stack({a, door, homeKey(), inventoryGroup(briefcase), keypad});
    mainView = a;
    hideAll = {a, door};
  }

  void listen() override {
    spots(a, {{{240, 300, 100, 170}, [this] { slideIn(keypad); }}});
    exitOn(door, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(4, Level4);

}  // namespace game
