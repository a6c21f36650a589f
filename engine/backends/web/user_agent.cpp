/*
 * Maps a browser's agent text to a platform by case-sensitive substring tests, where the first
 * match decides.
 */
#include "engine/backends/web/user_agent.h"

namespace engine {

Platform platformFromUserAgent(const std::string& agent, int maxTouchPoints) {
  if (agent.find("Android") != std::string::npos) return Platform::Android;
  for (const char* device : {"iPhone", "iPad", "iPod"}) {
    if (agent.find(device) != std::string::npos) return Platform::Ios;
  }
  // Macintosh with 5 touch points gives Ios; with 0 or 1, Desktop.
  if (agent.find("Macintosh") != std::string::npos && maxTouchPoints > 1) return Platform::Ios;
  return Platform::Desktop;
}

}  // namespace engine
