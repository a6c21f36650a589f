// The whole game, started headless in this process, with fixture rooms registered by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "engine/engine.h"
#include "framework/drag_tray.h"
#include "framework/keypad.h"
#include "framework/room.h"
#include "framework/stashes.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/start.h"

namespace gametest {

// A room whose build and listen steps are given by the test.
class FixtureRoom : public game::Room {
 public:
  using Room::Room;
  // Either may stay empty: build() and listen() test them before the call, so a room without a
  // listen step simply does nothing there.
  std::function<void(FixtureRoom&)> onBuild, onListen;

  // The protected helpers of the skeleton, open to the test.
  using Room::checkButton;
  using Room::exitOn;
  using Room::hideAll;
  using Room::homeKey;
  using Room::items;
  using Room::mainView;
  using Room::onEnded;
  using Room::openPanel;
  using Room::reload;
  using Room::slideIn;
  using Room::sound;
  using Room::spots;
  using Room::stack;

 private:
  void build() override { if (onBuild) onBuild(*this); }
  void listen() override { if (onListen) onListen(*this); }
};

struct Game {
  engine::HeadlessBackend backend;
  std::filesystem::path data;
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::LogFields> log;
  // Goes up each time the build step of a room registered by enter() runs, so a room built again
  // counts again.
  int builds = 0;

  // The settings text, when given, has to be on disk before the game starts; an empty string
  // leaves the folder without a settings file.
  explicit Game(const std::string& settingsJson = "") {
    // The process id and the test's name keep tests that run side by side apart. A Game must be
    // made inside a running test, as there is no current test info elsewhere, and two alive at
    // once in one test would share this folder.
    data = std::filesystem::temp_directory_path() /
           ("game-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (!settingsJson.empty()) std::ofstream(data / "settings.json") << settingsJson;
    engine::EngineConfig config;
    config.dataDir = data.string();
    config.assetsRoot = ASSETS_ROOT;
    engine = std::make_unique<engine::Engine>(config, backend);
    // Listening begins before game::start, so the log also holds what starting writes; a test that
    // counts later entries clears it first. The listener keeps `this`, which holds because a Game
    // can be neither copied nor moved.
    engine->log().listen([this](const engine::LogFields& e) { log.push_back(e); });
    game::start(*engine);
  }
  ~Game() {
    // The engine goes first, while its backend and its data folder still exist.
    engine.reset();
    std::filesystem::remove_all(data);
  }

  // Registers the fixture room as scene `name` (level `level`) and enters it as from the level
  // select.
  void enter(const std::string& name, int level, std::function<void(FixtureRoom&)> build,
             std::function<void(FixtureRoom&)> listen = {}) {
    engine->scenes().registerScene(name, [this, level, build, listen] {
      auto room = std::make_unique<FixtureRoom>(level);
      // The steps are captured by value, since the scene's maker outlives this call and may run
      // more than once.
      room->onBuild = [this, build](FixtureRoom& r) {
        ++builds;
        build(r);
      };
      room->onListen = listen;
      return room;
    });
    game::globals().levelInPlay = level;
    engine->gotoScene(name);
    engine->scenes().flush();
  }

  std::string scene() const { return engine->scenes().current()->name(); }
  void tap(double x, double y) {
    engine->touchAtContent(engine::TouchPhase::Began, {x, y});
    engine->advance(50);
    engine->touchAtContent(engine::TouchPhase::Ended, {x, y});
    engine->advance(50);
  }
  // No time passes between the touches. From (0, 0) to (100, 40) the finger is seen at (50, 20) on
  // its way.
  void drag(double x1, double y1, double x2, double y2) {
    engine->touchAtContent(engine::TouchPhase::Began, {x1, y1});
    engine->touchAtContent(engine::TouchPhase::Moved, {(x1 + x2) / 2, (y1 + y2) / 2});
    engine->touchAtContent(engine::TouchPhase::Moved, {x2, y2});
    engine->touchAtContent(engine::TouchPhase::Ended, {x2, y2});
  }
  void back() {
    engine->key("back", true);
    engine->key("back", false);
  }
  // Log entries of one kind since the last clear.
  int count(const std::string& event, const std::string& field = "", const std::string& value = "") const {
    int n = 0;
    for (const auto& e : log) {
      if (e["event"] != event) continue;
      // Without a field the event's name alone decides. An entry lacking the field is passed over
      // before it is indexed, and a value matches only as text, so a number never equals "1".
      if (!field.empty() && (!e.contains(field) || e[field] != value)) continue;
      ++n;
    }
    return n;
  }
  int touchSounds() const { return count("sound", "sound", "touch"); }
};

}  // namespace gametest
