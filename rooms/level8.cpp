// Level 8: a board with writing hangs at the top of the room. A touch on the table in the middle
// of the room opens a close-up of the table top with a map on it and a red button below. Each
// touch on the map turns it a quarter turn clockwise; the red button closes the close-up and
// opens the door if the map is then upside down, and otherwise returns to the room.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level8art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room8,9,13/room_8_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room8,9,13/room_8_b.jpg"); }

// 100x60, hanging with its bottom edge at y 70.
ObjectPtr getBoard() { return engine::makeImage("assets/rooms/room8,9,13/board_text1.png", 100, 60, 160, 40); }

// The same board drawn once more on the room's wall, under the open door and the close-up. The
// close-up hides board 1, and the Back key from the close-up brings the room back without it;
// this one stays, so the clue is never gone from the wall. It takes no touches.
ObjectPtr getBoardOnWall() { return engine::makeImage("assets/rooms/room8,9,13/board_on_wall.png", 100, 60, 160, 40); }

// The table top, as large as a view.
ObjectPtr getTable() { return makeView("assets/rooms/room8,9,13/1200_texture.png"); }

// The map, turning about its centre, and the red button below it.
std::vector<ObjectPtr> getMap() {
  auto map = engine::makeImage("assets/rooms/room8,9,13/map.jpg", 300, 200, 160, 150);
  map->visible = false;
  auto button = panel::redButton(160, 320);
  button->visible = false;
  return {map, button};
}

}  // namespace level8art

namespace {

class Level8 final : public Room {
 public:
  Level8() : Room(8) {}

 private:
  ObjectPtr room, boardOnWall, door, board, table, map, button;
  int turns = 0;  // quarter turns of the map, kept for the visit

  void build() override {
    turns = 0;
    const auto briefcase = level8art::getBriefcase();
    room = level8art::getMainRoom()[0];
    door = level8art::getDoorOpen();
    board = level8art::getBoard();
    boardOnWall = level8art::getBoardOnWall();
    table = level8art::getTable();
    const auto close = level8art::getMap();
    map = close[0];
    button = close[1];
    // The board hangs over the closed room and the open door alike; its copy on the wall lies
    // under everything but the room.
    stack({room, boardOnWall, door, board, table, map, button, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = room;
    hideAll = {room, table, map, door, button};
  }

  void listen() override {
    spots(room, {{{100, 250, 200, 275}, [this] {
                    sound();
                    hide({room, board});
                    show({table, map, button});
                  }}});
    onEnded(map, [this](double, double) {
      sound();
      ++turns;
      map->rotation = 90.0 * turns;
    });
    onEnded(button, [this](double, double) {
      sound();
      hide({map, button, table});
      show({board});
      show({turns % 4 == 2 ? door : room});  // upside down opens the door
    });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(8, Level8);

}  // namespace game
