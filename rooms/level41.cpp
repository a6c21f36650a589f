// Level 41: a way out through six places. A coil of rope hangs on the right wall of the cellar;
// with the rope in hand, the beam across the ceiling takes the player up into the loft, where
// the rope, tied to the ring beside the hole in the loft floor, lets them down into the room
// below. An archway on the right leads to a passage, and the low arch on its left, where a key
// lies, to the locked door. The key, selected, opens it.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level41art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("rope", "assets/rooms/room41/rope.png", 30, 30),
          makeItem("key", "assets/rooms/room41/key.png", 40, 80)};
}

// The cellar with the rope; without it; the loft; the room below; the passage; the locked door.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room41/room_41_a.jpg", true), makeView("assets/rooms/room41/room_41_b.jpg"),
          makeView("assets/rooms/room41/room_41_c.jpg"), makeView("assets/rooms/room41/room_41_d.jpg"),
          makeView("assets/rooms/room41/room_41_e.jpg"), makeView("assets/rooms/room41/room_41_f.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room41/room_41_g.jpg"); }

}  // namespace level41art

namespace {

class Level41 final : public Room {
 public:
  Level41() : Room(41) {}

 private:
  ObjectPtr a, b, c, d, e, f, door, rope, key;

  void build() override {
    const auto briefcase = level41art::getBriefcase();
    rope = briefcase[1];
    key = briefcase[2];
    const auto views = level41art::getMainRoom();
    a = views[0], b = views[1], c = views[2], d = views[3], e = views[4], f = views[5];
    door = level41art::getDoorOpen();
    globals().exitPicture = door;
    stack({a, b, c, d, e, f, door, homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "5")});
    mainView = a;
    hideAll = {a, b, c, d, e, f, door};
  }

  void listen() override {
    items({{rope, nullptr}, {key, nullptr}});
    const auto withRope = [this] { return selected(rope); };
    // The rope is there again whenever the cellar gives it, even after it was tied in the loft.
    spots(a, {{{230, 320, 100, 250}, [this] { sound(); hide({a}); show({b, rope}); }}});
    spots(b, {{{0, 320, 0, 80}, [this] { sound(); hide({b}); show({c}); }, withRope}});
    spots(c, {{{0, 100, 190, 310}, [this] { sound(); hide({rope, c}); show({d}); }, withRope}});
    spots(d, {{{240, 320, 50, 200}, [this] { sound(); hide({d}); show({e}); }}});
    spots(e, {{{0, 100, 150, 250}, [this] { sound(); hide({e}); show({f, key}); }}});
    spots(f, {{{80, 250, 70, 270}, [this] { sound(); hide({f}); show({door}); hide({key}); },
               [this] { return selected(key); }}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(41, Level41);

}  // namespace game
