// Level 29: a blue and a green seesaw stand in front of the door. Each tap on a plank tilts it
// to the next of three angles, level, 30° and 75° clockwise, and round again; the moment the
// blue plank leans 75° and the green one 30°, as the picture over the door shows, the door opens.
// The seesaws stay above the open door and still tilt; a touch anywhere on the door leads on.
#include <memory>

#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level29art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room29/room_29_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room29/room_29_b.jpg"); }

// A plank turns about its centre, which rests on the top of its stand. Its tilt after a tap, by
// the position that tap gives it: 1 level, 2 at 30°, 3 at 75°. `dir` undoes the tilt it has.
panel::Wheel plank(const std::string& name, const std::string& file, double x, int target) {
  panel::Wheel w;
  w.object = engine::makeImage(file, 80, 50, x, 210);
  w.object->fields.name = name;
  w.positions = 3;
  w.target = target;
  w.look = [dir = std::make_shared<double>(0)](engine::DisplayObject& piece, int position) {
    static constexpr double kTilt[] = {0, 30, 75};
    piece.rotation += *dir;
    piece.rotation += kTilt[position - 1];
    *dir = -kTilt[position - 1];
  };
  return w;
}

ObjectPtr stand(const std::string& file, double x) { return engine::makeImage(file, 60, 60, x, 210); }

// The seesaws, always shown, with no check button: the check itself opens the door.
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.pieces = {stand("assets/rooms/room29/blues_seesaw2.png", 100),
                 plank("blue", "assets/rooms/room29/blues_seesaw1.png", 100, 3),  // 75°
                 stand("assets/rooms/room29/green_seesaw2.png", 220),
                 plank("green", "assets/rooms/room29/green_seesaw1.png", 220, 2)};  // 30°
  setup.flag = "level29puzzle1Completed";
  setup.checkButton = std::nullopt;
  setup.shown = true;
  setup.afterCheck = [](bool solved) {
    if (ObjectPtr door = globals().exitPicture.lock(); door && solved) door->visible = true;
  };
  return panel::build(setup);
}

}  // namespace level29art

namespace {

class Level29 final : public Room {
 public:
  Level29() : Room(29) {}

 private:
  ObjectPtr room, door;

  void build() override {
    const auto briefcase = level29art::getBriefcase();
    room = level29art::getMainRoom()[0];
    door = level29art::getDoorOpen();
    globals().exitPicture = door;
    stack({room, door, level29art::getPuzzle().group, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    hideAll = {room, door};
  }

  // The seesaws need nothing from the room; the door is its only handler.
  void listen() override { exitOn(door, std::nullopt, hideAll); }
};

}  // namespace

GAME_ROOM(29, Level29);

}  // namespace game
