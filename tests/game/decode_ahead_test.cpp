// Decoding pictures ahead changes when a picture is decoded, never what the game does or shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backends/headless/headless.h"
#include "engine/canvas.h"
#include "engine/script.h"
#include "framework/placeholder_room.h"
#include "framework/room.h"
#include "framework/stashes.h"
#include "game_fixture.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> shownPictures(engine::Engine& e) {
  std::vector<std::string> out;
  for (const engine::DrawItem& item : e.drawList()) {
    if (item.object->type() == engine::ObjectType::Image) out.push_back(item.object->file);
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& f) {
  return std::find(list.begin(), list.end(), f) != list.end();
}

}  // namespace

// Every room, while it is played, wants its own pictures (its hidden views too) and the first
// ones of the room its door opens. The next room answers from a copy that is built and dropped
// between frames: the room on screen keeps its exit view, its stashes and its flags, and no other
// scene stays alive.
TEST(DecodeAhead, EveryRoomWantsItsViewsAndTheNextRoomsFirstPicturesWithoutBeingDisturbed) {
  gametest::Game game(
      R"({"soundOn":true,"lastLevelOpened":51,"levelData":[],"latesthighlight":"x","ratedUsOnAppStore":"No","ratedUsCount":0})");
  engine::Engine& e = *game.engine;
  std::vector<std::string> wantedBefore;
  for (int n = 1; n <= 50; ++n) {
    game::globals().levelInPlay = n;
    e.gotoScene(game::roomSceneName(n));
    e.scenes().flush();
    if (n > 1 && !game::isPlaceholderRoom(n)) {
      for (const std::string& f : shownPictures(e)) EXPECT_TRUE(contains(wantedBefore, f)) << "level " << n << ": " << f;
    }
    const auto exit = game::globals().exitPicture.lock();
    const auto transitions = game::transitionStash();
    const auto timers = game::timerStash();
    const auto flags = game::globals().completionFlags;
    const auto alive = e.scenes().alive();
    wantedBefore = e.picturesWanted();
    EXPECT_EQ(game::globals().exitPicture.lock(), exit) << "level " << n;
    EXPECT_EQ(game::transitionStash(), transitions) << "level " << n;
    EXPECT_EQ(game::timerStash(), timers) << "level " << n;
    EXPECT_EQ(game::globals().completionFlags, flags) << "level " << n;
    EXPECT_EQ(e.scenes().alive(), alive) << "level " << n;
    engine::ScenePictures own = e.scenes().current()->pictures();
    for (const std::string& f : own.later) EXPECT_TRUE(contains(wantedBefore, f)) << "level " << n << " hidden " << f;
  }
}

namespace {

struct ScriptRun {
  std::string log;
  std::vector<std::string> shots;  // the PNG files' bytes
  std::size_t readyAhead = 0;
};

// Runs `script` headless from its given settings, every frame drawn, with a shot after every few
// commands and at the end (at 320x480, so that the shots are quick to write; the `state` entries
// of the log tell what every frame in between drew).
// Decoding ahead, the decoding thread is let finish after every other command, so that pictures
// are drawn both before their decoding ahead is done and after.
constexpr int kShotEvery = 5;
ScriptRun runScript(const fs::path& script, bool decodeAhead, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ifstream in(script);
  std::ostringstream commands;
  std::string line;
  int shots = 0, count = 0;
  while (std::getline(in, line)) {
    if (line.rfind("#given-settings ", 0) == 0) std::ofstream(dir / "data" / "settings.json") << line.substr(16);
    if (line.empty() || line[0] == '#' || line.rfind("shot", 0) == 0 || line.rfind("quit", 0) == 0) continue;
    commands << line << "\n";
    if (++count % kShotEvery == 0) commands << "shot " << (dir / (std::to_string(shots++) + ".png")).string() << "\n";
  }
  commands << "shot " << (dir / (std::to_string(shots++) + ".png")).string() << "\n";
  ScriptRun run;
  {
    engine::HeadlessBackend backend;
    engine::EngineConfig config;
    config.dataDir = (dir / "data").string();
    config.assetsRoot = ASSETS_ROOT;
    config.decodeAhead = decodeAhead;
    config.screenWidth = 320;
    config.screenHeight = 480;
    engine::Engine e(config, backend);
    e.log().listen([&run](const engine::LogFields& entry) { run.log += entry.dump() + "\n"; });
    game::start(e);
    engine::HeadlessHost host(e);
    host.setDrawEveryFrame(true);
    engine::ScriptRunner runner(host);
    std::istringstream lines(commands.str());
    int number = 0;
    while (std::getline(lines, line)) {
      const std::optional<int> stop = runner.runLine(line, ++number);
      if (stop) {
        EXPECT_EQ(*stop, 0) << script << " line " << number;
        break;
      }
      if (decodeAhead && number % 2 == 0) host.canvas().finishDecodingAhead();
    }
    run.readyAhead = host.canvas().takeReadyAhead().size();
  }
  for (int i = 0; i < shots; ++i) {
    std::ifstream png(dir / (std::to_string(i) + ".png"), std::ios::binary);
    run.shots.push_back(std::string(std::istreambuf_iterator<char>(png), {}));
  }
  fs::remove_all(dir);
  return run;
}

}  // namespace

// Every room's solving script logs the same and shows the same frames with decoding ahead and
// without it, and with it some of the pictures drawn were ready ahead.
TEST(DecodeAhead, EverySolvingScriptLogsAndShowsTheSameWithAndWithout) {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(SCENARIO_DIR) / "rooms")) {
    if (entry.path().filename().string().find("_solve") != std::string::npos) scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  const fs::path dir = fs::temp_directory_path() / ("decode-ahead-" + std::to_string(::getpid()));
  std::size_t readyAhead = 0;
  for (const fs::path& script : scripts) {
    const ScriptRun with = runScript(script, true, dir / "with");
    const ScriptRun without = runScript(script, false, dir / "without");
    EXPECT_EQ(with.log, without.log) << script.filename();
    ASSERT_EQ(with.shots.size(), without.shots.size()) << script.filename();
    for (std::size_t i = 0; i < with.shots.size(); ++i) {
      EXPECT_TRUE(with.shots[i] == without.shots[i]) << script.filename() << ": shot " << i + 1;
    }
    EXPECT_EQ(without.readyAhead, 0u);
    readyAhead += with.readyAhead;
  }
  EXPECT_GT(readyAhead, 0u) << "nothing drawn was ever decoded ahead";
  fs::remove_all(dir);
}
