// Level 1: a closed room. A touch on the keypad box at the upper right slides the code keypad
// in; typing 3 and Enter opens the door, and a touch anywhere on the open door leads to level 2.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level1art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room1/room_1_closed.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room1/room_1_opened.jpg"); }

}  // namespace level1art

namespace {

class Level1 final : public Room {
 public:
  Level1() : Room(1) {}

 private:
  ObjectPtr closed, opened;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level1art::getBriefcase();
    closed = level1art::getMainRoom()[0];
    opened = level1art::getDoorOpen();
    globals().exitPicture = opened;
    keypad = utility::getNumPad(eng(), "3");
    // The open door lies on top of everything, the level label too.
    stack({closed, homeKey(), inventoryGroup(briefcase), keypad, opened});
    mainView = closed;
    hideAll = {closed, opened};
  }

  void listen() override {
    spots(closed, {{{240, 300, 100, 170}, [this] { slideIn(keypad); }}});
    exitOn(opened, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(1, Level1);

}  // namespace game
