// Level 13: the table room again. A touch on the table shows its drawer pulled out on the table
// top: a grid of nine tiles, seven with fixed digits and two in the middle row that turn through
// "*" and 1 to 9. Read down the two columns in the drawer's rack, 4 5 6 and 7 8 9 want a 5 and an
// 8 (the left column is old stone tiles set apart); the red button opens the door then, and
// otherwise puts the table away. The button acts the moment a finger comes down on it.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level13art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room8,9,13/room_8_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room8,9,13/room_8_b.jpg"); }
ObjectPtr getTable() { return makeView("assets/rooms/room8,9,13/1200_texture.png"); }

panel::Panel getPuzzle() {
  const std::vector<std::string> turns = {"*", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const engine::Color red{1, 0, 0, 1};
  const double columns[3] = {100, 155, 210}, rows[3] = {120, 175, 230};
  // Row by row from the top; empty where a wheel turns.
  const char* fixed[3][3] = {{"0", "4", "7"}, {"2", nullptr, nullptr}, {"3", "6", "9"}};

  panel::Setup setup;
  // The drawer the tiles lie in, pulled out on the table top: the middle and right columns sit
  // in a rack of six cells, the left column apart in a bed of mortar. It opens and closes with
  // the tiles.
  const ObjectPtr drawer = engine::makeImage("assets/rooms/room8,9,13/tile_drawer.png", 210, 230, 155, 185);
  setup.pieces.push_back(drawer);
  for (double y : rows) {
    for (double x : columns) {
      auto tile = engine::makeRoundedRect(x, y, 50, 50, 10);
      tile->fill = engine::Color{1, 1, 0.8, 1};
      setup.pieces.push_back(tile);
    }
  }
  // The left column's tiles are old stone ones set fast beside the rack, under their digits.
  const ObjectPtr oldTiles = engine::makeImage("assets/rooms/room8,9,13/old_tiles.png", 70, 178, 99, 175);
  setup.pieces.push_back(oldTiles);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (!fixed[r][c]) continue;
      auto digit = panel::caption(fixed[r][c], columns[c], rows[r], 35, red);
      digit->blend = engine::BlendMode::Multiply;
      setup.pieces.push_back(digit);
    }
  }
  auto wheel = [&](const std::string& name, double x, int target) {
    panel::Wheel w = panel::textWheel(name, x, rows[1], turns, target, 35, red);
    w.object->blend = engine::BlendMode::Multiply;
    return w;
  };
  setup.pieces.push_back(wheel("text5", columns[1], 6));  // 5
  setup.pieces.push_back(wheel("text6", columns[2], 9));  // 8
  setup.flag = "level13puzzle1Completed";
  setup.checkButton = engine::Point{155, 310};
  return panel::build(setup);
}

}  // namespace level13art

namespace {

class Level13 final : public Room {
 public:
  Level13() : Room(13) {}

 private:
  ObjectPtr a, door, table;
  panel::Panel grid;

  void build() override {
    const auto briefcase = level13art::getBriefcase();
    a = level13art::getMainRoom()[0];
    door = level13art::getDoorOpen();
    table = level13art::getTable();
    grid = level13art::getPuzzle();
    stack({a, door, table, grid.group, grid.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, grid.group, table, door, grid.checkButton};
  }

  void listen() override {
    spots(a, {{{100, 250, 200, 275}, [this] { sound(); hide({a}); show({table, grid.group, grid.checkButton}); }}});

    // The red button does not wait for the finger to lift: it acts as the touch begins, and the
    // rest of that touch goes to whatever it uncovers. A wrong grid puts the table away silently.
    onTouch(grid.checkButton, [this](const engine::TouchEvent& touch) {
      if (touch.phase != engine::TouchPhase::Began || !inputEnabled()) return false;
      const bool right = solved(grid);
      if (right) sound();
      hide({grid.group, table, grid.checkButton});
      show({right ? door : a});
      return false;
    });

    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(13, Level13);

}  // namespace game
