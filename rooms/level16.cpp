// Level 16: a box of two knobs hangs on the wall beside the door. Its panel is solved with the
// first knob at its starting angle and the second turned half round; the red button then shows
// view b, where the little cupboard has sprung ajar. Opening it (view c) gives the key, and the
// key, selected, opens the door from view c.
#include "framework/room.h"

namespace game {

namespace level16art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("key", "assets/rooms/room16/key.png", 50, 30)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room16/room_16.jpg", true), makeView("assets/rooms/room16/room_16_b.jpg"),
          makeView("assets/rooms/room16/room_16_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room16/room_16_d.jpg"); }

// Two knobs that turn a quarter turn clockwise per tap: the first stays where it starts, the
// second is turned half round (position 3).
panel::Panel getPuzzle() {
  auto knob = [](double x) { return engine::makeImage("assets/rooms/room16/knob.png", 100, 100, x, 210); };
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::turningWheel("knob1", knob(110), 90, 1), panel::turningWheel("knob2", knob(230), 90, 3)};
  setup.flag = "level16puzzle1Completed";
  setup.checkButton = engine::Point{173, 265};
  return panel::build(setup);
}

}  // namespace level16art

namespace {

class Level16 final : public Room {
 public:
  Level16() : Room(16) {}

 private:
  ObjectPtr key, room, ajar, open, door;
  panel::Panel knobs;

  void build() override {
    const auto briefcase = level16art::getBriefcase();
    key = briefcase[1];
    const auto views = level16art::getMainRoom();
    room = views[0];
    ajar = views[1];
    open = views[2];
    door = level16art::getDoorOpen();
    knobs = level16art::getPuzzle();
    stack({room, ajar, open, door, knobs.group, knobs.checkButton, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    hideAll = {room, ajar, open, door};
  }

  void listen() override {
    items({{key, nullptr}});
    // The knob box; it lies under the open panel, by the second knob.
    spots(room, {{{230, 280, 150, 210}, [this] { sound(); openPanel(knobs); }}});
    checkButton(knobs, CheckForm::Standard, [this] { hide({room}); show({ajar}); });
    // The cupboard, sprung ajar.
    spots(ajar, {{{240, 280, 200, 270}, [this] { sound(); hide({ajar}); show({open, key}); }}});
    // The door, with the key.
    spots(open, {{{80, 250, 70, 270}, [this] { sound(); hide({open}); show({door}); hide({key}); },
                  [this] { return selected(key); }}});
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(16, Level16);

}  // namespace game
