// Level 48: a night room with a telescope. The poster shows the moon passing in front of the sun,
// the sun, the moon and the earth in a line; the letter box on the wall opens a word of seven
// letters, "In Line", with C, I and E fixed among four letter wheels. Set to ECLIPSE, the red
// button opens the door (and stays silent until then); a touch anywhere on it leads on.
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level48art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room48/room_48_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room48/room_48_b.jpg"); }

// The word reads, left to right, "text2" C "text3" I "text5" "text7" E.
panel::Panel getPuzzle() {
  panel::Setup setup;
  setup.backdrop = panel::pad(360, 190);
  setup.pieces = {panel::caption("C", 85, 220),
                 panel::textWheel("text2", 45, 220, panel::letters(), 6),   // E
                 panel::textWheel("text3", 125, 220, panel::letters(), 13),  // L
                 panel::caption("I", 165, 220),
                 panel::textWheel("text5", 205, 220, panel::letters(), 17),  // P
                 panel::caption("E", 285, 220),
                 panel::textWheel("text7", 245, 220, panel::letters(), 20),  // S
                 panel::caption("In Line", 160, 175, 30)};
  setup.flag = "level48puzzle1Completed";
  setup.checkButton = engine::Point{160, 270};
  return panel::build(setup);
}

}  // namespace level48art

namespace {

class Level48 final : public Room {
 public:
  Level48() : Room(48) {}

 private:
  ObjectPtr room, door;
  panel::Panel word;

  void build() override {
    const auto briefcase = level48art::getBriefcase();
    room = level48art::getMainRoom()[0];
    door = level48art::getDoorOpen();
    globals().exitPicture = door;
    word = level48art::getPuzzle();
    stack({room, door, word.group, word.checkButton, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    hideAll = {room, door};
  }

  void listen() override {
    // The panel's pad covers the letter box's lower part: a touch there, panel open, plays the
    // touch sound again.
    spots(room, {{{240, 300, 100, 170}, [this] { sound(); openPanel(word); }}});
    checkButton(word, CheckForm::Quiet, [this] { hide({room}); show({door}); });
    exitOn(door, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(48, Level48);

}  // namespace game
