// A random-input run: taps, drags, touches with moves, Back keys and alert answers at random
// places and times, for robustness runs under the sanitizers.
#pragma once

#include <cstdint>

#include "engine/script.h"

namespace engine {

// Sends `events` random inputs through `host`; returns the exit status.
int runMonkey(ScriptHost& host, long events, std::uint64_t seed);

}  // namespace engine
