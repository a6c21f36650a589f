// Scene lifecycle, deferred changes and destroying hidden scenes.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace engine;
using enginetest::Fixture;
using enginetest::LambdaScene;

namespace {

// Registers a scene that writes each lifecycle step into `log` as "name:step".
void traced(Fixture& f, const std::string& name, std::vector<std::string>& log,
            std::function<void(LambdaScene&)> showAfter = {},
            std::function<void(LambdaScene&)> showBefore = {}) {
  f.engine.scenes().registerScene(name, [&log, name, showAfter, showBefore] {
    auto s = std::make_unique<LambdaScene>();
    auto step = [&log, name](const char* what) { return [&log, name, what](LambdaScene&) { log.push_back(name + ":" + what); }; };
    s->onCreate = step("create");
    s->onShowBefore = [&log, name, showBefore](LambdaScene& sc) {
      log.push_back(name + ":showBefore");
      if (showBefore) showBefore(sc);
    };
    s->onShowAfter = [&log, name, showAfter](LambdaScene& sc) {
      log.push_back(name + ":showAfter");
      if (showAfter) showAfter(sc);
    };
    s->onHideBefore = step("hideBefore");
    s->onHideAfter = step("hideAfter");
    s->onDestroy = step("destroy");
    return s;
  });
}

}  // namespace

TEST(Scenes, LifecycleOrderAndDestroyingHiddenScenes) {
  std::vector<std::string> log;  // outlives the engine, whose scenes write into it to the end
  Fixture f;
  traced(f, "menu", log, [&f](LambdaScene&) { f.engine.removeHiddenScenes(); });
  traced(f, "levels", log);  // destroys nothing: the menu stays alive behind it
  f.engine.gotoScene("menu");
  EXPECT_TRUE(log.empty()) << "a change waits until it is flushed";
  f.engine.scenes().flush();
  f.engine.gotoScene("levels");
  f.engine.scenes().flush();
  f.engine.gotoScene("menu");
  f.engine.scenes().flush();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "menu:create", "menu:showBefore", "menu:showAfter",
                     "menu:hideBefore", "menu:hideAfter", "levels:create", "levels:showBefore",
                     "levels:showAfter",
                     // back to the menu: shown again, not created again
                     "levels:hideBefore", "levels:hideAfter", "menu:showBefore", "menu:showAfter",
                     "levels:destroy"}));
  EXPECT_EQ(f.engine.scenes().alive(), (std::vector<std::string>{"menu"}));
}

TEST(Scenes, ReloadThroughAnEmptySceneRebuildsTheRoom) {
  std::vector<std::string> log;
  Fixture f;
  // The reload scene clears hidden scenes before it is on screen, then goes back at once.
  traced(f, "dummy", log, [&f](LambdaScene&) { f.engine.gotoScene("room"); },
         [&f](LambdaScene&) { f.engine.removeHiddenScenes(); });
  traced(f, "room", log, [&f](LambdaScene&) { f.engine.removeHiddenScenes(); });
  f.engine.gotoScene("room");
  f.engine.scenes().flush();
  log.clear();
  f.engine.gotoScene("dummy");
  f.engine.scenes().flush();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "room:hideBefore", "room:hideAfter", "dummy:create", "dummy:showBefore",
                     "room:destroy", "dummy:showAfter", "dummy:hideBefore", "dummy:hideAfter",
                     "room:create", "room:showBefore", "room:showAfter", "dummy:destroy"}));
}

TEST(Scenes, ObjectsDieWithTheirSceneAndUnknownScenesAreRefused) {
  std::vector<std::string> log;
  Fixture f;
  std::weak_ptr<DisplayObject> picture;
  traced(f, "b", log, [&f](LambdaScene&) { f.engine.removeHiddenScenes(); });
  f.show("a", [&](LambdaScene& s) {
    auto o = makeImage("assets/x.png", 10, 10);
    picture = o;
    s.insert(o);
  });
  EXPECT_FALSE(picture.expired());
  f.engine.gotoScene("nowhere");
  f.engine.scenes().flush();
  EXPECT_EQ(f.engine.scenes().current()->name(), "a");
  f.engine.gotoScene("b");
  f.engine.scenes().flush();
  EXPECT_TRUE(picture.expired());
}

// An engine going away shuts its scenes down first: the shown one hides, then every scene is
// destroyed.
TEST(Scenes, TeardownHidesTheShownSceneThenDestroysEveryScene) {
  std::vector<std::string> log;
  {
    Fixture f;
    traced(f, "behind", log);
    traced(f, "shown", log);
    f.engine.gotoScene("behind");
    f.engine.scenes().flush();
    f.engine.gotoScene("shown");
    f.engine.scenes().flush();
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"shown:hideBefore", "shown:hideAfter", "behind:destroy",
                                           "shown:destroy"}));
}

// A scene's destroy step at the end of the run still finds the engine's timers, key listeners
// and sound channels there (under the address sanitizer a step that reached freed memory stops
// the run).
TEST(Scenes, DestroyMayStillUseTheEnginesTimersKeysAndChannels) {
  struct Case {
    const char* what;
    // Runs when the scene is created and returns what its destroy step does.
    std::function<std::function<void(Engine&)>(Engine&)> setUp;
    const char* lastLogged = nullptr;  // the log entry that step leaves, if any
  };
  const Case cases[] = {
      {"cancels its timer", [](Engine& e) {
         const TimerId id = e.startTimer(1000, [] {});
         return std::function<void(Engine&)>([id](Engine& e) { e.cancelTimer(id); });
       }},
      {"starts a timer", [](Engine& e) {
         e.startTimer(1000, [] {});
         return std::function<void(Engine&)>([](Engine& e) { e.startTimer(10, [] {}); });
       }},
      {"removes its key listener", [](Engine& e) {
         const int id = e.addKeyListener([](const KeyEvent&) { return false; });
         return std::function<void(Engine&)>([id](Engine& e) { e.removeKeyListener(id); });
       }},
      {"stops its channel", [](Engine& e) {
         e.play(1, e.loadSound("music", "assets/audio/music.ogg"), true);
         return std::function<void(Engine&)>([](Engine& e) { e.stop(1); });
       }, "sound"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> events;  // outlives the engine
    bool destroyed = false;
    {
      Fixture f;
      f.engine.log().listen([&events](const LogFields& e) { events.push_back(e["event"]); });
      f.show("room", [&c, &destroyed](LambdaScene& s) {
        auto onDestroy = c.setUp(s.engine());
        s.onDestroy = [onDestroy, &destroyed](LambdaScene& s) {
          onDestroy(s.engine());
          destroyed = true;
        };
      });
    }
    EXPECT_TRUE(destroyed) << c.what;
    if (c.lastLogged) {
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.back(), c.lastLogged) << c.what;
    }
  }
}
