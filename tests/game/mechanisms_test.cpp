// The shared puzzle pieces, in fixture rooms: the keypad, the selection toggle, the wheels and
// check buttons, the drag tray.
#include <gtest/gtest.h>

#include "game_fixture.h"

using namespace game;
using gametest::FixtureRoom;
using gametest::Game;

namespace {

// A closed room whose keypad (code `code`) slides in from (x 240-300, y 100-170); the same
// view turns `turned` on a touch in (x 235-275, y 190-230), under key 4 and key 8.
struct KeypadRoom {
  // Filled by the build step of enter, so they are null until it has run, and a rebuild of the
  // room points them at new objects.
  ObjectPtr view, door;
  GroupPtr keypad;
  bool turned = false;
  void enter(Game& g, const std::string& code) {
    g.enter("fixture", 2, [this, code, &g](FixtureRoom& r) {
      view = makeView("assets/rooms/room1/room_1_closed.jpg", true);
      door = makeView("assets/rooms/room1/room_1_opened.jpg");
      // The keypad is given just the code, and the room wires no success action to it; the door
      // reaches it through this global.
      globals().exitPicture = door;
      keypad = utility::getNumPad(*g.engine, code);
      r.stack({view, door, keypad});
    }, [this](FixtureRoom& r) {
      // The touch that brings the keypad in has no sound call of its own here, unlike the panel
      // room's below: the sound comes with slideIn.
      r.spots(view, {{{240, 300, 100, 170}, [&r, this] { r.slideIn(keypad); }},
                     {{235, 275, 190, 230}, [this] { turned = true; }}});
    });
  }
  // Key centres.
  static engine::Point key(const std::string& k) {
    // Content coordinates that hold once the keypad has come to rest at x 0. A name that is not in
    // the table makes at() throw, which fails the test.
    const std::map<std::string, engine::Point> at = {
        {"1", {76, 187}}, {"2", {132, 187}}, {"3", {190, 187}}, {"4", {246, 187}}, {"5", {76, 244}},
        {"6", {132, 244}}, {"7", {190, 244}}, {"8", {246, 244}}, {"9", {132, 301}}, {"0", {190, 301}},
        {"clear", {110, 355}}, {"enter", {212, 355}}};
    return at.at(k);
  }
  // Relies on the order in which the keypad adds its children: the readout must stay the second
  // one.
  engine::DisplayObject& readout() const { return *keypad->children()[1]; }
};

}  // namespace

TEST(Keypad, EnterComparesTheTypedTextExactly) {
  struct Case {
    const char* code;
    std::vector<std::string> keys;
    bool opens;
  };
  // The codes are compared as text, not as numbers: "03" does not open 3 and "010" does not open
  // 10, though their values are equal. Enter on an empty readout is a wrong code too.
  const Case cases[] = {
      {"3", {"3"}, true},        {"3", {"3", "3"}, false}, {"3", {"0", "3"}, false},
      {"3", {}, false},          {"10", {"1", "0"}, true}, {"10", {"0", "1", "0"}, false},
      {"3142", {"3", "1", "4", "2"}, true},
  };
  for (const Case& c : cases) {
    Game g;
    KeypadRoom room;
    room.enter(g, c.code);
    g.tap(270, 130);
    // The slide must be over before the keys are tapped, since their coordinates are those of the
    // resting keypad.
    g.engine->advance(400);
    ASSERT_DOUBLE_EQ(room.keypad->x, 0);
    // Off centre on purpose of reach: a key answers over its area, not just at its middle. For key
    // 4 this gives (256, 167), which also lies in the view's hotspot (240-300, 100-170), so the
    // slide is asked for again in the middle of typing 3142; the keypad must still be at x 0
    // afterwards.
    for (const std::string& k : c.keys) g.tap(KeypadRoom::key(k).x + 10, KeypadRoom::key(k).y - 20);
    const auto enter = KeypadRoom::key("enter");
    g.tap(enter.x, enter.y);
    EXPECT_EQ(room.door->visible, c.opens) << c.code;
    EXPECT_EQ(room.keypad->visible, !c.opens) << c.code;
    std::string typed;
    for (const std::string& k : c.keys) typed += k;
    // A right code hides the keypad but does not empty it, so the typed text is still there to
    // read.
    EXPECT_EQ(room.readout().text, c.opens ? typed : "") << "a wrong code empties the readout";
    EXPECT_DOUBLE_EQ(room.keypad->x, 0) << "a wrong code leaves the keypad where it is";
  }
}

