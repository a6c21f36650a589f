// The walkthrough page over the menu: one at a time, and gone with the menu, so that its Close
// button never takes a touch in a later scene.
#include <gtest/gtest.h>

#include "game_fixture.h"

using gametest::Game;

TEST(GuidePopup, AtMostOneAndGoneWhenTheMenuHides) {
  Game g;
  ASSERT_EQ(g.scene(), "menu");
  g.log.clear();
  g.tap(160, 385);
  g.tap(160, 385);  // Guide lies under the page now
  EXPECT_EQ(g.count("popup", "kind", "web"), 1);
  EXPECT_EQ(g.engine->overlay().children().size(), 1u) << "one Close button";

  // The menu is left with the page still open.
  g.engine->gotoScene("levels");
  g.engine->scenes().flush();
  ASSERT_EQ(g.scene(), "levels");
  EXPECT_EQ(g.count("popup", "kind", "web-close"), 1) << "the page closes with the menu";
  EXPECT_TRUE(g.engine->overlay().children().empty());
  const engine::LogFields state = g.engine->stateFields();
  for (const auto& o : state["objects"]) EXPECT_NE(o.value("text", ""), "Close");

  // Where the Close button stood, the level select's back icon takes the touch.
  g.tap(60, 40);
  EXPECT_EQ(g.scene(), "menu");
  // The menu shown again has no page over it: the play icon works.
  g.tap(160, 260);
  EXPECT_EQ(g.scene(), "levels");
  EXPECT_EQ(g.count("popup", "kind", "web-close"), 1);
}
