// Level 3: an antenna lies on the rug. Taken, it goes to the bar (view a-removed); selected and
// used on the dark screen above the door, it brings the screen to life (view b), and the button
// it points to, left of the door, opens the door (view d).
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level3art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("antenna", "assets/rooms/room3/antenna.png", 40, 30)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room3/room_3_a.jpg", true),
          makeView("assets/rooms/room3/room_3_a_a_removed.jpg"),
          makeView("assets/rooms/room3/room_3_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room3/room_3_d.jpg"); }

}  // namespace level3art

namespace {

class Level3 final : public Room {
 public:
  Level3() : Room(3) {}

 private:
  ObjectPtr a, aRemoved, b, door, antenna;

  void build() override {
    const auto briefcase = level3art::getBriefcase();
    antenna = briefcase[1];
    const auto views = level3art::getMainRoom();
    a = views[0];
    aRemoved = views[1];
    b = views[2];
    door = level3art::getDoorOpen();
    // The room has a keypad, but nothing here ever slides it in.
    stack({a, aRemoved, b, door, homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, aRemoved, b, door};
  }

  void listen() override {
    items({{antenna, nullptr}});
    spots(a, {{{100, 200, 275, 340}, [this] { sound(); show({antenna}); hide({a}); show({aRemoved}); }}});
    // The antenna stays selected after it is used, so after the Back key this works again.
    spots(aRemoved, {{{120, 200, 0, 75}, [this] { sound(); hide({antenna, aRemoved}); show({b}); },
                      [this] { return selected(antenna); }}});
    spots(b, {{{40, 80, 110, 150}, [this] { sound(); hide({b}); show({door}); }}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(3, Level3);

}  // namespace game
