// Level 40: the wall cabinet at the left opens on an abacus whose four rods hold 3, 1, 4 and 2
// beads. The keypad box beside the door slides the code keypad in from either view; 3142 and
// Enter open the door.
//
// The keypad's 1 lies over the cabinet, so pressing it with the cabinet shut also opens the
// cabinet beneath the keypad.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level40art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// The cabinet shut; open.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room40/room_40_a.jpg", true), makeView("assets/rooms/room40/room_40_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room40/room_40_c.jpg"); }

}  // namespace level40art

namespace {

class Level40 final : public Room {
 public:
  Level40() : Room(40) {}

 private:
  ObjectPtr shut, open, door;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level40art::getBriefcase();
    const auto views = level40art::getMainRoom();
    shut = views[0];
    open = views[1];
    door = level40art::getDoorOpen();
    globals().exitPicture = door;
    keypad = utility::getNumPad(eng(), "3142");
    stack({shut, open, door, homeKey(), inventoryGroup(briefcase), keypad});
    mainView = shut;
    hideAll = {shut, open, door};
  }

  void listen() override {
    const Spot keypadBox{{230, 310, 100, 175}, [this] { slideIn(keypad); }};
    spots(shut, {{{0, 100, 100, 225}, [this] { sound(); hide({shut}); show({open}); }}, keypadBox});
    spots(open, {keypadBox});
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(40, Level40);

}  // namespace game
