// In a browser the game follows the phone it runs on: its sounds and store pages are Android's on
// an Android phone, iOS's on an iPhone or iPad, the desktop's elsewhere.
#include <gtest/gtest.h>

#include "engine/backends/web/user_agent.h"

using engine::Platform;
using engine::platformFromUserAgent;

TEST(UserAgent, ThePlatformFollowsThePhone) {
  const struct {
    const char* agent;
    int touchPoints;
    Platform expected;
  } cases[] = {
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/126.0 Mobile Safari/537.36", 5,
       Platform::Android},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148", 5, Platform::Ios},
      {"Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148", 5, Platform::Ios},
      // An iPad asking for the desktop page, and a Mac, which has no touch screen.
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.5 Safari/605.1.15", 5,
       Platform::Ios},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.5 Safari/605.1.15", 0,
       Platform::Desktop},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 HeadlessChrome/156.0.0.0 Safari/537.36", 0,
       Platform::Desktop},
      {"", 0, Platform::Desktop},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platformFromUserAgent(c.agent, c.touchPoints), c.expected) << c.agent;
  }
}
