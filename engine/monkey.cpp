#include "engine/monkey.h"

#include <cstdio>
#include <random>

namespace engine {

int runMonkey(ScriptHost& host, long events, std::uint64_t seed) {
  Engine& e = host.engine();
  std::mt19937_64 rng(seed);
  const Box area = e.screen().visibleContent();
  auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto point = [&]() { return Point{pick(area.minX, area.maxX), pick(area.minY, area.maxY)}; };
  auto touch = [&](TouchPhase phase, Point p) { e.touchAtPixel(phase, e.screen().toDevice(p)); };
  std::fprintf(stderr, "roomescape: monkey run of %ld events, seed %llu\n", events,
               static_cast<unsigned long long>(seed));
  for (long i = 0; i < events; ++i) {
    const int kind = static_cast<int>(rng() % 100);
    if (e.alertOpen() && kind < 60) {
      const int buttons = static_cast<int>(e.openAlerts().back().buttons.size());
      if (kind < 10 || buttons == 0) {
        e.answerAlert(std::nullopt);
      } else {
        e.answerAlert(1 + static_cast<int>(rng() % buttons));
      }
    } else if (kind < 60) {  // a tap
      const Point p = point();
      touch(TouchPhase::Began, p);
      host.wait(pick(10, 120));
      touch(TouchPhase::Ended, p);
    } else if (kind < 75) {  // a drag
      Point p = point();
      touch(TouchPhase::Began, p);
      const int steps = 1 + static_cast<int>(rng() % 12);
      for (int s = 0; s < steps; ++s) {
        host.wait(16);
        p = {p.x + pick(-20, 20), p.y + pick(-20, 20)};
        touch(TouchPhase::Moved, p);
      }
      touch(TouchPhase::Ended, p);
    } else if (kind < 82) {
      e.key("back", true);
      e.key("back", false);
    } else {
      host.wait(pick(0, 900));
    }
    host.wait(pick(0, 60));
  }
  return 0;
}

}  // namespace engine
