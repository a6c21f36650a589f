// A random-input run: taps, drags, touches with moves, Back keys and alert answers at random
// places and times, for robustness runs under the sanitizers.
#pragma once

#include <cstdint>
#include <random>

#include "engine/script.h"

namespace engine {

class Monkey {
 public:
  Monkey(ScriptHost& host, std::uint64_t seed) : host_(host), rng_(seed) {}
  // Sends one random input (a whole tap or drag counts as one) and lets a little time pass.
  void step();

 private:
  double pick(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  Point point();
  void touch(TouchPhase phase, Point p);

  ScriptHost& host_;
  std::mt19937_64 rng_;
};

// Sends `events` random inputs through `host`; returns the exit status.
int runMonkey(ScriptHost& host, long events, std::uint64_t seed);

}  // namespace engine
