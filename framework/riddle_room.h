// The riddle room: a riddle written in white on both sides of the wall names a word, which the
// player spells on a wall screen of letter wheels. The room is one flow with three pictures:
//
//   1. main view a, a touch on the switch at the top left (x 40-80, y 25-75): touch sound; view a
//      gives way to view b, where the screen has come down a little from its ceiling case;
//   2. view b, a touch on the screen (x 100-220, y 0-75): touch sound; the letter panel and its
//      check button open: the screen comes right down on its rods to the wheels (the panel lays
//      the ceiling case with its rods let out over the top of view b, and a letter's place under
//      each wheel);
//   3. the check button (standard form): touch sound, the panel closes; when the wheels spell the
//      word, the open door (exit view c) replaces views a and b;
//   4. the open door, a touch inside (x 80-250, y 70-270): the next room.
//
// The riddle lies above the views and is never hidden, not even by the Back key, whose hide-all
// list is views a, b and c, the panel and its check button. What a room gives is data: its riddle
// lines and their looks, its wheels (list, places, targets, any second answer) and, where it
// departs, the pictures and rectangles. A room file is its data and one line:
//
//   namespace level21art {
//   riddle::Setup room() {
//     riddle::Setup s;
//     s.riddle = {{"Country", 40, 110}, {"with", 40, 150}, {"largest", 280, 110},
//                 {"Population", 282, 150, -39}};  // turned 39 degrees counter-clockwise
//     s.list = panel::shortLetters();
//     s.wheels = {{70, 4}, {120, 9}, {170, 10}, {220, 15}, {270, 2}};  // CHINA
//     return s;
//   }
//   }  // namespace level21art
//   class Level21 final : public riddle::RiddleRoom {
//    public:
//     Level21() : RiddleRoom(21, level21art::room()) {}
//   };
//   GAME_ROOM(21, Level21);
//
// Level 25 is the same with its six lines, panel::letters() and six wheels (a second spelling
// that should also open the door goes into `alsoSolvedBy`). A room may add a chalk drawing to the
// board beside its riddle (`chalk`), which stays on the wall like the riddle. A room that adds a step of its own
// overrides build() or listen() and calls the riddle room's first.
#pragma once

#include <string>
#include <vector>

#include "framework/panel.h"
#include "framework/room.h"

namespace game::riddle {

// The folder the riddle rooms share: their three room pictures and the wall screen.
inline constexpr const char* kFolder = "assets/rooms/room19,21,22,24,25/";

// One line of the riddle, centred at (x, y).
struct Line {
  std::string text;
  double x = 0, y = 0;
  double rotation = 0;  // degrees, clockwise on screen; negative turns it counter-clockwise
  double size = 15;
  engine::Color colour = {1, 1, 1, 1};
  engine::BlendMode blend = engine::BlendMode::Add;
};

// One letter wheel of the screen: its x (the row's y is the panel's) and its target position.
struct Wheel {
  double x = 0;
  int target = 1;
};

// A chalk drawing on the board beside the riddle, centred at (x, y): like the riddle it lies over
// every view and is never hidden, and it takes no touches.
struct Chalk {
  std::string file;  // none when empty
  double width = 0, height = 0;
  double x = 0, y = 0;
};

struct Setup {
  std::vector<Line> riddle;
  Chalk chalk;

  // The letter panel on the wall screen.
  std::vector<std::string> list = panel::shortLetters();
  std::vector<Wheel> wheels;  // named "text1", "text2" ... from the left
  double wheelY = 200;
  double wheelSize = 35;
  engine::Color wheelColour = {1, 1, 1, 1};
  std::vector<std::vector<int>> alsoSolvedBy = {};
  panel::Backdrop backdrop = panel::screen();
  engine::Point checkButton = {165, 250};

  // The pictures: the room with its switch, the room with the screen down, the open door.
  std::string mainView = std::string(kFolder) + "room_19_a.jpg";
  std::string screenView = std::string(kFolder) + "room_19_b.jpg";
  std::string door = std::string(kFolder) + "room_19_c.jpg";

  // The rectangles.
  Hotspot switchSpot = {40, 80, 25, 75};   // on view a: brings the screen down (view b)
  Hotspot screenSpot = {100, 220, 0, 75};  // on view b: opens the letter panel
  Hotspot exit = {80, 250, 70, 270};       // on the open door
};

// The art of a riddle room, built from its data.
// Main view a (shown) and view b (hidden).
std::vector<engine::ObjectPtr> getMainRoom(const Setup& setup);
// The open door, hidden.
engine::ObjectPtr getDoorOpen(const Setup& setup);
// The riddle: one group of texts, shown.
engine::GroupPtr getHint(const Setup& setup);
// The chalk drawing beside the riddle, shown; null where the room has none.
engine::ObjectPtr getChalk(const Setup& setup);
// The letter panel and its check button, hidden; the wheels write `flag`.
panel::Panel getPuzzle(const Setup& setup, const std::string& flag);

class RiddleRoom : public Room {
 public:
  RiddleRoom(int level, Setup setup) : Room(level), setup_(std::move(setup)) {}

 protected:
  // Views a, b, the open door, any chalk drawing, the riddle, the panel and its button, the home
  // key and the bar, bottom first.
  void build() override;
  void listen() override;

  const Setup& setup() const { return setup_; }

  engine::ObjectPtr a, b, door;
  engine::ObjectPtr chalk;  // null where the room has none
  engine::GroupPtr hint;
  panel::Panel letters;

 private:
  Setup setup_;
};

}  // namespace game::riddle
