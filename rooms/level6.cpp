// Level 6: a closed room with one view. A touch on the keypad box at the upper right slides the
// code keypad in; typing 8 and Enter opens the door over the room, and a touch anywhere on the
// open door leads to level 7. This room's pictures are named the other way round: the closed
// room is b and the open door is a.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level6art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room6/room_6_b.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room6/room_6_a.jpg"); }

}  // namespace level6art

namespace {

class Level6 final : public Room {
 public:
  Level6() : Room(6) {}

 private:
  ObjectPtr closed, opened;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level6art::getBriefcase();
    closed = level6art::getMainRoom()[0];
    opened = level6art::getDoorOpen();
    globals().exitPicture = opened;
    keypad = utility::getNumPad(eng(), "8");
    // The closed room stays shown beneath the open door, so the Back key always goes to the menu.
    stack({closed, opened, homeKey(), inventoryGroup(briefcase), keypad});
    mainView = closed;
    hideAll = {closed, opened};
  }

  void listen() override {
    spots(closed, {{{240, 300, 100, 170}, [this] { slideIn(keypad); }}});
    exitOn(opened, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(6, Level6);

}  // namespace game