TEST(Keypad, ClearTakesItOffAtOnceAndItComesBackEmpty) {
  Game g;
  KeypadRoom room;
  room.enter(g, "3");
  EXPECT_GT(room.keypad->x, 320) << "built off screen";
  g.tap(270, 130);
  g.engine->advance(400);
  g.tap(76, 187);
  g.tap(132, 187);
  EXPECT_EQ(room.readout().text, "12");
  // The clock is not advanced between this tap and the checks, so Clear has to move the keypad
  // away in one step; a slide out would still be under way here.
  g.tap(110, 355);
  EXPECT_EQ(room.readout().text, "");
  EXPECT_GT(room.keypad->x, 320);
  g.tap(270, 130);
  g.engine->advance(400);
  EXPECT_DOUBLE_EQ(room.keypad->x, 0);
  EXPECT_EQ(room.readout().text, "");
}

TEST(Keypad, TouchOnAKeyAlsoReachesTheViewBeneath) {
  Game g;
  KeypadRoom room;
  room.enter(g, "3");
  g.tap(270, 130);
  g.engine->advance(400);
  // Drops the sound of the touch that opened the keypad, so that the count below covers the next
  // tap alone.
  g.log.clear();
  g.tap(265, 165);  // the top of key 4, inside the keypad's own rectangle
  EXPECT_EQ(g.touchSounds(), 1) << "the hotspot beneath plays the sound again";
  // At y 220 this is below the first hotspot, which ends at 170, and inside the second, which ends
  // at 230. The tap before typed the 4, this one adds the 8.
  g.tap(260, 220);  // lower right of key 4 / top of key 8: the view turns beneath
  EXPECT_TRUE(room.turned);
  EXPECT_EQ(room.readout().text, "48");
}

TEST(Selection, OneBrightItemAtATimeAndSoundOnlyWhenSelecting) {
  Game g;
  ObjectPtr first, second, clue;
  // Both items use the same picture and differ in name and place. The clue belongs to the second;
  // the first is listed with nullptr, which means selecting it reveals nothing.
  g.enter("fixture", 3, [&](FixtureRoom& r) {
    first = makeItem("antenna", "assets/rooms/room3/antenna.png", 40, 30);
    second = makeItem("key", "assets/rooms/room3/antenna.png", 40, 80);
    clue = engine::makeImage("assets/rooms/room5/itsallfrozen.png", 300, 320, 160, 200);
    clue->visible = false;
    first->visible = second->visible = true;
    r.stack({clue, inventoryGroup({makeBriefcase(), first, second})});
  }, [&](FixtureRoom& r) { r.items({{first, nullptr}, {second, clue}}); });
  g.tap(30, 390);
  EXPECT_TRUE(isSelected(first));
  EXPECT_DOUBLE_EQ(first->exposure, kSelectedExposure);
  g.tap(80, 390);
  EXPECT_FALSE(isSelected(first));
  EXPECT_DOUBLE_EQ(first->exposure, 0);
  EXPECT_TRUE(isSelected(second));
  EXPECT_TRUE(clue->visible);
  // One sound for each of the two selections; dropping the first item's selection along the way
  // adds none.
  EXPECT_EQ(g.touchSounds(), 2);
  g.tap(80, 390);  // deselects, hides its clue, silently
  EXPECT_FALSE(isSelected(second));
  EXPECT_FALSE(clue->visible);
  EXPECT_EQ(g.touchSounds(), 2);
  // Hiding an item (using it) keeps its selection.
  g.tap(30, 390);
  // Selection is held apart from visibility, so code that hides a used item without deselecting it
  // leaves it selected.
  first->visible = false;
  EXPECT_TRUE(isSelected(first));
}

namespace {

// A panel room: wheels built from `setup`, the check button in `form`, success shows the door.
struct PanelRoom {
  // Assigned anew on each build, so wheels reached through it belong to the latest build. The
  // setup is captured by value below because the build step may run again after enter has
  // returned.
  panel::Panel p;
  ObjectPtr view, door;
  void enter(Game& g, panel::Setup setup, CheckForm form) {
    g.enter("fixture", 5, [this, setup](FixtureRoom& r) {
      view = makeView("assets/rooms/room1/room_1_closed.jpg", true);
      door = makeView("assets/rooms/room1/room_1_opened.jpg");
      p = panel::build(setup);
      r.stack({view, door, p.group, p.checkButton});
    }, [this, form](FixtureRoom& r) {
      r.spots(view, {{{240, 300, 100, 170}, [&r, this] { r.sound(); r.openPanel(p); }}});
      r.checkButton(p, form, [this] { door->visible = true; });
    });
  }
  // Positions count from 1, while the index of the wheel counts from 0.
  int pos(int i) const { return *p.wheels[i]->fields.listPos; }
};

panel::Setup oneWheel(panel::Wheel w) {
  panel::Setup s;
  s.backdrop = panel::blackCard(120);
  s.pieces = {std::move(w)};
  s.flag = "level05puzzle1Completed";
  return s;
}

}  // namespace

