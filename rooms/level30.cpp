// Level 30: a small box of four colour squares hangs on the wall at the left; the poster on the
// wall shows the colours it wants. Set right and closed with the red button, the box opens and
// a key hangs inside; taken, and selected, it unlocks the door, which then opens with a touch.
#include "framework/room.h"

namespace game {

namespace level30art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("key", "assets/rooms/room30/key.png", 50, 30)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room30/room_30_a.jpg", true), makeView("assets/rooms/room30/room_30_b.jpg"),
          makeView("assets/rooms/room30/room_30_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room30/room_30_d.jpg"); }

panel::Panel getPuzzle() {
  const std::vector<engine::Color> colours = {
      {0, 0, 0, 1}, {0, 1, 0.5, 1}, {0.5, 0.5, 0.5, 1}, {0.2, 1, 0.9, 1}, {1, 1, 1, 1}};
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  // Black wells under the squares: drawn additively, the squares show their own colours on
  // them, and the black one stands out from the dark pad. The wells take no touches.
  setup.pieces = {engine::makeImage("assets/rooms/room30/tile_wells.png", 230, 64, 162.5, 180),
                 panel::colourWheel("colorRect1", 80, 180, colours, 2),    // green
                 panel::colourWheel("colorRect2", 135, 180, colours, 4),   // turquoise
                 panel::colourWheel("colorRect3", 190, 180, colours, 1),   // black: right while untouched
                 panel::colourWheel("colorRect4", 245, 180, colours, 5)};  // white
  setup.flag = "level30puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level30art

namespace {

class Level30 final : public Room {
 public:
  Level30() : Room(30) {}

 private:
  ObjectPtr a, b, c, door, key;
  panel::Panel colours;

  void build() override {
    const auto briefcase = level30art::getBriefcase();
    key = briefcase[1];
    const auto views = level30art::getMainRoom();
    a = views[0];
    b = views[1];
    c = views[2];
    door = level30art::getDoorOpen();
    colours = level30art::getPuzzle();
    stack({a, b, c, door, colours.group, colours.checkButton, homeKey(), inventoryGroup(briefcase)});
    mainView = a;
    hideAll = {a, b, c, door};
  }

  void listen() override {
    items({{key, nullptr}});
    spots(a, {{{30, 75, 130, 175}, [this] { sound(); openPanel(colours); }}});
    checkButton(colours, CheckForm::Standard, [this] { hide({a}); show({b}); });
    spots(b, {{{30, 75, 130, 210}, [this] { sound(); hide({b}); show({c}); show({key}); }}});
    // The door opens only to the key; the open door then takes a touch of its own.
    spots(c, {{{80, 250, 70, 270}, [this] { sound(); hide({c}); show({door}); hide({key}); },
               [this] { return selected(key); }}});
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(30, Level30);

}  // namespace game
