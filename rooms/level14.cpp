// Level 14: four toys drop into the playroom, a ball, a doll, a teddy bear and a masked hero
// figure. The cuddly ones go to bed in the cradle on the left, the ball and the hero into the toy
// box on the right; all four sorted right open the door. When all four are gone and one went
// into the wrong place, the room starts over.
#include "framework/drag_tray.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level14art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room14/room_14_b.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room14/room_14_c.jpg"); }

std::vector<ObjectPtr> getDraggableObj(engine::Engine& engine, const Bins& bins) {
  return game::getDraggableObj(engine,
                               {{{"assets/rooms/room14/ball.png", "Right"},
                                 {"assets/rooms/room14/doll.png", "Left"},
                                 {"assets/rooms/room14/pooh.png", "Left"},
                                 {"assets/rooms/room14/spiderman.png", "Right"}}},
                               bins, "level14");
}

}  // namespace level14art

namespace {

class Level14 final : public Room {
 public:
  Level14() : Room(14) {}

 private:
  ObjectPtr room, opened;

  void build() override {
    const auto briefcase = level14art::getBriefcase();
    room = level14art::getMainRoom()[0];
    opened = level14art::getDoorOpen();
    globals().exitPicture = opened;
    // The cradle on the left, the toy box on the right.
    const auto tray = level14art::getDraggableObj(eng(), bins(125, 225, 275, 357, 226, 320, 250, 340));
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

GAME_ROOM(14, Level14);

}  // namespace game
