/*
 * Advances property animations and timers to the time passed to update. Both classes keep their
 * entries in a map under increasing ids, so entries are visited in the order they were started.
 * Callbacks run outside the walk over the map, which lets them start or cancel entries.
 */
#include "engine/motion.h"

#include <cmath>
#include <vector>

namespace engine {

double ease(Easing easing, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::OutElastic: {
      // The classic elastic curve: period 0.3 of the duration, amplitude 1.
      const double p = 0.3;
      const double s = p / 4;
      // The shift of a quarter period makes the curve begin at 0, as sin(-pi/2) + 1. At t = 0.15
      // it gives about 1.35, well past the end.
      return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
    }
  }
  return t;
}

namespace {
double lerp(double a, double b, double f) { return a + (b - a) * f; }
}  // namespace

TransitionId Transitions::start(const ObjectPtr& object, TweenTargets to, double durationMs,
                                Easing easing, std::int64_t now, std::function<void()> onComplete) {
  Tween tw;
  tw.object = object;
  if (object) {
    tw.from = {object->x, object->y, object->alpha, object->rotation};
  }
  tw.to = to;
  tw.duration = durationMs;
  tw.easing = easing;
  tw.startTime = now;
  tw.onComplete = std::move(onComplete);
  const TransitionId id = next_++;
  active_.emplace(id, std::move(tw));
  return id;
}

void Transitions::cancel(TransitionId id) { active_.erase(id); }

void Transitions::update(std::int64_t now) {
  std::vector<std::function<void()>> finished;
  for (auto it = active_.begin(); it != active_.end();) {
    Tween& tw = it->second;
    ObjectPtr obj = tw.object.lock();
    // Dropped without calling onComplete; a null object given to start ends the same way.
    if (!obj) {  // the object went with its scene
      it = active_.erase(it);
      continue;
    }
    const double elapsed = static_cast<double>(now - tw.startTime);
    const double t = tw.duration <= 0 ? 1.0 : std::min(1.0, elapsed / tw.duration);
    const double f = t >= 1 ? 1.0 : ease(tw.easing, t);
    // Only properties with a target are written, so the others stay free to change elsewhere.
    if (tw.to.x) obj->x = lerp(*tw.from.x, *tw.to.x, f);
    if (tw.to.y) obj->y = lerp(*tw.from.y, *tw.to.y, f);
    if (tw.to.alpha) obj->alpha = lerp(*tw.from.alpha, *tw.to.alpha, f);
    if (tw.to.rotation) obj->rotation = lerp(*tw.from.rotation, *tw.to.rotation, f);
    if (t >= 1) {
      if (tw.onComplete) finished.push_back(std::move(tw.onComplete));
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& fn : finished) fn();
}

TimerId Timers::start(double delayMs, std::function<void()> fn, std::int64_t now, int iterations) {
  const TimerId id = next_++;
  active_.emplace(id, Timer{delayMs, now, iterations, 0, std::move(fn)});
  return id;
}

void Timers::cancel(TimerId id) { active_.erase(id); }

void Timers::update(std::int64_t now) {
  // Collect what is due first: a timer's function may start or cancel timers.
  std::vector<TimerId> due;
  for (auto& [id, t] : active_) {
    // Measured from the start, so late frames add no drift: with a delay of 100, the third call is
    // due at 300. One update fires a timer at most once.
    if (static_cast<double>(now - t.startTime) >= t.delay * (t.fired + 1)) due.push_back(id);
  }
  for (TimerId id : due) {
    auto it = active_.find(id);
    if (it == active_.end()) continue;  // cancelled by an earlier timer of this frame
    Timer& t = it->second;
    ++t.fired;
    // Copied because the function may cancel its own timer, which destroys the stored one.
    std::function<void()> fn = t.fn;
    if (t.iterations > 0 && t.fired >= t.iterations) active_.erase(it);
    if (fn) fn();
  }
}

}  // namespace engine
