// A player's progress survives a kill in the middle of a save: the game saves again and again
// (the sound icon toggles and saves on every touch) and is killed with SIGKILL at random moments;
// after every kill the settings file is either the old record or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "../support/process.h"
#include "settings_check.h"

namespace fs = std::filesystem;

TEST(KillDuringSave, SettingsFileIsAlwaysWhole) {
  const int runs = std::getenv("KILL_RUNS") ? std::atoi(std::getenv("KILL_RUNS")) : 300;
  const std::uint64_t seed = std::getenv("KILL_SEED") ? std::strtoull(std::getenv("KILL_SEED"), nullptr, 10)
                                                      : static_cast<std::uint64_t>(std::random_device{}());
  std::printf("kill seed %llu (KILL_SEED=%llu to repeat)\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed));
  std::mt19937_64 rng(seed);
  const fs::path dir = fs::temp_directory_path() / ("kill-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "toggle.script";
  {
    std::ofstream out(script);
    for (int i = 0; i < 4000; ++i) out << "tap 28 392\n";
  }
  const fs::path data = dir / "data";
  const std::vector<std::string> args = {GAME_BINARY, "--headless", "--script", script.string(),
                                         "--data-dir", data.string(), "--assets", ASSETS_ROOT};
  // A first, whole run writes the record that every later run toggles.
  ASSERT_EQ(testsupport::run(args, true).first, 0);
  nlohmann::json first = nlohmann::json::parse(std::ifstream(data / "settings.json"));
  first.erase("soundOn");
  first.erase("ratedUsCount");  // every showing of the menu counts

  int interrupted = 0;
  for (int i = 0; i < runs; ++i) {
    testsupport::Spawned game = testsupport::spawn(args, true);
    ASSERT_GT(game.pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 250000));
    if (kill(game.pid, SIGKILL) == 0) ++interrupted;
    testsupport::finish(game);
    const std::string problem = testsupport::settingsProblem(data / "settings.json");
    ASSERT_EQ(problem, "") << "after kill " << i << " (seed " << seed << ")";
    nlohmann::json now = nlohmann::json::parse(std::ifstream(data / "settings.json"));
    now.erase("soundOn");
    now.erase("ratedUsCount");
    ASSERT_EQ(now, first) << "after kill " << i;
  }
  std::printf("%d runs, %d killed while running\n", runs, interrupted);
  EXPECT_GT(interrupted, runs / 2) << "most kills should land while the game is saving";
  fs::remove_all(dir);
}
