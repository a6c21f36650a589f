// Level 23: a walk through five states with two buckets. The bucket of water under the tap at
// the left wets the dry cement at the lower right; the bucket of cement, hung on the hook high on
// the right, pulls the shutter up off the door button; the button opens the door.
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level23art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("water", "assets/rooms/room23/water_bucker.png", 30, 30),
          makeItem("cement", "assets/rooms/room23/cement_bucket2.png", 40, 80)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room23/room_23_a.jpg", true), makeView("assets/rooms/room23/room_23_b.jpg"),
          makeView("assets/rooms/room23/room_23_c.jpg"), makeView("assets/rooms/room23/room_23_d.jpg"),
          makeView("assets/rooms/room23/room_23_e.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room23/room_23_g.jpg"); }

}  // namespace level23art

namespace {

class Level23 final : public Room {
 public:
  Level23() : Room(23) {}

 private:
  ObjectPtr a, b, c, d, e, door, water, cement;

  void build() override {
    const auto bar = level23art::getBriefcase();
    water = bar[1];
    cement = bar[2];
    const auto views = level23art::getMainRoom();
    a = views[0];
    b = views[1];
    c = views[2];
    d = views[3];
    e = views[4];
    door = level23art::getDoorOpen();
    stack({a, b, c, d, e, door, homeKey(), inventoryGroup(bar)});
    mainView = a;
    hideAll = {a, b, c, d, e, door};
  }

  void listen() override {
    items({{water, nullptr}, {cement, nullptr}});
    // The dry cement and the wet cement lie in the same tub: the touch that pours the water does
    // not also take the cement, since view c was not shown when it ended.
    const Hotspot tub{210, 320, 250, 350};
    spots(a, {{{0, 100, 200, 320}, [this] { sound(); hide({a}); show({b, water}); }}});
    spots(b, {{tub, [this] { sound(); hide({water, b}); show({c}); }, [this] { return selected(water); }}});
    spots(c, {{tub, [this] { sound(); show({cement}); hide({c}); show({d}); }}});
    spots(d, {{{250, 320, 50, 120}, [this] { sound(); hide({d}); show({e}); hide({cement}); },
               [this] { return selected(cement); }}});
    spots(e, {{{230, 290, 100, 170}, [this] { sound(); hide({e}); show({door}); }}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(23, Level23);

}  // namespace game
