// Level 31: a bookcase stands in front of the door, held by an electric lock that has no power
// button. The wall cabinet on the left holds a bottle of water; poured into the tall jar on the
// right, it floats up the button lying at the bottom. The button fits the empty socket of the
// power box; pressed, it frees the bookcase, and a touch on the bookcase slides it off the door.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level31art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("powerbutton", "assets/rooms/room31/powerbutton.png", 30, 30),
          makeItem("bottle", "assets/rooms/room31/bottle.png", 40, 80)};
}

// The cabinet shut; opened; the jar filled; the button taken; the button fitted; the power on.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room31/room_31_a.jpg", true), makeView("assets/rooms/room31/room_31_b.jpg"),
          makeView("assets/rooms/room31/room_31_d.jpg"), makeView("assets/rooms/room31/room_31_e.jpg"),
          makeView("assets/rooms/room31/room_31_f.jpg"), makeView("assets/rooms/room31/room_31_h.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room31/room_31_i.jpg"); }

}  // namespace level31art

namespace {

class Level31 final : public Room {
 public:
  Level31() : Room(31) {}

 private:
  ObjectPtr a, b, d, e, f, h, door, powerbutton, bottle;

  void build() override {
    const auto briefcase = level31art::getBriefcase();
    powerbutton = briefcase[1];
    bottle = briefcase[2];
    const auto views = level31art::getMainRoom();
    a = views[0], b = views[1], d = views[2], e = views[3], f = views[4], h = views[5];
    door = level31art::getDoorOpen();
    globals().exitPicture = door;
    stack({a, b, d, e, f, h, door, homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "5")});
    mainView = a;
    hideAll = {a, b, d, e, f, h, door};
  }

  void listen() override {
    items({{powerbutton, nullptr}, {bottle, nullptr}});
    // The cabinet gives the bottle.
    spots(a, {{{10, 75, 110, 210}, [this] { sound(); hide({a}); show({b, bottle}); }}});
    // Water poured into the jar floats the button up.
    spots(b, {{{230, 300, 210, 300}, [this] { sound(); hide({bottle, b}); show({d}); },
               [this] { return selected(bottle); }}});
    spots(d, {{{240, 270, 200, 250}, [this] { sound(); hide({d}); show({e, powerbutton}); }}});
    // The power box: first the button goes into its socket, then it is pressed. Views e and f
    // share the spot; f is shown by the touch that fits the button, so it does not take it too.
    const Hotspot socket{240, 275, 60, 120};
    spots(e, {{socket, [this] { sound(); hide({powerbutton, e}); show({f}); },
               [this] { return selected(powerbutton); }}});
    spots(f, {{socket, [this] { sound(); hide({f}); show({h}); }}});
    // With the lock freed, the bookcase slides off the door.
    spots(h, {{{40, 250, 40, 300}, [this] { sound(); hide({h}); show({door}); }}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(31, Level31);

}  // namespace game
