// Micro-benchmarks: touch delivery through a room's display tree, building a room with its
// pictures decoded, drawing a frame in the software renderer, saving the settings.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include "bench_support.h"
#include "engine/shape_coverage.h"
#include "shell/settings.h"

namespace {

// The room with the most display objects.
int busiestRoom(bench::GameRun& run) {
  int best = 1;
  std::size_t most = 0;
  for (int n = 1; n <= 50; ++n) {
    run.enter(n);
    const std::size_t count = run.engine->drawList().size();
    if (count > most) {
      most = count;
      best = n;
    }
  }
  return best;
}

void TouchDelivery(benchmark::State& state) {
  bench::GameRun run(640, 960);
  const int room = busiestRoom(run);
  run.enter(room);
  state.SetLabel("level " + std::to_string(room) + ", " + std::to_string(run.engine->drawList().size()) + " objects");
  for (auto _ : state) {
    // The letterbox corner: every object is tested, none acts.
    run.engine->touchAtContent(engine::TouchPhase::Moved, {-30, -40});
  }
}
BENCHMARK(TouchDelivery);

void BuildRoomWithPictures(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  bench::GameRun run(640, 960);
  for (auto _ : state) {
    run.engine->gotoScene("dummyscene");
    run.engine->scenes().flush();
    run.enter(level);
    std::vector<std::string> files;
    bench::picturesOf(run.engine->scenes().current()->view(), files);
    for (const std::string& f : files) {
      SDL_Surface* s = IMG_Load(run.engine->resolvePicture(f).c_str());
      if (s) SDL_FreeSurface(s);
    }
  }
}
BENCHMARK(BuildRoomWithPictures)->DenseRange(1, 50, 7)->Unit(benchmark::kMillisecond);

void DrawFrame(benchmark::State& state) {
  bench::GameRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int room = busiestRoom(run);
  run.enter(room);
  run.frame();  // pictures decoded once, as after the first frame
  state.SetLabel("level " + std::to_string(room));
  for (auto _ : state) run.frame();
}
BENCHMARK(DrawFrame)->Args({640, 960})->Args({1280, 1920})->Unit(benchmark::kMillisecond);

// The scene with the most shapes: thirty rounded cells and their numbers.
void DrawLevelSelect(benchmark::State& state) {
  bench::GameRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  run.engine->gotoScene("levels");
  run.engine->scenes().flush();
  run.frame();  // pictures decoded and shape masks made once, as after the first frame
  for (auto _ : state) run.frame();
}
BENCHMARK(DrawLevelSelect)->Args({640, 960})->Args({1280, 1920})->Unit(benchmark::kMillisecond);

// Making one shape's mask when it is first drawn: a level-select cell, or a check button with its
// outline, at a scale of 2 and of 4.
void MakeShapeMask(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(1));
  auto shape = state.range(0) == 0 ? engine::makeRoundedRect(0, 0, 50, 50, 5) : engine::makeCircle(0, 0, 20);
  state.SetLabel(state.range(0) == 0 ? "cell" : "check button");
  const engine::Box everywhere{-1e9, -1e9, 1e9, 1e9};
  for (auto _ : state) {
    engine::Contour outline = engine::shapeOutline(*shape, scale);
    for (engine::Point& p : outline) p = {p.x * scale + 0.3, p.y * scale + 0.6};
    benchmark::DoNotOptimize(engine::coverage({outline}, everywhere));
    if (state.range(0) == 1) benchmark::DoNotOptimize(engine::coverage(engine::strokeBand(outline, 2 * scale), everywhere));
  }
}
BENCHMARK(MakeShapeMask)->Args({0, 2})->Args({0, 4})->Args({1, 2})->Args({1, 4})->Unit(benchmark::kMicrosecond);

void SettingsSave(benchmark::State& state) {
  bench::GameRun run(640, 960);
  for (auto _ : state) game::gamesettings().save(*run.engine);
}
BENCHMARK(SettingsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
