// Random input over every scene a player can reach: each room is entered through the level
// select and then given random taps, drags, touches with moves, Back keys and alert answers.
// Nothing may crash or trip the sanitizers, and after every save the settings file must be a
// whole, sound record. MONKEY_EVENTS (per room) and MONKEY_SEED change the run; the seed in use is
// printed so that a failure can be replayed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "../game/game_fixture.h"
#include "engine/monkey.h"
#include "settings_check.h"

namespace {

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v ? std::atol(v) : fallback;
}

// Back to the menu, then the level select, then the cell of `level`, as a player would.
void enterThroughLevelSelect(gametest::Game& g, int level) {
  for (int i = 0; i < 8 && (g.engine->alertOpen() || g.scene() != "menu"); ++i) {
    while (g.engine->alertOpen()) g.engine->answerAlert(std::nullopt);
    if (g.engine->touchDown()) g.engine->touchAtContent(engine::TouchPhase::Ended, {-100, -100});
    g.back();
    g.engine->advance(100);
  }
  while (g.engine->alertOpen()) g.engine->answerAlert(std::nullopt);
  ASSERT_EQ(g.scene(), "menu");
  if (!g.engine->overlay().children().empty()) g.tap(95, 30);  // the walkthrough page's Close button
  g.tap(160, 260);
  ASSERT_EQ(g.scene(), "levels");
  const int row = (level - 1) / 5 + 1, column = (level - 1) % 5 + 1;
  double y = 80 + 55.0 * row;
  if (row > 6) {
    for (int i = 0; i < 2; ++i) {
      g.engine->touchAtContent(engine::TouchPhase::Began, {200, 420});
      for (int s = 1; s <= 40; ++s) g.engine->touchAtContent(engine::TouchPhase::Moved, {200, 420 - 8.25 * s});
      g.engine->touchAtContent(engine::TouchPhase::Ended, {200, 90});
    }
    y -= 245;
  }
  g.tap(55.0 * column, y);
  ASSERT_EQ(g.scene(), game::roomSceneName(level));
}

}  // namespace

TEST(Monkey, RandomInputInEveryRoomBreaksNothing) {
  const long perRoom = envNumber("MONKEY_EVENTS", 150);
  const std::uint64_t seed = static_cast<std::uint64_t>(envNumber("MONKEY_SEED", std::random_device{}() & 0x7fffffff));
  std::printf("monkey seed %llu, %ld events per room (MONKEY_SEED, MONKEY_EVENTS to change)\n",
              static_cast<unsigned long long>(seed), perRoom);
  SCOPED_TRACE("MONKEY_SEED=" + std::to_string(seed));
  gametest::Game g(R"({"soundOn":true,"lastLevelOpened":51,"ratedUsOnAppStore":"No","ratedUsCount":190})");
  engine::HeadlessHost host(*g.engine);
  engine::Monkey monkey(host, seed);
  long sent = 0, saves = 0;
  for (int level = 1; level <= 50; ++level) {
    SCOPED_TRACE("room " + std::to_string(level));
    enterThroughLevelSelect(g, level);
    if (HasFatalFailure()) return;
    for (long i = 0; i < perRoom; ++i) {
      g.log.clear();
      monkey.step();
      ++sent;
      if (g.count("save") > 0) {
        ++saves;
        ASSERT_EQ(testsupport::settingsProblem(g.data / "settings.json"), "") << "after event " << sent;
      }
    }
  }
  std::printf("%ld random events sent, %ld saves checked\n", sent, saves);
}
