// Alert boxes answer by the id of the pressed button, whatever order the system shows them in.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/sdl/alert_box.h"

namespace {

using engine::AlertRequest;

TEST(AlertBox, EachShownButtonAnswersItsOwnNumber) {
  const AlertRequest alert{7, "Rate our game", "Take a second to rate our game! Thank you :)", {"Sure", "Later", "Never"}};
  std::vector<SDL_MessageBoxButtonData> shown = engine::alertButtons(alert);
  ASSERT_EQ(shown.size(), 3u);
  // Some systems lay the buttons out from the right: the answer still follows the text.
  for (bool reversed : {false, true}) {
    if (reversed) std::reverse(shown.begin(), shown.end());
    for (const SDL_MessageBoxButtonData& b : shown) {
      const auto answer = engine::alertAnswer(b.buttonid, alert);
      ASSERT_TRUE(answer.has_value()) << b.text;
      EXPECT_EQ(alert.buttons[*answer - 1], b.text);
      // Neither Escape nor Return picks a button: closing the box otherwise answers nothing.
      EXPECT_EQ(b.flags, 0u) << b.text;
    }
  }
}

TEST(AlertBox, ClosedWithoutAButtonAnswersNothing) {
  const AlertRequest alert{1, "Main Menu", "Would you like to go back to main menu?", {"No, Thanks", "Yes"}};
  for (int id : {-1, 0, 3, 99}) EXPECT_EQ(engine::alertAnswer(id, alert), std::nullopt) << id;

  const AlertRequest bare{2, "Note", "No buttons", {}};
  const auto buttons = engine::alertButtons(bare);
  ASSERT_EQ(buttons.size(), 1u);  // a box must have a way to close it
  EXPECT_EQ(engine::alertAnswer(buttons[0].buttonid, bare), std::nullopt);
}

}  // namespace
