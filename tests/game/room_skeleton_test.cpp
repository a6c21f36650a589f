// The skeleton every room shares, on fixture rooms: hotspots, the Back key, the exit, the
// reload, the home key.
#include <gtest/gtest.h>

#include <fstream>

#include "game_fixture.h"

using namespace game;
using gametest::FixtureRoom;
using gametest::Game;

namespace {

// Two views: a touch in (x 100-200, y 100-200) of view a turns to view b; the door is shown
// by a touch in (x 0-50, y 0-50) of view b and opens on its exit rectangle (x 90-250, y 70-270).
struct TwoViews {
  ObjectPtr a, b, door;
  int counter = 0;
  void build(FixtureRoom& r) {
    a = makeView("assets/rooms/room1/room_1_closed.jpg", true);
    b = makeView("assets/rooms/room1/room_1_closed.jpg");
    door = makeView("assets/rooms/room1/room_1_opened.jpg");
    r.stack({a, b, door, r.homeKey()});
    r.mainView = a;
    r.hideAll = {a, b, door};
  }
  void listen(FixtureRoom& r) {
    r.spots(a, {{{100, 200, 100, 200}, [&r, this] { r.sound(); ++counter; a->visible = false; b->visible = true; }}});
    r.spots(b, {{{0, 50, 0, 50}, [this] { door->visible = true; }}});
    r.exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

void enterTwoViews(Game& g, TwoViews& room, int level = 12) {
  g.enter("fixture", level, [&room](FixtureRoom& r) { room.build(r); },
          [&room](FixtureRoom& r) { room.listen(r); });
}

}  // namespace

TEST(RoomSkeleton, HotspotBoundsAreExclusiveAndJudgedWhereTheTouchEnds) {
  struct Case {
    const char* what;
    engine::Point begin, end;
    bool turns;
  };
  const Case cases[] = {
      {"inside", {150, 150}, {150, 150}, true},
      {"on the left edge", {100, 150}, {100, 150}, false},
      {"on the bottom edge", {150, 200}, {150, 200}, false},
      {"just inside the corner", {100.01, 199.99}, {100.01, 199.99}, true},
      {"begins outside, ends inside", {20, 20}, {150, 150}, true},
      {"begins inside, ends outside", {150, 150}, {250, 250}, false},
  };
  for (const Case& c : cases) {
    Game g;
    TwoViews room;
    enterTwoViews(g, room);
    g.engine->touchAtContent(engine::TouchPhase::Began, c.begin);
    g.engine->touchAtContent(engine::TouchPhase::Moved, c.end);
    g.engine->touchAtContent(engine::TouchPhase::Ended, c.end);
    EXPECT_EQ(room.b->visible, c.turns) << c.what;
  }
}

TEST(RoomSkeleton, BackKeyRestoresTheMainViewOrGoesToTheMenu) {
  Game g;
  TwoViews room;
  enterTwoViews(g, room);
  g.tap(150, 150);  // to view b
  g.tap(20, 20);    // the door over view b
  ASSERT_TRUE(room.door->visible);
  g.log.clear();
  g.back();
  EXPECT_TRUE(room.a->visible);
  EXPECT_FALSE(room.b->visible);
  EXPECT_FALSE(room.door->visible);
  EXPECT_EQ(g.touchSounds(), 1);
  EXPECT_EQ(room.counter, 1) << "everything else stays as it was";
  EXPECT_EQ(g.scene(), "fixture");
  g.back();  // the main view is shown: the menu
  EXPECT_EQ(g.scene(), "menu");
}

TEST(RoomSkeleton, ExitRaisesProgressButNeverLowersIt) {
  struct Case {
    int level, lastBefore, lastAfter;
  };
  for (const Case c : {Case{12, 30, 30}, Case{12, 5, 13}, Case{12, 12, 13}}) {
    Game g(R"({"lastLevelOpened":)" + std::to_string(c.lastBefore) + "}");
    TwoViews room;
    enterTwoViews(g, room, c.level);
    g.tap(150, 150);
    g.tap(20, 20);
    g.tap(89, 100);  // on the door, outside its rectangle: nothing
    EXPECT_EQ(g.scene(), "fixture");
    g.log.clear();
    g.tap(160, 150);
    EXPECT_EQ(g.scene(), "level13");
    EXPECT_EQ(globals().levelInPlay, 13);
    EXPECT_EQ(gamesettings().lastLevelOpened(), c.lastAfter);
    std::ifstream saved(g.data / "settings.json");
    EXPECT_EQ(nlohmann::json::parse(saved)["lastLevelOpened"], c.lastAfter);
    EXPECT_EQ(g.count("save"), 1);
  }
}

TEST(RoomSkeleton, ReloadRebuildsTheRoomAndLeavesEverythingElse) {
  Game g(R"({"lastLevelOpened":20})");
  TwoViews room;
  enterTwoViews(g, room, 7);
  globals().setFlag("level05puzzle1Completed", true);
  g.tap(150, 150);
  ASSERT_TRUE(room.b->visible);
  FixtureRoom* current = static_cast<FixtureRoom*>(g.engine->scenes().current());
  g.log.clear();
  current->reload();
  g.engine->scenes().flush();
  EXPECT_EQ(g.builds, 2);
  EXPECT_EQ(g.scene(), "fixture");
  EXPECT_TRUE(room.a->visible);  // built afresh
  EXPECT_FALSE(room.b->visible);
  EXPECT_EQ(globals().levelInPlay, 7);
  EXPECT_TRUE(globals().flag("level05puzzle1Completed"));
  EXPECT_EQ(gamesettings().lastLevelOpened(), 20);
  EXPECT_EQ(g.count("save"), 0);
  EXPECT_EQ(g.engine->scenes().alive(), (std::vector<std::string>{"fixture"}));
}

TEST(RoomSkeleton, HomeKeyAsksBeforeGoingToTheMenu) {
  Game g;
  TwoViews room;
  enterTwoViews(g, room);
  g.tap(150, 150);
  g.tap(290, 390);  // the home icon
  ASSERT_EQ(g.count("alert", "title", "Main Menu"), 1);
  EXPECT_EQ(g.log.back()["message"], "Would you like to go back to main menu?");
  EXPECT_EQ(g.log.back()["buttons"], engine::LogFields({"No, Thanks", "Yes"}));
  g.tap(150, 150);  // the alert is modal
  g.engine->answerAlert(1);
  EXPECT_EQ(g.scene(), "fixture");
  EXPECT_TRUE(room.b->visible);
  g.tap(290, 390);
  g.engine->answerAlert(2);
  EXPECT_EQ(g.scene(), "menu");
}

TEST(RoomSkeleton, LevelLabelAndLeavingStopsAnimations) {
  Game g;
  TwoViews room;
  enterTwoViews(g, room, 12);
  bool foundLabel = false;
  const engine::LogFields state = g.engine->stateFields();
  for (const auto& o : state["objects"]) foundLabel = foundLabel || o.value("text", "") == "Level12";
  EXPECT_TRUE(foundLabel);
  auto keypad = utility::getNumPad(*g.engine, "3");
  g.engine->scenes().current()->insert(keypad);
  static_cast<FixtureRoom*>(g.engine->scenes().current())->slideIn(keypad);
  g.engine->advance(100);
  const double halfway = keypad->x;
  g.back();  // to the menu while the keypad still slides
  EXPECT_TRUE(transitionStash().empty());
  EXPECT_GT(halfway, 0);
}

namespace {
struct TreeCount {
  int objects = 0, handlers = 0;
  bool operator==(const TreeCount&) const = default;
};
TreeCount countTree(const engine::Group& group) {
  TreeCount n;
  for (const ObjectPtr& o : group.children()) {
    ++n.objects;
    if (o->onTouch || o->onTap) ++n.handlers;
    if (o->type() == engine::ObjectType::Group) {
      const TreeCount inner = countTree(static_cast<const engine::Group&>(*o));
      n.objects += inner.objects;
      n.handlers += inner.handlers;
    }
  }
  return n;
}
}  // namespace

// A scene between two visits that destroys nothing leaves the room alive: shown again, it is
// built from empty, and while it was hidden nothing of it listened (keypad, panel and all).
TEST(RoomSkeleton, ARoomShownAgainWhileItStillExistsIsBuiltFromEmpty) {
  Game g(R"({"lastLevelOpened":20})");
  g.engine->scenes().registerScene("between", [] { return std::make_unique<engine::Scene>(); });
  const auto visit = [&g](const std::string& scene) {
    g.engine->gotoScene(scene);
    g.engine->scenes().flush();
  };
  globals().levelInPlay = 12;
  visit("level12");
  engine::Scene* room = g.engine->scenes().current();
  const TreeCount once = countTree(room->view());
  ASSERT_GT(once.handlers, 0);
  visit("between");
  ASSERT_EQ(g.engine->scenes().find("level12"), room);
  EXPECT_EQ(countTree(room->view()).handlers, 0) << "hiding detaches every handler";
  visit("level12");
  ASSERT_EQ(g.engine->scenes().current(), room);
  EXPECT_EQ(countTree(room->view()), once);
}

// The content size is there from the start: a room entered straight away, with no menu loaded
// before it (a test, a direct start, a resumed run), lies out as it does after the menu.
TEST(RoomSkeleton, ARoomEnteredWithoutTheMenuLaysOutAsAfterIt) {
  const auto layout = [](engine::Engine& e) {
    globals().levelInPlay = 1;
    e.gotoScene("level1");
    e.scenes().flush();
    return e.stateFields()["objects"];
  };
  engine::LogFields afterMenu;
  {
    Game g;
    afterMenu = layout(*g.engine);
  }
  resetGlobals();
  const auto data = std::filesystem::temp_directory_path() / ("no-menu-" + std::to_string(::getpid()));
  engine::HeadlessBackend backend;
  engine::EngineConfig config;
  config.assetsRoot = ASSETS_ROOT;
  config.dataDir = data.string();
  {
    engine::Engine e(config, backend);
    const engine::LogFields direct = layout(e);
    for (const auto& o : direct) {
      if (o.value("file", "") == "assets/numpad/numpad.jpg") {
        EXPECT_GT(o["x"].get<double>() - 150, 320) << "keypad off screen";
      }
      if (o.value("name", "") == "homeKey") {
        EXPECT_EQ(o["x"], 290);
      }
    }
    EXPECT_EQ(direct, afterMenu);
  }
  std::filesystem::remove_all(data);
}
