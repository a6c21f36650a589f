// Level 7: four things drop into the room from above, a banana, a cola tin, a mango and a
// newspaper. Dragged into the bins, the fruits to the green bin on the left and the others to
// the blue one on the right, they open the door; when all four are gone and one went into the
// wrong bin, the room starts over.
#include "framework/drag_tray.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level7art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room7/room_7_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room7/room_7_b.jpg"); }

std::vector<ObjectPtr> getDraggableObj(engine::Engine& engine, const Bins& bins) {
  return game::getDraggableObj(engine,
                               {{{"assets/rooms/room7/banana.png", "Left"},
                                 {"assets/rooms/room7/cola_tin.png", "Right"},
                                 {"assets/rooms/room7/mango.png", "Left"},
                                 {"assets/rooms/room7/Newspaper.png", "Right"}}},
                               bins, "level7");
}

}  // namespace level7art

namespace {

class Level7 final : public Room {
 public:
  Level7() : Room(7) {}

 private:
  ObjectPtr room, opened;

  void build() override {
    const auto briefcase = level7art::getBriefcase();
    room = level7art::getMainRoom()[0];
    opened = level7art::getDoorOpen();
    globals().exitPicture = opened;
    const auto tray = level7art::getDraggableObj(eng(), bins(0, 100, 200, 300, 250, 320, 200, 300));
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

GAME_ROOM(7, Level7);

}  // namespace game
