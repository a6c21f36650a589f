// Level 9: the room of level 8 again, now with another board and a cloth over the table. A touch
// on the wall opens a panel of seven letter wheels; set to AUSTRIA and closed with the red button,
// it opens the door. While the panel is open the wall does not listen; it listens again only after
// a failed check.
#include "framework/room.h"

namespace game {

namespace level9art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }

// The room and the board that hangs at its top, 100x60 with its bottom edge at y 70.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room8,9,13/room_8_a.jpg", true),
          engine::makeImage("assets/rooms/room8,9,13/board_text2.png", 100, 60, 160, 40)};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room8,9,13/room_8_b.jpg"); }

// The letter box on the right wall, as it is and with AUSTRIA set: the view is shared with rooms
// that have no letter panel, so this room lays its box over it. Neither takes touches; the wall
// beneath opens the panel.
std::vector<ObjectPtr> getLetterBox() {
  auto box = engine::makeImage("assets/rooms/room8,9,13/letter_box.png", 68, 50, 268, 141);
  auto solved = engine::makeImage("assets/rooms/room8,9,13/letter_box_solved.png", 68, 50, 268, 141);
  solved->visible = false;
  return {box, solved};
}

// A cloth over the table, so that its drawer, which opens in the other rooms of this view, is
// hidden here: the table only stands in this room. It lies over the open door too and takes no
// touches.
ObjectPtr getTableCloth() { return engine::makeImage("assets/rooms/room8,9,13/table_cloth.png", 162, 36, 175, 230); }

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(360, 190);
  // The wall box's own face over the pad: its brass bezel, a wheel window behind each letter and
  // the ring the red button sits in, so the close-up is plainly that box. It takes no touches.
  const ObjectPtr plate = engine::makeImage("assets/rooms/room8,9,13/letter_plate.png", 312, 162, 170, 225);
  setup.pieces.push_back(plate);
  const int targets[7] = {2, 22, 20, 21, 19, 10, 2};  // AUSTRIA
  for (int i = 0; i < 7; ++i) {
    setup.pieces.push_back(panel::textWheel("text" + std::to_string(i + 1), 50 + 40 * i, 210,
                                           panel::letters(), targets[i]));
  }
  setup.flag = "level09puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level9art

namespace {

class Level9 final : public Room {
 public:
  Level9() : Room(9) {}

 private:
  ObjectPtr room, board, door, cloth, box, boxSolved;
  panel::Panel letters;

  void build() override {
    const auto briefcase = level9art::getBriefcase();
    const auto views = level9art::getMainRoom();
    room = views[0];
    board = views[1];
    door = level9art::getDoorOpen();
    const auto boxes = level9art::getLetterBox();
    box = boxes[0];
    boxSolved = boxes[1];
    cloth = level9art::getTableCloth();
    letters = level9art::getPuzzle();
    stack({room, door, cloth, board, box, boxSolved, letters.group, letters.checkButton, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    hideAll = {room, board, door};
  }

  void listen() override {
    listenToWall();
    // A failed check also sets the wall listening again.
    checkButton(
        letters, CheckForm::Standard, [this] { hide({room, box}); show({door, board, boxSolved}); },
        [this] { listenToWall(); });
    exitOn(door, Hotspot{80, 250, 70, 270}, {door});
  }

  void listenToWall() {
    spots(room, {{{50, 300, 50, 250}, [this] {
                    sound();
                    openPanel(letters);
                    detach(room);  // deaf while the panel is open
                  }}});
  }
};

}  // namespace

GAME_ROOM(9, Level9);

}  // namespace game
