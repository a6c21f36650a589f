// Property animations ("transitions") and timers, both run on the frame clock. Handles are plain
// numbers: cancelling one that has finished, or was cancelled before, does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/display.h"

namespace engine {

enum class Easing { Linear, OutElastic };

// The fraction of the way at time fraction t (0..1). Elastic ease-out overshoots the end and
// springs back before it settles.
double ease(Easing easing, double t);

struct TweenTargets {
  std::optional<double> x{}, y{}, alpha{}, rotation{};
};

using TransitionId = std::uint64_t;
using TimerId = std::uint64_t;

class Transitions {
 public:
  // Animates `object` from its current values to `to` over `durationMs`, starting at `now`.
  TransitionId start(const ObjectPtr& object, TweenTargets to, double durationMs, Easing easing,
                     std::int64_t now, std::function<void()> onComplete = {});
  void cancel(TransitionId id);
  bool running(TransitionId id) const { return active_.count(id) != 0; }
  std::size_t count() const { return active_.size(); }
  // Moves every animation to time `now`; completion callbacks run after all have moved.
  void update(std::int64_t now);

 private:
  struct Tween {
    std::weak_ptr<DisplayObject> object;
    TweenTargets from, to;
    double duration;
    Easing easing;
    std::int64_t startTime;
    std::function<void()> onComplete;
  };
  std::map<TransitionId, Tween> active_;
  TransitionId next_ = 1;
};

class Timers {
 public:
  // Calls `fn` after `delayMs`, `iterations` times (0 repeats without end).
  TimerId start(double delayMs, std::function<void()> fn, std::int64_t now, int iterations = 1);
  void cancel(TimerId id);
  bool running(TimerId id) const { return active_.count(id) != 0; }
  void update(std::int64_t now);

 private:
  struct Timer {
    double delay;
    std::int64_t startTime;
    int iterations;
    int fired = 0;
    std::function<void()> fn;
  };
  std::map<TimerId, Timer> active_;
  TimerId next_ = 1;
};

}  // namespace engine
