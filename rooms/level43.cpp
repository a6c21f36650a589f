// Level 43: a code room. The tall cabinet on the left wall opens on five shelves; counted from
// the top, what stands on them gives the code, as the note under the keypad box suggests. A
// touch on the keypad box, from either view, slides the keypad in, and 84316 opens the door.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level43art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// The cabinet shut; open.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room43/room_43_a.jpg", true), makeView("assets/rooms/room43/room_43_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room43/room_43_c.jpg"); }

}  // namespace level43art

namespace {

class Level43 final : public Room {
 public:
  Level43() : Room(43) {}

 private:
  ObjectPtr a, b, door;
  GroupPtr keypad;

  void build() override {
    const auto views = level43art::getMainRoom();
    a = views[0], b = views[1];
    door = level43art::getDoorOpen();
    globals().exitPicture = door;
    keypad = utility::getNumPad(eng(), "84316");
    stack({a, b, door, homeKey(), inventoryGroup(level43art::getBriefcase()), keypad});
    mainView = a;
    hideAll = {a, b, door};
  }

  void listen() override {
    // The keypad's keys lie over these rectangles and let their touches through: keys 1 and 5
    // also open the cabinet, the top of key 4 also touches the keypad box.
    const Spot keypadBox{{230, 310, 100, 175}, [this] { slideIn(keypad); }};
    spots(a, {{{0, 80, 80, 230}, [this] { sound(); hide({a}); show({b}); }}, keypadBox});
    spots(b, {keypadBox});
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(43, Level43);

}  // namespace game
