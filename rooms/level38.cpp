// Level 38: a flag on the wall flies two stars standing upright. The star box beside the door
// opens a panel of two stars that turn a quarter turn clockwise per tap; the left one has been
// knocked onto its side. With both upright the red button opens the door; before that it only
// closes the panel, without a sound.
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level38art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room38/room_38_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room38/room_38_b.jpg"); }

ObjectPtr star(double x, double rotation) {
  auto piece = engine::makeImage("assets/rooms/room38/star.png", 100, 100, x, 200);
  piece->rotation = rotation;
  return piece;
}

// The left star starts a quarter turn round, so three taps stand it upright; the right one is
// upright already.
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::turningWheel("star1", star(110, 90), 90, 4), panel::turningWheel("star2", star(230, 0), 90, 1)};
  setup.flag = "level38puzzle1Completed";
  setup.checkButton = engine::Point{165, 265};
  return panel::build(setup);
}

}  // namespace level38art

namespace {

class Level38 final : public Room {
 public:
  Level38() : Room(38) {}

 private:
  ObjectPtr room, door;
  panel::Panel stars;

  void build() override {
    const auto briefcase = level38art::getBriefcase();
    room = level38art::getMainRoom()[0];
    door = level38art::getDoorOpen();
    globals().exitPicture = door;
    stars = level38art::getPuzzle();
    stack({room, door, stars.group, stars.checkButton, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    // The room stays shown under the panel, so the Back key leads to the menu until the door opens.
    hideAll = {room, door};
  }

  void listen() override {
    // The star box; its lower edge lies under the right star of the open panel.
    spots(room, {{{240, 300, 100, 170}, [this] { sound(); openPanel(stars); }}});
    checkButton(stars, CheckForm::Quiet, [this] { hide({room}); show({door}); });
    exitOn(door, std::nullopt, {room, door});
  }
};

}  // namespace

GAME_ROOM(38, Level38);

}  // namespace game
