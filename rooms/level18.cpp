// Level 18: a walk through six states of one room. The wardrobe opens (b) onto a jug of water,
// which goes to the bar (c); poured into the basin (d) it soaks the rag, which goes to the bar
// (e); the wet rag wipes the dusty mirror clean (f), where a die shows five. The keypad box
// under the mirror slides the code keypad in from every view, and 5 opens the door whatever
// stage the walk has reached.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level18art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("towel", "assets/rooms/room18/towel.png", 30, 30),
          makeItem("jug", "assets/rooms/room18/jug.png", 40, 80)};
}

std::vector<ObjectPtr> getMainRoom() {
  std::vector<ObjectPtr> views = {makeView("assets/rooms/room18/room_18_a.jpg", true)};
  for (const char* v : {"b", "c", "d", "e", "f"}) views.push_back(makeView(std::string("assets/rooms/room18/room_18_") + v + ".jpg"));
  return views;
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room18/room_18_g.jpg"); }

}  // namespace level18art

namespace {

class Level18 final : public Room {
 public:
  Level18() : Room(18) {}

 private:
  ObjectPtr towel, jug, a, b, c, d, e, f, door;
  GroupPtr keypad;

  void build() override {
    const auto briefcase = level18art::getBriefcase();
    towel = briefcase[1];
    jug = briefcase[2];
    const auto views = level18art::getMainRoom();
    a = views[0], b = views[1], c = views[2], d = views[3], e = views[4], f = views[5];
    door = level18art::getDoorOpen();
    globals().exitPicture = door;
    keypad = utility::getNumPad(eng(), "5");
    stack({a, b, c, d, e, f, door, homeKey(), inventoryGroup(briefcase), keypad});
    mainView = a;
    hideAll = {a, b, c, d, e, f, door};  // not the keypad: if it is on screen, it stays
  }

  void listen() override {
    items({{towel, nullptr}, {jug, nullptr}});
    // Tried after each view's own rectangle: the keypad box under the mirror.
    const Spot keypadBox{{230, 300, 130, 170}, [this] { slideIn(keypad); }};
    spots(a, {{{10, 75, 100, 280}, [this] { sound(); hide({a}); show({b}); }}, keypadBox});  // the wardrobe
    spots(b, {{{10, 75, 120, 200}, [this] { sound(); show({jug}); hide({b}); show({c}); }}, keypadBox});  // the jug
    spots(c, {{{120, 220, 275, 350}, [this] { sound(); hide({jug, c}); show({d}); }, [this] { return selected(jug); }},
              keypadBox});  // water into the basin
    spots(d, {{{120, 220, 275, 350}, [this] { sound(); hide({d}); show({e, towel}); }}, keypadBox});  // the wet rag
    spots(e, {{{230, 310, 60, 130}, [this] { sound(); hide({towel, e}); show({f}); }, [this] { return selected(towel); }},
              keypadBox});  // the mirror wiped
    spots(f, {keypadBox});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(18, Level18);

}  // namespace game
