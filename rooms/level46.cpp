// Level 46: the clock over the door has no hands on its face. Each tap on the face moves the
// red minute hand on five minutes, and the hour hand follows one hour each time the minute hand
// comes round to twelve. With the clock at 3:25, the time on the sign
// hung on the door, a touch on the door or on the button beside it opens the door.
#include <cmath>
#include <memory>

#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level46art {

std::vector<ObjectPtr> getBriefcase() { return {makeBriefcase()}; }
std::vector<ObjectPtr> getMainRoom() { return {makeView("assets/rooms/room46/room_46_a.jpg", true)}; }
ObjectPtr getDoorOpen() { return makeView("assets/rooms/room46/room_46_b.jpg"); }

// The centre of the clock's face, about which both hands turn.
constexpr engine::Point kCentre{161, 20};
// Taps this far inside the face turn the hands; a tap on the tap area's rim turns nothing.
constexpr Hotspot kFace{100, 220, -10, 70};

// A hand: a line 3 wide from the centre straight up, turning about the centre (its pivot, from
// the line's own middle). Its position p points at p - 1 o'clock; 1 is twelve. The hands are the
// pieces the check reads, but they take no taps: the tap area moves them.
panel::Wheel hand(const std::string& name, double length, engine::Color colour, int target) {
  panel::Wheel w;
  w.object = engine::makeLine(kCentre.x, kCentre.y, kCentre.x, kCentre.y - length, 3);
  w.object->stroke = colour;
  w.object->pivot = engine::Point{0, length / 2};
  w.object->fields.name = name;
  w.positions = 12;
  w.target = target;
  return w;
}

// One hour mark on: 30° clockwise, and the next position, twelve after eleven.
void turn(engine::DisplayObject& hand) {
  hand.rotation = std::fmod(hand.rotation + 30, 360);
  const int position = hand.fields.listPos.value_or(1) + 1;
  hand.fields.listPos = position > 12 ? 1 : position;
}

// The clock, always shown: the tap area (practically invisible, but it takes taps) under the
// minute hand and the hour hand. The tap area is the piece the player taps; the panel checks
// the hands after every tap on it, on the face or on its rim.
panel::Panel getPuzzle() {
  auto area = engine::makeRect(kCentre.x, 25, 125, 60);
  area->alpha = 0.01;
  panel::Wheel minute = hand("minuteHand", 22, {1, 0, 0, 1}, 6);  // on the five: 25 minutes
  panel::Wheel hour = hand("hourHand", 15, {0, 0, 0, 1}, 4);      // on the three
  auto onFace = std::make_shared<bool>(false);
  auto taps = std::make_shared<int>(0);
  panel::Wheel face;
  face.object = area;
  face.look = [onFace, taps, minute = minute.object, hour = hour.object](engine::DisplayObject&, int) {
    if (!*onFace) return;
    turn(*minute);
    // As on a clock, the hour hand moves when the minute hand comes round to twelve: on the
    // 12th tap and every 12th after, so 144 taps bring both hands back to twelve.
    if (++*taps == 12) {
      *taps = 0;
      turn(*hour);
    }
  };

  panel::Setup setup;
  setup.pieces = {face, minute, hour};
  setup.flag = "level46puzzle1Completed";
  setup.checkButton = std::nullopt;
  setup.shown = true;
  panel::Panel clock = panel::build(setup);
  minute.object->onTap = nullptr;
  hour.object->onTap = nullptr;
  area->onTap = [onFace, step = area->onTap](const engine::TapEvent& tap) {
    *onFace = kFace.contains(tap.x, tap.y);
    return step(tap);
  };
  return clock;
}

}  // namespace level46art

namespace {

class Level46 final : public Room {
 public:
  Level46() : Room(46) {}

 private:
  ObjectPtr room, door;
  ObjectPtr trim;  // the trim along the top of the wall, laid over the clock's hands
  panel::Panel clock;

  void build() override {
    const auto briefcase = level46art::getBriefcase();
    room = level46art::getMainRoom()[0];
    door = level46art::getDoorOpen();
    globals().exitPicture = door;
    clock = level46art::getPuzzle();
    // Both views draw the trim over the clock's case; this copy of it hides a hand pointing up
    // the same way. It takes no touches, and it is drawn alike over both views and over the
    // main view with the clock hidden, so it is never hidden.
    trim = engine::makeImage("assets/rooms/room46/ceiling_trim.png", 384, 48, 160, -18);
    // The clock hangs above the open door too.
    stack({room, door, clock.group, trim, homeKey(), inventoryGroup(briefcase)});
    mainView = room;
    hideAll = {room, door, clock.group};
  }

  void listen() override {
    // The clock's face reaches down into the door's rectangle: a tap on its lower edge both
    // moves the hands and touches the door.
    const auto open = [this] { sound(); show({door}); hide({room}); };
    const auto onTime = [this] { return solved(clock); };
    spots(room, {{{70, 250, 50, 275}, open, onTime}, {{270, 320, 100, 200}, open, onTime}});
    exitOn(door, std::nullopt, hideAll);
  }
};

}  // namespace

GAME_ROOM(46, Level46);

}  // namespace game
