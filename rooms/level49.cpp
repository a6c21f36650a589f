// Level 49: four animals drop into the room from above, a goat, a penguin, a tiger and a whale.
// The ones that feed their young on milk go into the pen on the left, under the milk bottle; the
// bird goes into the nest on the right, under the feather. All four sorted right open the door;
// when all four are gone and one went into the wrong place, the room starts over.
#include "framework/drag_tray.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level49art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room49/room_49_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room49/room_49_b.jpg"); }

std::vector<ObjectPtr> getDraggableObj(engine::Engine& engine, const Bins& bins) {
  return game::getDraggableObj(engine,
                               {{{"assets/rooms/room49/goat.png", "Left"},
                                 {"assets/rooms/room49/penguin.png", "Right"},
                                 {"assets/rooms/room49/tiger.png", "Left"},
                                 {"assets/rooms/room49/whale.png", "Left"}}},
                               bins, "level49");
}

}  // namespace level49art

namespace {

class Level49 final : public Room {
 public:
  Level49() : Room(49) {}

 private:
  ObjectPtr room, opened;

  void build() override {
    const auto briefcase = level49art::getBriefcase();
    room = level49art::getMainRoom()[0];
    opened = level49art::getDoorOpen();
    globals().exitPicture = opened;
    // The pen on the left, the nest on the right.
    const auto tray = level49art::getDraggableObj(eng(), bins(0, 100, 200, 350, 200, 300, 200, 350));
    stack({room, homeKey(), inventoryGroup(briefcase)});
    stack(tray);
    // The open door covers everything, the level label too.
    stack({opened});
    mainView = room;
    hideAll = {room, opened};
  }

  // The room itself does not listen: the tray drags its own objects.
  void listen() override { exitOn(opened, std::nullopt, hideAll); }
};

}  // namespace

GAME_ROOM(49, Level49);

}  // namespace game
