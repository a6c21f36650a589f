// The whole game as a player goes through it: from a fresh data folder, the menu, the level
// select, level 1, and on through every room through its door, to the menu after level 50. The
// walk is put together from each room's own solving script (tests/scenarios/rooms/
// level<N>_solve*.script: its commands between entering the room and entering the next), so a
// room that gets a solving script joins the walk with no new test code. The walk ends where the
// rooms with a solving script end.
//
//   walkthrough_tests --write-script FILE   writes the assembled walk (for the benchmarks)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "settings_check.h"

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> solveScript(int level) {
  std::vector<fs::path> found;
  const std::string prefix = "level" + std::to_string(level) + "_solve";
  for (const auto& entry : fs::directory_iterator(fs::path(SCENARIO_DIR) / "rooms")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".script") found.push_back(entry.path());
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());
  return found.front();
}

std::string sceneLine(const std::string& name) { return "#> {\"event\":\"scene\",\"name\":\"" + name + "\"}"; }

// The commands of `script` from entering `room` to entering `next`.
std::vector<std::string> stepsThrough(const fs::path& script, const std::string& room, const std::string& next) {
  std::ifstream in(script);
  std::vector<std::string> steps;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind(sceneLine(room), 0) == 0) inside = true;
    else if (line.rfind(sceneLine(next), 0) == 0 && inside) return steps;
    else if (inside && !line.empty() && line[0] != '#' && line.rfind("shot", 0) != 0 && line.rfind("state", 0) != 0) {
      steps.push_back(line);
    }
  }
  return {};  // this script does not walk from the room into the next one
}

struct Walk {
  std::string script;
  int rooms = 0;  // rooms walked through
};

Walk assemble() {
  Walk w;
  std::ostringstream out;
  out << "# The whole game from a first run, assembled from every room's solving script.\n"
         "tap 160 260\ntap 55 135\n";
  for (int n = 1; n <= 50; ++n) {
    const auto script = solveScript(n);
    if (!script) break;
    const std::string next = n == 50 ? "menu" : "level" + std::to_string(n + 1);
    const auto steps = stepsThrough(*script, "level" + std::to_string(n), next);
    if (steps.empty()) break;
    out << "# level " << n << "\n";
    for (const std::string& s : steps) out << s << "\n";
    w.rooms = n;
  }
  w.script = out.str();
  return w;
}

}  // namespace

TEST(Walkthrough, EveryRoomIsLeftThroughItsDoorAndProgressIsSaved) {
  const Walk walk = assemble();
  ASSERT_GT(walk.rooms, 0);
  const fs::path dir = fs::temp_directory_path() / ("walkthrough-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "walk.script") << walk.script;
  const auto [status, output] = testsupport::run({GAME_BINARY, "--headless", "--script", (dir / "walk.script").string(),
                                                  "--data-dir", (dir / "data").string(), "--assets", ASSETS_ROOT}, true);
  ASSERT_EQ(status, 0);
  std::vector<nlohmann::json> log;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) log.push_back(nlohmann::json::parse(line));
  // Scene by scene: each room came on screen, then its door saved the progress and opened the
  // next scene.
  std::size_t at = 0;
  auto find = [&](const nlohmann::json& want) {
    for (; at < log.size(); ++at) {
      bool all = true;
      for (auto it = want.begin(); it != want.end(); ++it) all = all && log[at].contains(it.key()) && log[at][it.key()] == it.value();
      if (all) return true;
    }
    return false;
  };
  for (int n = 1; n <= walk.rooms; ++n) {
    const std::string room = "level" + std::to_string(n);
    ASSERT_TRUE(find({{"event", "scene"}, {"name", room}})) << room << " never came on screen";
    const std::size_t entered = at;
    const std::string next = n == 50 ? "menu" : "level" + std::to_string(n + 1);
    ASSERT_TRUE(find({{"event", "scene"}, {"name", next}})) << room << " was not left for " << next;
    bool saved = false;
    for (std::size_t i = entered; i < at; ++i) {
      saved = saved || log[i]["event"] == "save";
      ASSERT_FALSE(log[i]["event"] == "scene" && log[i]["name"] != room && i + 1 < at)
          << room << " went to " << log[i]["name"] << " before its door";
    }
    EXPECT_TRUE(saved || n == 50) << room << "'s door saved nothing";
  }
  EXPECT_EQ(testsupport::settingsProblem(dir / "data" / "settings.json"), "");
  const auto settings = nlohmann::json::parse(std::ifstream(dir / "data" / "settings.json"));
  EXPECT_EQ(settings["lastLevelOpened"], std::min(walk.rooms + 1, 50));
  std::printf("walked through %d rooms\n", walk.rooms);
  if (!HasFailure()) fs::remove_all(dir);
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-script") == 0) {
    std::ofstream(argv[2]) << assemble().script;
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
