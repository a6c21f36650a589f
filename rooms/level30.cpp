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
  setup.pieces = {engine::makeImage("assets/rooms/room30/tile_wells.png", 230, 64, 162.5, 180)};
  const double xs[4] = {80, 135, 190, 245};
  const int targets[4] = {2, 4, 1, 5};  // green, turquoise, black (right while untouched), white
  std::vector<ObjectPtr> unset;
  for (int i = 0; i < 4; ++i) {
    panel::Wheel wheel = panel::colourWheel("colorRect" + std::to_string(i + 1), xs[i], 180, colours, targets[i]);
    // Until its first tap a square is covered by an empty recess, so it does not read as grey.
    auto cover = engine::makeImage("assets/rooms/room30/tile_unset.png", 52, 52, xs[i], 180);
    wheel.look = [cover, look = wheel.look](engine::DisplayObject& square, int position) {
      cover->visible = false;
      look(square, position);
    };
    setup.pieces.push_back(wheel);
    unset.push_back(cover);
  }
  setup.pieces.insert(setup.pieces.end(), unset.begin(), unset.end());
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
