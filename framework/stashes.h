// Program-wide stashes of running animations and timers, so that a room can cancel all of them
// when it is left. Storing under a key replaces what the key held; the replaced one runs on but
// is no longer cancelled by the stash.
#pragma once

#include <map>
#include <string>

#include "engine/motion.h"

namespace engine {
class Engine;
}

namespace game {

using TransitionStash = std::map<std::string, engine::TransitionId>;
using TimerStash = std::map<std::string, engine::TimerId>;

TransitionStash& transitionStash();
TimerStash& timerStash();

void cancelAllTransitions(engine::Engine& engine);
void cancelAllTimers(engine::Engine& engine);

}  // namespace game
