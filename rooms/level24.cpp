// Level 24: three darts lie about the room; touching any of them picks up all three. With a dart
// in hand, a touch on the dartboard at the upper left throws them, and the board then shows where
// they struck. The score box on the right wall, open from every view, takes that score in two
// digits (0 and 9) and opens the door. The board can be looked at closely at every stage.
#include <algorithm>

#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level24art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("dart1", "assets/rooms/room24/blue_dart.png", 40, 30),
          makeItem("dart2", "assets/rooms/room24/green_dart.png", 40, 80),
          makeItem("dart3", "assets/rooms/room24/red_dart.png", 40, 130)};
}

std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room24/room_24_a.jpg", true), makeView("assets/rooms/room24/room_24_d.jpg"),
          makeView("assets/rooms/room24/room_24_e.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room24/room_24_f.jpg"); }

// The board close, before and after the throw; both have their bottom edge at y 345.
std::vector<ObjectPtr> getBoardZoom() {
  auto board = engine::makeImage("assets/rooms/room24/dartboard.png", 320, 320, 160, 345 - 160);
  auto struck = engine::makeImage("assets/rooms/room24/dartboard_zoomedin.png", 348, 320, 160, 345 - 160);
  board->visible = false;
  struck->visible = false;
  return {board, struck};
}

panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  setup.pieces = {panel::textWheel("text1", 140, 190, panel::digits(), 2),    // 0
                 panel::textWheel("text2", 180, 190, panel::digits(), 11)};  // 9
  setup.flag = "level24puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level24art

namespace {

class Level24 final : public Room {
 public:
  Level24() : Room(24) {}

 private:
  ObjectPtr a, d, e, door, board, struck;
  // Laid over the main view and left out of the hide-all list, so that the Back key draws the
  // darts where they are: gone from the table, rug and shelf once picked up, in the board once
  // thrown.
  ObjectPtr dartsTaken, dartsStruck;
  std::vector<ObjectPtr> darts;
  panel::Panel score;

  void build() override {
    const auto bar = level24art::getBriefcase();
    darts = {bar[1], bar[2], bar[3]};
    const auto views = level24art::getMainRoom();
    a = views[0];
    d = views[1];
    e = views[2];
    door = level24art::getDoorOpen();
    const auto zooms = level24art::getBoardZoom();
    board = zooms[0];
    struck = zooms[1];
    score = level24art::getPuzzle();
    dartsTaken = engine::makeImage("assets/rooms/room24/darts_taken.png", 294, 102, 159, 277);
    dartsStruck = engine::makeImage("assets/rooms/room24/darts_struck.png", 30, 58, 61, 111);
    dartsTaken->visible = false;
    dartsStruck->visible = false;
    stack({a, dartsTaken, dartsStruck, d, e, score.group, score.checkButton, board, struck, door, homeKey(),
           inventoryGroup(bar), utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, d, e, score.group, score.checkButton, board, struck, door};
  }

  bool dartInHand() const {
    return std::any_of(darts.begin(), darts.end(), [](const ObjectPtr& dart) { return selected(dart); });
  }

  void listen() override {
    items({{darts[0], nullptr}, {darts[1], nullptr}, {darts[2], nullptr}});
    const Hotspot boardSpot{0, 90, 60, 170};
    const Hotspot scoreBox{230, 300, 110, 170};
    const auto lookAtBoard = [this] { sound(); show({board}); };
    const auto openScore = [this] { sound(); openPanel(score); };
    const auto pickUp = [this] {
      sound();
      hide({a});
      show({d});
      show({darts[0], darts[1], darts[2]});
      show({dartsTaken});
      hide({dartsStruck});  // picked up again after the Back key: in hand, out of the board
    };
    // Over the main view after the throw, the board close shows the darts in it.
    const auto lookAtBoardFromA = [this] {
      sound();
      show({board});
      if (dartsStruck->visible) show({struck});
    };
    spots(a, {{boardSpot, lookAtBoardFromA},
              {scoreBox, openScore},
              {{10, 75, 220, 260}, pickUp},
              {{175, 250, 290, 330}, pickUp},
              {{250, 310, 210, 250}, pickUp}});
    // The board's rectangle reaches a little lower when throwing than when looking.
    const auto throwDarts = [this] { sound(); hide(darts); hide({d}); show({e, dartsStruck}); };
    spots(d, {{{0, 90, 60, 210}, throwDarts, [this] { return dartInHand(); }},
              {boardSpot, lookAtBoard},
              {scoreBox, openScore}});
    spots(e, {{scoreBox, openScore}, {boardSpot, [this] { sound(); show({struck}); }}});
    // A touch anywhere on a close-up puts it away, silently, and goes on to the view beneath.
    for (const ObjectPtr& zoom : {board, struck}) {
      onEnded(zoom, [this](double, double) { hide({board, struck}); });
    }
    checkButton(score, CheckForm::Quiet, [this] { hide({a}); show({door}); });
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(24, Level24);

}  // namespace game
