// Level 34: the cupboard on the right holds a vacuum cleaner; the dusty floor in front of it,
// cleaned, shows three tiles: a circle, a circle and a blue square. The box on the wall above
// the cupboard, from any view, opens three shapes that each turn square, circle, triangle when
// tapped; set like the tiles, the red button opens the door.
#include <array>

#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level34art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("vacuum", "assets/rooms/room34/vacuum_cleaner.png", 40, 30)};
}

// The cupboard shut; open over the dusty floor; the floor clean.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room34/room_34_a.jpg", true), makeView("assets/rooms/room34/room_34_b.jpg"),
          makeView("assets/rooms/room34/room_34_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room34/room_34_d.jpg"); }

// The same open door over the room as a player may leave it: one with the cupboard still shut
// and the dust still down, one with only the dust still down. Drawn over the exit view, they
// take no touches.
std::vector<ObjectPtr> getDoorOpenAsLeft() {
  return {makeView("assets/rooms/room34/room_34_d_shut.jpg"), makeView("assets/rooms/room34/room_34_d_dusty.jpg")};
}

// A shape cycler: a square, a circle and a triangle at one centre, only one of them shown. Its
// position is the shape shown (1 square, 2 circle, 3 triangle); a tap shows the next one.
panel::Wheel shapeCycler(double x, double y, std::array<ObjectPtr, 3> three, int target) {
  auto cycler = engine::makeGroup();
  for (const ObjectPtr& shape : three) {
    shape->x = x;
    shape->y = y;
    shape->visible = shape == three[0];
    cycler->insert(shape);
  }
  panel::Wheel wheel;
  wheel.object = cycler;
  wheel.positions = 3;
  wheel.target = target;
  wheel.look = [](engine::DisplayObject& piece, int position) {
    const auto& shown = static_cast<engine::Group&>(piece).children();
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->visible = static_cast<int>(i) + 1 == position;
  };
  return wheel;
}

// A cycler's square, circle and triangle ("1", "2", "3" followed by `row`), filled with `fill`
// and outlined in `outline`; without an outline, the triangle's edge is drawn in its fill.
std::array<ObjectPtr, 3> shapes(const std::string& row, double square, double radius, engine::Color fill,
                                std::optional<engine::Color> outline) {
  std::array<ObjectPtr, 3> three = {engine::makeRect(0, 0, square, square), engine::makeCircle(0, 0, radius),
                                    engine::makePolygon(0, 0, {{23, 0}, {46, 46}, {0, 46}})};
  for (std::size_t i = 0; i < three.size(); ++i) {
    three[i]->fill = fill;
    three[i]->stroke = outline;
    three[i]->strokeWidth = outline ? 2 : 0;
    three[i]->fields.name = std::to_string(i + 1) + row;
  }
  three[2]->stroke = outline.value_or(fill);
  three[2]->strokeWidth = 2;
  return three;
}

// Left and middle: black with a white outline; right: blue. Circle, circle, square.
panel::Panel getPuzzle() {
  const engine::Color black{0, 0, 0, 1}, white{1, 1, 1, 1}, blue{0, 0, 1, 1};
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {shapeCycler(100, 180, shapes("", 47, 24, black, white), 2),
                 shapeCycler(160, 180, shapes("2", 47, 24, black, white), 2),
                 shapeCycler(220, 180, shapes("3", 49, 26, blue, std::nullopt), 1)};
  setup.flag = "level34puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level34art

namespace {

class Level34 final : public Room {
 public:
  Level34() : Room(34) {}

 private:
  ObjectPtr a, dusty, clean, door, doorShut, doorDusty, vacuum;
  panel::Panel board;

  void build() override {
    const auto briefcase = level34art::getBriefcase();
    vacuum = briefcase[1];
    const auto views = level34art::getMainRoom();
    a = views[0];
    dusty = views[1];
    clean = views[2];
    door = level34art::getDoorOpen();
    const auto asLeft = level34art::getDoorOpenAsLeft();
    doorShut = asLeft[0];
    doorDusty = asLeft[1];
    board = level34art::getPuzzle();
    stack({a, dusty, clean, door, doorShut, doorDusty, board.group, board.checkButton, homeKey(),
           inventoryGroup(briefcase), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, dusty, clean, door, doorShut, doorDusty, board.group, board.checkButton};
  }

  void listen() override {
    items({{vacuum, nullptr}});
    const auto open = [this] { sound(); openPanel(board); };
    const Hotspot shapeBox{240, 300, 100, 170};
    // The right shape reaches over the cupboard, and the red button over the dust: with the
    // panel open, they act on the view beneath as well.
    spots(a, {{{225, 320, 170, 300}, [this] { sound(); show({vacuum}); hide({a}); show({dusty}); }},
              {shapeBox, open}});
    // (A press of the red button that opens the door can clean the floor beneath it too.)
    spots(dusty, {{{100, 300, 250, 350}, [this] { sound(); hide({vacuum, dusty, doorDusty}); show({clean}); },
                   [this] { return selected(vacuum); }},
                  {shapeBox, open}});
    spots(clean, {{shapeBox, open}});
    // The clean floor, if shown, stays beneath the open door. Shapes set before the cupboard
    // was opened or the floor cleaned show the open door over the room as it was left.
    checkButton(board, CheckForm::Standard, [this] {
      if (shown(a)) show({doorShut});
      if (shown(dusty)) show({doorDusty});
      show({door});
      hide({a, dusty});
    });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door, doorShut, doorDusty});
  }
};

}  // namespace

GAME_ROOM(34, Level34);

}  // namespace game
