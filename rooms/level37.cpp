// Level 37: a tower climbed floor by floor through the hatch in each ceiling. On the second floor
// an oil bottle stands by the hatch and comes along; the third floor's hatch is rusted shut until
// the oil is used on it; a key hangs by the fourth floor's hatch; at the top, the key opens the
// padlocked door.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level37art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("bottle", "assets/rooms/room37/bottle.png", 30, 30),
          makeItem("key", "assets/rooms/room37/key.png", 40, 80)};
}

// The floors from the bottom up; the last is the top floor with the door.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room37/room_37_a.jpg", true), makeView("assets/rooms/room37/room_37_b.jpg"),
          makeView("assets/rooms/room37/room_37_c.jpg"), makeView("assets/rooms/room37/room_37_d.jpg"),
          makeView("assets/rooms/room37/room_37_e.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room37/room_37_f.jpg"); }

}  // namespace level37art

namespace {

class Level37 final : public Room {
 public:
  Level37() : Room(37) {}

 private:
  ObjectPtr a, b, c, d, e, door, bottle, key;

  void build() override {
    const auto briefcase = level37art::getBriefcase();
    bottle = briefcase[1];
    key = briefcase[2];
    const auto views = level37art::getMainRoom();
    a = views[0], b = views[1], c = views[2], d = views[3], e = views[4];
    door = level37art::getDoorOpen();
    stack({a, b, c, d, e, door, homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, b, c, d, e, door};
  }

  void listen() override {
    items({{bottle, nullptr}, {key, nullptr}});
    // The hatch in the ceiling, the same place on every floor.
    const Hotspot hatch{100, 220, 0, 80};
    spots(a, {{hatch, [this] { sound(); hide({a}); show({b}); }}});
    spots(b, {{hatch, [this] { sound(); show({bottle}); hide({b}); show({c}); }}});
    spots(c, {{hatch, [this] { sound(); hide({bottle, c}); show({d}); }, [this] { return selected(bottle); }}});
    spots(d, {{hatch, [this] { sound(); hide({d}); show({e, key}); }}});
    spots(e, {{{70, 250, 70, 280}, [this] { sound(); hide({e}); show({door}); hide({key}); },
               [this] { return selected(key); }}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(37, Level37);

}  // namespace game
