// Level 26: a closed room with a sum on the chalkboard. A touch on the keypad box beside the
// door slides the code keypad in; typing 40 and Enter opens the door, which then lies over
// everything, and a touch anywhere on it leads to level 27.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level26art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room26/room_26_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room26/room_26_b.jpg"); }

}  // namespace level26art

namespace {

class Level26 final : public Room {
 public:
  Level26() : Room(26) {}

 private:
  ObjectPtr room, door;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level26art::getBriefcase();
    room = level26art::getMainRoom()[0];
    door = level26art::getDoorOpen();
    globals().exitPicture = door;
    keypad = utility::getNumPad(eng(), "40");
    // The open door lies on top of everything, the keypad and the bar too.
    stack({room, homeKey(), inventoryGroup(briefcase), keypad, door});
    mainView = room;
    hideAll = {room, door};
  }

  void listen() override {
    spots(room, {{{240, 300, 100, 170}, [this] { slideIn(keypad); }}});
    exitOn(door, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(26, Level26);

}  // namespace game
