/*
 * Feeds pseudo-random input to the host's engine. Each step rolls one number to choose an action,
 * carries it out with waits on the host, then pauses briefly. Choices and positions come from one
 * seeded generator, so a changed order of draws changes the whole run.
 */
#include "engine/monkey.h"

#include <cstdio>

namespace engine {

Point Monkey::point() {
  const Box area = host_.engine().screen().visibleContent();
  return {pick(area.minX, area.maxX), pick(area.minY, area.maxY)};
}

void Monkey::touch(TouchPhase phase, Point p) {
  Engine& e = host_.engine();
  e.touchAtPixel(phase, e.screen().toDevice(p));
}

void Monkey::step() {
  Engine& e = host_.engine();
  const int kind = static_cast<int>(rng_() % 100);
  // With an alert open, rolls 0 to 9 dismiss it and 10 to 59 press a button. Higher rolls go on to
  // the drag, key or wait below.
  if (e.alertOpen() && kind < 60) {
    const int buttons = static_cast<int>(e.openAlerts().back().buttons.size());
    if (kind < 10 || buttons == 0) {
      e.answerAlert(std::nullopt);
    } else {
      // Buttons count from 1.
      e.answerAlert(1 + static_cast<int>(rng_() % static_cast<std::uint64_t>(buttons)));
    }
  } else if (kind < 60) {  // a tap
    const Point p = point();
    touch(TouchPhase::Began, p);
    host_.wait(pick(10, 120));
    touch(TouchPhase::Ended, p);
  } else if (kind < 75) {  // a drag
    Point p = point();
    touch(TouchPhase::Began, p);
    const int steps = 1 + static_cast<int>(rng_() % 12);
    for (int s = 0; s < steps; ++s) {
      host_.wait(16);
      p = {p.x + pick(-20, 20), p.y + pick(-20, 20)};
      touch(TouchPhase::Moved, p);
    }
    touch(TouchPhase::Ended, p);
  } else if (kind < 80) {
    e.key("back", true);
    e.key("back", false);
  } else {
    host_.wait(pick(0, 900));
  }
  host_.wait(pick(0, 60));
}

int runMonkey(ScriptHost& host, long events, std::uint64_t seed) {
  std::fprintf(stderr, "roomescape: random input, %ld events, seed %llu\n", events,
               static_cast<unsigned long long>(seed));
  Monkey monkey(host, seed);
  for (long i = 0; i < events; ++i) monkey.step();
  return 0;
}

}  // namespace engine
