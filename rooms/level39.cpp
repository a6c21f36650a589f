// Level 39: a dark room. The standing lamp at the left lights it (view b) and with it the chart
// over the door: each triangle's turn shaded in eighths, clockwise from the top, six for the left
// and seven for the right. The triangle box beside the door, in the dark or the light, opens a
// panel of two triangles turning an eighth per tap; set as the chart says, the red button opens
// the door; before that it only closes the panel, without a sound.
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level39art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// Dark; the lamp on.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room39/room_39_a.jpg", true), makeView("assets/rooms/room39/room_39_b.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room39/room_39_c.jpg"); }

// The same open door on the room still dark, drawn over the exit view; it takes no touches.
ObjectPtr getDoorOpenInTheDark() { return makeView("assets/rooms/room39/room_39_c_dark.jpg"); }

ObjectPtr triangle(double x) { return engine::makeImage("assets/rooms/room39/triangle_1.png", 100, 100, x, 200); }

// Six eighths round for the left triangle (270°), seven for the right (315°).
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(380, 250);
  setup.pieces = {panel::turningWheel("triangle1", triangle(110), 45, 7),
                 panel::turningWheel("triangle2", triangle(230), 45, 8)};
  setup.flag = "level39puzzle1Completed";
  setup.checkButton = engine::Point{165, 285};
  return panel::build(setup);
}

}  // namespace level39art

namespace {

class Level39 final : public Room {
 public:
  Level39() : Room(39) {}

 private:
  ObjectPtr dark, lit, door, doorInTheDark;
  panel::Panel triangles;

  void build() override {
    const auto briefcase = level39art::getBriefcase();
    const auto views = level39art::getMainRoom();
    dark = views[0];
    lit = views[1];
    door = level39art::getDoorOpen();
    globals().exitPicture = door;
    doorInTheDark = level39art::getDoorOpenInTheDark();
    triangles = level39art::getPuzzle();
    stack({dark, lit, door, doorInTheDark, triangles.group, triangles.checkButton, homeKey(),
           inventoryGroup(briefcase)});
    mainView = dark;
    // The panel is left out: the Back key leaves it open over the dark room.
    hideAll = {dark, lit, door, doorInTheDark};
  }

  void listen() override {
    // The triangle box; its lower edge lies under the right triangle of the open panel.
    const Spot box{{240, 310, 100, 170}, [this] { sound(); openPanel(triangles); }};
    spots(dark, {{{0, 80, 70, 250}, [this] { sound(); hide({dark}); show({lit}); }}, box});
    spots(lit, {box});
    // Triangles set in the dark open the door on a room still dark.
    checkButton(triangles, CheckForm::Quiet, [this] {
      if (shown(dark)) show({doorInTheDark});
      hide({dark, lit});
      show({door});
    });
    exitOn(door, std::nullopt, {dark, lit, door, doorInTheDark});
  }
};

}  // namespace

GAME_ROOM(39, Level39);

}  // namespace game