TEST(Panels, WheelsWrapToTheirFirstEntry) {
  struct Case {
    const char* what;
    panel::Wheel wheel;
    int taps;
  };
  const std::vector<engine::Color> five = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  // The number of taps equals the number of entries, because the tap on the last entry leads back
  // to the first. The knob has no list: 360 / 45 gives its 8 positions.
  Case cases[] = {
      {"letters", panel::textWheel("text1", 160, 210, panel::letters(), 2), 27},
      {"short letters", panel::textWheel("text1", 160, 210, panel::shortLetters(), 2), 15},
      {"digits", panel::textWheel("text1", 160, 210, panel::digits(), 2), 11},
      {"colours", panel::colourWheel("colorRect1", 160, 210, five, 2), 5},
      {"a 45 degree knob", panel::turningWheel("knob1", engine::makeRect(160, 210, 60, 60), 45, 2), 8},
  };
  for (Case& c : cases) {
    Game g;
    PanelRoom room;
    room.enter(g, oneWheel(c.wheel), CheckForm::Standard);
    g.tap(270, 130);
    // One tap short of a full round: for the digits, 10 taps go from position 1 to 11, and the
    // next one wraps to 1.
    for (int i = 0; i < c.taps - 1; ++i) g.tap(160, 210);
    EXPECT_EQ(room.pos(0), c.taps) << c.what;
    g.tap(160, 210);
    EXPECT_EQ(room.pos(0), 1) << c.what;
    const engine::DisplayObject& o = *room.p.wheels[0];
    if (o.type() == engine::ObjectType::Text) {
      EXPECT_EQ(o.text, "*") << c.what;
    } else if (o.type() == engine::ObjectType::RoundRect) {
      EXPECT_EQ(*o.fill, (engine::Color{0, 0, 0, 1})) << "black, not grey";
    } else {
      // The rotation may have added up to 360 instead of going back to 0, so it is compared modulo
      // a full turn.
      EXPECT_DOUBLE_EQ(std::fmod(o.rotation, 360), 0) << c.what;
    }
  }
}

TEST(Panels, FlagIsWrittenOnlyByTapsAndCanBeUnsolved) {
  Game g;
  PanelRoom room;
  panel::Setup setup;
  setup.backdrop = panel::pad(320, 225);
  // The last argument is the target position. A wheel starts at 1, so a target of 1 is met before
  // anything is touched.
  setup.pieces = {panel::textWheel("text1", 100, 210, panel::digits(), 1),  // right while untouched
                 panel::textWheel("text2", 200, 210, panel::digits(), 1)};
  setup.flag = "level24puzzle1Completed";
  room.enter(g, setup, CheckForm::Standard);
  g.tap(270, 130);
  g.tap(160, 270);  // both wheels at their targets, but none tapped yet: not solved
  EXPECT_FALSE(room.door->visible);
  EXPECT_FALSE(room.p.group->visible);
  g.tap(270, 130);
  // Each tap judges all the wheels together: the flag is set here although the second wheel has
  // never been tapped, since it stands at its target.
  for (int i = 0; i < 11; ++i) g.tap(100, 210);  // round and back to position 1
  EXPECT_TRUE(globals().flag("level24puzzle1Completed"));
  g.tap(200, 210);  // one step off: unsolved again
  EXPECT_FALSE(globals().flag("level24puzzle1Completed"));
  g.tap(160, 270);
  EXPECT_FALSE(room.door->visible);
  g.tap(270, 130);
  EXPECT_EQ(room.pos(1), 2) << "closing and opening keeps the wheels";
  // From position 2, nine taps reach 11 and the tenth wraps to 1, the target.
  for (int i = 0; i < 10; ++i) g.tap(200, 210);
  g.tap(160, 270);
  EXPECT_TRUE(room.door->visible);
}

TEST(Panels, StandardAndQuietChecks) {
  for (const auto form : {CheckForm::Standard, CheckForm::Quiet}) {
    Game g;
    PanelRoom room;
    room.enter(g, oneWheel(panel::textWheel("text1", 160, 210, panel::letters(), 3)), form);
    g.tap(270, 130);
    g.log.clear();
    g.tap(160, 270);  // fails
    EXPECT_FALSE(room.p.group->visible);
    EXPECT_FALSE(room.p.checkButton->visible);
    // The two forms differ in the sound of a failed check. Both close the panel on failure, and
    // both play one sound on success.
    EXPECT_EQ(g.touchSounds(), form == CheckForm::Standard ? 1 : 0);
    g.tap(270, 130);
    // The target is 3 and the wheel starts at 1, so two taps solve it. The failed check above did
    // not move it.
    g.tap(160, 210);
    g.tap(160, 210);
    g.log.clear();
    g.tap(160, 270);  // succeeds
    EXPECT_TRUE(room.door->visible);
    EXPECT_EQ(g.touchSounds(), 1);
  }
}

