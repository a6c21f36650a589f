// Level 15: four household things drop into the hall, a bowl of fruit, a box of pills, a mobile
// phone and a bottle of water. What one eats and drinks goes into the picnic basket on the left,
// the rest into the handbag on the right; all four sorted right open the door. When all four are
// gone and one went into the wrong place, the room starts over.
#include "framework/drag_tray.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level15art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room15/room_15_b.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room15/room_15_c.jpg"); }

std::vector<ObjectPtr> getDraggableObj(engine::Engine& engine, const Bins& bins) {
  return game::getDraggableObj(engine,
                               {{{"assets/rooms/room15/fruits.png", "Left"},
                                 {"assets/rooms/room15/medicne.png", "Right"},
                                 {"assets/rooms/room15/mobilephone.png", "Right"},
                                 {"assets/rooms/room15/waterbottle.png", "Left"}}},
                               bins, "level15");
}

}  // namespace level15art

namespace {

class Level15 final : public Room {
 public:
  Level15() : Room(15) {}

 private:
  ObjectPtr room, opened;

  void build() override {
    const auto briefcase = level15art::getBriefcase();
    room = level15art::getMainRoom()[0];
    opened = level15art::getDoorOpen();
    globals().exitPicture = opened;
    // The picnic basket on the left, the handbag on the right.
    const auto tray = level15art::getDraggableObj(eng(), bins(50, 150, 275, 357, 152, 250, 253, 350));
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

GAME_ROOM(15, Level15);

}  // namespace game
