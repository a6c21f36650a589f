/*
 * Builds the one state table on its first use and resets it by assigning into that same object, so
 * references already handed out stay valid; reading a flag never adds an entry to the map.
 */
#include "shell/globals.h"

#include <cstdio>

namespace game {

Globals& globals() {
  static Globals table;
  return table;
}

void resetGlobals() { globals() = Globals{}; }

bool Globals::flag(const std::string& name) const {
  auto it = completionFlags.find(name);
  return it != completionFlags.end() && it->second;
}

void Globals::clearCompletionFlags() {
  for (auto& [name, solved] : completionFlags) solved = false;
}

std::string completionFlagName(int level, int panel) {
  // Levels below 10 are written with two digits.
  char buf[64];
  std::snprintf(buf, sizeof buf, level < 10 ? "level%02dpuzzle%dCompleted" : "level%dpuzzle%dCompleted",
                level, panel);
  return buf;
}

}  // namespace game
