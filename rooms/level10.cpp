// Level 10: a chain through four views with two items. A touch on the hooked pole lying low on
// the left takes it (the range) and turns the room to view b. With the range selected, a touch on
// the little cupboard high above the door pulls it open (view c); a touch on the key inside takes
// it (view d); with the key selected, a touch on the door opens it.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level10art {

// The key is found second but takes the first slot.
std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("key", "assets/rooms/room10/key.png", 40, 30),
          makeItem("range", "assets/rooms/room10/range.png", 40, 80)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room10/room_10_a.jpg", true), makeView("assets/rooms/room10/room_10_b.jpg"),
          makeView("assets/rooms/room10/room_10_c.jpg"), makeView("assets/rooms/room10/room_10_d.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room10/room_10_e.jpg"); }

}  // namespace level10art

namespace {

class Level10 final : public Room {
 public:
  Level10() : Room(10) {}

 private:
  ObjectPtr a, b, c, d, door, key, range;

  void build() override {
    const auto briefcase = level10art::getBriefcase();
    key = briefcase[1];
    range = briefcase[2];
    const auto views = level10art::getMainRoom();
    a = views[0];
    b = views[1];
    c = views[2];
    d = views[3];
    door = level10art::getDoorOpen();
    stack({a, b, c, d, door, homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, b, c, d, door};
  }

  void listen() override {
    items({{key, nullptr}, {range, nullptr}});
    spots(a, {{{50, 150, 300, 350}, [this] { sound(); show({range}); hide({a}); show({b}); }}});
    spots(b, {{{100, 220, 0, 75}, [this] { sound(); hide({range, b}); show({c}); }, [this] { return selected(range); }}});
    spots(c, {{{120, 220, 0, 75}, [this] { sound(); show({key}); hide({c}); show({d}); }}});
    spots(d, {{{75, 250, 75, 270}, [this] { sound(); hide({d}); show({door}); hide({key}); }, [this] { return selected(key); }}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(10, Level10);

}  // namespace game
