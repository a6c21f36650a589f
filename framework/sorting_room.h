// The sorting room: one view, four objects that drop in from above and the two bins of the drag
// tray (framework/drag_tray.h) drawn in the view; the open door lies over everything, the level
// label too, and a touch anywhere on it leads on. The room itself has no hotspots: the tray drags
// its own objects, opens the door when all four are sorted right and starts the room again when
// one went into the wrong bin. What a room gives is data:
//
//   namespace level14art {
//   sorting::Setup room() {
//     return {"assets/rooms/room14/room_14_b.jpg", "assets/rooms/room14/room_14_c.jpg",
//             {{{"assets/rooms/room14/ball.png", "Right"}, ...}},
//             bins(125, 225, 275, 357, 226, 320, 250, 340)};
//   }
//   }  // namespace level14art
//   class Level14 final : public sorting::SortingRoom {
//    public:
//     Level14() : SortingRoom(14, level14art::room()) {}
//   };
//   GAME_ROOM(14, Level14);
#pragma once

#include <array>
#include <string>

#include "framework/drag_tray.h"
#include "framework/room.h"

namespace game::sorting {

struct Setup {
  std::string view;  // the room, with the two bins drawn at their rectangles
  std::string door;  // the same room with the door open
  std::array<TrayObject, 4> objects;
  Bins bins;
};

class SortingRoom : public Room {
 public:
  SortingRoom(int level, Setup setup) : Room(level), setup_(std::move(setup)) {}

 protected:
  void build() override;
  void listen() override;

 private:
  Setup setup_;
  ObjectPtr view_, door_;
};

}  // namespace game::sorting
