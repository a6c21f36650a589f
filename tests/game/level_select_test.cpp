// The level select, in this process.
#include <gtest/gtest.h>

#include "game_fixture.h"

using namespace game;
using gametest::Game;

// Every completion flag is cleared when the level select comes on screen, a panel's that no list
// names included, so a level entered from here starts unsolved.
TEST(LevelSelect, ShowingItClearsEveryCompletionFlag) {
  Game g;
  for (const std::string& flag : {completionFlagName(5), completionFlagName(11, 2), completionFlagName(47, 3)}) {
    globals().setFlag(flag, true);
  }
  g.engine->gotoScene("levels");
  g.engine->scenes().flush();
  for (const auto& [flag, solved] : globals().completionFlags) EXPECT_FALSE(solved) << flag;
  EXPECT_FALSE(globals().flag(completionFlagName(47, 3)));
}
