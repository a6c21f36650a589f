/*
 * Keeps both stashes as function statics, created on first use, and empties them on request.
 */
#include "framework/stashes.h"

#include "engine/engine.h"

namespace game {

TransitionStash& transitionStash() {
  static TransitionStash stash;
  return stash;
}

TimerStash& timerStash() {
  static TimerStash stash;
  return stash;
}

void cancelAllTransitions(engine::Engine& engine) {
  // Cancel before clearing, since the ids are lost with the map.
  for (auto& [key, id] : transitionStash()) engine.cancelAnimation(id);
  transitionStash() = {};
}

void cancelAllTimers(engine::Engine& engine) {
  for (auto& [key, id] : timerStash()) engine.cancelTimer(id);
  timerStash() = {};
}

}  // namespace game