TEST(Panels, TheTouchThatOpensAPanelDoesNotStepAWheelUnderIt) {
  Game g;
  PanelRoom room;
  // The wheel is centred on the very point that is tapped to open the panel, so one touch could
  // both open it and step the wheel from 1 to 2.
  room.enter(g, oneWheel(panel::textWheel("text1", 270, 130, panel::letters(), 2)), CheckForm::Standard);
  g.tap(270, 130);  // opens the panel over the wheel's place
  EXPECT_TRUE(room.p.group->visible);
  EXPECT_EQ(room.pos(0), 1);
  g.tap(270, 130);
  EXPECT_EQ(room.pos(0), 2);
}

namespace {

struct TrayRoom {
  std::vector<ObjectPtr> objects;
  ObjectPtr view, door;
  void enter(Game& g) {
    // The scene is registered under the same name that is handed to the tray below, because a
    // failed tray reloads the room by that name.
    g.enter("level7", 7, [this, &g](FixtureRoom& r) {
      view = makeView("assets/rooms/room1/room_1_closed.jpg", true);
      door = makeView("assets/rooms/room1/room_1_opened.jpg");
      globals().exitPicture = door;
      // Each picture is paired with the bin it belongs in. The left bin spans x 0-100 and the
      // right one x 250-320, both y 200-300, so drops at (50, 250) and (280, 250) fall well
      // inside. A restart replaces these pointers with the new tray's.
      objects = getDraggableObj(*g.engine,
                                {{{"assets/rooms/room7/banana.png", "Left"}, {"assets/rooms/room7/cola_tin.png", "Right"},
                                  {"assets/rooms/room7/mango.png", "Left"}, {"assets/rooms/room7/Newspaper.png", "Right"}}},
                                bins(0, 100, 200, 300, 250, 320, 200, 300), "level7");
      r.stack({view, r.homeKey()});
      r.stack(objects);
      r.stack({door});
    });
    // The objects start above the screen at y -200 and come to rest at y 110; a drag aimed at y
    // 110 before that would miss them.
    g.engine->advance(1000);  // the drop-in
  }
};

}  // namespace

TEST(DragTray, FourRightDropsOpenTheDoor) {
  Game g;
  TrayRoom room;
  room.enter(g);
  ASSERT_DOUBLE_EQ(room.objects[0]->y, 110);
  // In the order 4, 1, 3, 2.
  g.drag(240, 110, 280, 250);
  g.drag(60, 110, 50, 250);
  g.drag(180, 110, 50, 250);
  EXPECT_FALSE(room.door->visible);
  g.drag(120, 110, 280, 250);
  EXPECT_TRUE(room.door->visible);
  // Still the first build: a tray with no wrong drop does not reload the room.
  EXPECT_EQ(g.builds, 1);
}

TEST(DragTray, AWrongDropRestartsTheRoomOnceTheLastHasGone) {
  Game g;
  TrayRoom room;
  room.enter(g);
  g.drag(60, 110, 280, 250);  // the banana into the right bin: hidden, not counted
  EXPECT_FALSE(room.objects[0]->visible);
  g.drag(120, 110, 280, 250);
  g.drag(180, 110, 50, 250);
  EXPECT_EQ(g.builds, 1) << "the room waits for the last object";
  // This drop is right, yet the room restarts: the earlier mistake is remembered until all four
  // objects are gone.
  g.drag(240, 110, 280, 250);
  EXPECT_EQ(g.builds, 2);
  EXPECT_EQ(g.scene(), "level7");
  EXPECT_EQ(globals().sceneToReLoad, "level7");
  // The pointer now leads to the rebuilt tray, and nothing has advanced the clock since, so the
  // drop-in is still at its start.
  EXPECT_DOUBLE_EQ(room.objects[0]->y, -200) << "the new tray drops in again";
}

TEST(DragTray, DropOnABinEdgeMissesAndOverlapDragsTheLowerObject) {
  Game g;
  TrayRoom room;
  room.enter(g);
  g.drag(60, 110, 100, 250);  // x 100 is the left bin's edge
  EXPECT_TRUE(room.objects[0]->visible);
  // A missed object stays where it was let go; it does not return to its place at x 60.
  EXPECT_DOUBLE_EQ(room.objects[0]->x, 100);
  // Lay the mango over the banana; a touch on the overlap reaches both, the upper one first, so
  // the lower one, the banana, is the one dragged.
  g.drag(180, 110, 110, 250);
  // The banana lies at x 100 and the mango at x 110, between the bins. The dragged object takes
  // the position of the touch: grabbed at 105, 5 off its centre, the banana ends at 160 and not at
  // 155.
  g.drag(105, 250, 160, 160);
  EXPECT_DOUBLE_EQ(room.objects[0]->x, 160);
  EXPECT_DOUBLE_EQ(room.objects[2]->x, 110);
}
