// Level 2: a room of two views. The cupboard under the keypad box opens (view b) on a die, and a
// note beside the keypad shows a die with "?" on its face and an arrow to the keypad; a
// touch on the keypad box, from either view, slides the code keypad in. Typing 3 and Enter
// opens the door, and a touch anywhere on the open door leads to level 3.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level2art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room2/room_2_a.jpg", true), makeView("assets/rooms/room2/room_2_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room2/room_2_c.jpg"); }

// The cupboard standing open on its die, laid over the room once the player has opened it: the
// open door (view c) draws the cupboard shut, since the door may open before the cupboard does.
// It takes no touches.
ObjectPtr getCupboardOpen() {
  auto cupboard = engine::makeImage("assets/rooms/room2/cupboard_open.png", 70, 74, 263, 219);
  cupboard->visible = false;
  return cupboard;
}

}  // namespace level2art

namespace {

class Level2 final : public Room {
 public:
  Level2() : Room(2) {}

 private:
  ObjectPtr a, b, door, cupboardOpen;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level2art::getBriefcase();
    const auto views = level2art::getMainRoom();
    a = views[0];
    b = views[1];
    door = level2art::getDoorOpen();
    cupboardOpen = level2art::getCupboardOpen();
    globals().exitPicture = door;
    keypad = utility::getNumPad(eng(), "3");
    // The door opens over whichever view is current; the keypad lies on top of everything.
    stack({a, b, door, cupboardOpen, homeKey(), inventoryGroup(briefcase), keypad});
    mainView = a;
    hideAll = {a, b, door};
  }

  void listen() override {
    const Hotspot keypadBox{240, 300, 100, 170};
    spots(a, {{keypadBox, [this] { slideIn(keypad); }},
              {{235, 275, 190, 230}, [this] { sound(); hide({a}); show({b, cupboardOpen}); }}});
    spots(b, {{keypadBox, [this] { slideIn(keypad); }}});
    exitOn(door, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(2, Level2);

}  // namespace game
