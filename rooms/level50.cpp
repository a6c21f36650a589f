// Level 50, the last room: a paper lies on the little table before the door. Picked up, it shows
// five things drawn in ink while it is selected: a clover, a snowman, a strawberry, a carrot and
// a bottle of milk. The colour box on the wall, from either view, opens five colour squares; set
// green, white, red, orange and white, the red button opens the door. The door leads back to the
// main menu, asking to rate the game unless it has been rated.
#include "frontend/rating.h"
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/settings.h"

namespace game {

namespace level50art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("paper", "assets/rooms/room50/paper.png", 40, 30)};
}

// The paper on the table; the table bare. The room has no picture ending in b.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room50/room_50_a.jpg", true), makeView("assets/rooms/room50/room_50_c.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room50/room_50_d.jpg"); }

// The paper's clue, large over the room: 300x320 with its bottom edge at y 360.
ObjectPtr getPaper() {
  auto clue = engine::makeImage("assets/rooms/room50/paper.png", 300, 320, 160, 360 - 160);
  clue->visible = false;
  return clue;
}

panel::Panel getPuzzle() {
  const std::vector<engine::Color> colours = {
      {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0.5, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}};
  // black, red, orange, yellow, white, green
  panel::Setup setup;
  setup.backdrop = panel::pad(380, 225, 165, 220);
  const int targets[5] = {6, 5, 2, 3, 5};  // green, white, red, orange, white
  for (int i = 0; i < 5; ++i) {
    setup.pieces.push_back(
        panel::colourWheel("colorRect" + std::to_string(i + 1), 55 + 55 * i, 180, colours, targets[i]));
  }
  setup.flag = "level50puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level50art

namespace {

class Level50 final : public Room {
 public:
  Level50() : Room(50) {}

 private:
  ObjectPtr a, c, door, paper, clue;
  panel::Panel squares;

  void build() override {
    const auto briefcase = level50art::getBriefcase();
    paper = briefcase[1];
    const auto views = level50art::getMainRoom();
    a = views[0];
    c = views[1];
    door = level50art::getDoorOpen();
    clue = level50art::getPaper();
    squares = level50art::getPuzzle();
    stack({a, c, door, clue, squares.group, squares.checkButton, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = a;
    hideAll = {a, c, door, clue, squares.group, squares.checkButton};
  }

  void listen() override {
    items({{paper, clue}});
    // The panel's pad covers the paper on the table and the colour box: with the panel open, a
    // touch there still acts on the view beneath.
    const Hotspot colourBox{240, 310, 100, 170};
    const auto open = [this] { sound(); openPanel(squares); };
    spots(a, {{{130, 220, 200, 280}, [this] { sound(); show({paper}); hide({a}); show({c}); }},
              {colourBox, open}});
    spots(c, {{colourBox, open}});
    checkButton(squares, CheckForm::Standard, [this] { hide({a, c}); show({door}); });
    // There is no room after this one: the door leads to the menu.
    spots(door, {{{80, 250, 70, 270}, [this] { sound(); leaveForTheMenu(); }}});
  }

  // Straight to the menu once the game has been rated; otherwise the menu comes at once with
  // the rating alert over it. The answer comes after this room has gone, so it touches only the
  // settings and the rating pop-up.
  void leaveForTheMenu() {
    engine::Engine& e = eng();
    if (gamesettings().ratedUsOnAppStore() != "Yes") {
      e.showAlert("Rate our game", "Rate our game 5-stars if you want us to launch the next 50 levels! Thanks",
                  {"Sure", "No"}, [&e](std::optional<int> button) {
                    GameSettings& settings = gamesettings();
                    if (button == 1) {
                      openRatingPopup(e);
                      settings.setRatedUsOnAppStore("Yes");
                    } else if (button == 2) {
                      settings.setRatedUsCount(0);
                    } else {
                      return;  // closed without an answer
                    }
                    settings.save(e);
                  });
    }
    e.gotoScene("menu");
  }
};

}  // namespace

GAME_ROOM(50, Level50);

}  // namespace game
