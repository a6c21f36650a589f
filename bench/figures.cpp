// Whole-game figures, printed as one table: start-up to the first drawn menu frame, entering each
// room from the one before it (the old room destroyed, the new one built and its first frame
// drawn), and peak memory. Beside each figure stands its floor, the time to decode the same
// picture files and nothing else with the same image library, and the ratio of the two.
//
//   roomescape_figures [--screen WxH]
//   roomescape_figures [--screen WxH] --walkthrough FILE   the whole walk instead, every frame drawn
#include <SDL_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench_support.h"
#include "engine/script.h"
#include "framework/placeholder_room.h"

namespace {

using Clock = std::chrono::steady_clock;

// Decoding `files` (paths on disk) and nothing else.
double floorMs(const std::vector<std::string>& files) {
  const auto t0 = Clock::now();
  for (const std::string& f : files) {
    if (SDL_Surface* s = IMG_Load(f.c_str())) SDL_FreeSurface(s);
  }
  return bench::msSince(t0);
}

void row(const std::string& what, double ms, double floor, const std::string& note = "") {
  std::printf("| %-34s | %9.2f | %9.2f | %6.2f | %s\n", what.c_str(), ms, floor, floor > 0 ? ms / floor : 0.0,
              note.c_str());
}

long peakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Start-up grows with the rooms registered only by what registering costs: rooms are built when
// entered. Measured on fresh engines with that many extra scenes registered.
double startupWithRooms(int rooms, int w, int h) {
  engine::HeadlessBackend backend;
  engine::EngineConfig config;
  config.screenWidth = w;
  config.screenHeight = h;
  config.assetsRoot = ASSETS_ROOT;
  config.dataDir = (std::filesystem::temp_directory_path() / ("figures-" + std::to_string(getpid()))).string();
  const auto t0 = Clock::now();
  engine::Engine e(config, backend);
  for (int i = 0; i < rooms; ++i) {
    e.scenes().registerScene("extra" + std::to_string(i), [] { return std::make_unique<engine::Scene>(); });
  }
  game::start(e);
  engine::HeadlessHost host(e);
  host.render();
  return bench::msSince(t0);
}

// A room of `views` views (pictures of other rooms), entered from the menu with its first frame
// drawn: only what is shown is decoded then, so entry should not grow with the hidden views.
class ViewsRoom : public game::Room {
 public:
  ViewsRoom(int views) : Room(1), views_(views) {}

 private:
  void build() override {
    for (int i = 0; i < views_; ++i) {
      auto v = game::makeView("assets/rooms/room" + std::to_string(31 + i) + "/room_" + std::to_string(31 + i) + "_a.jpg", i == 0);
      if (i == 0) mainView = v;
      stack({v});
    }
    stack({homeKey()});
  }
  void listen() override {}
  int views_;
};

double enterViewsRoom(bench::GameRun& run, int views) {
  const std::string name = "views" + std::to_string(views);
  run.engine->scenes().registerScene(name, [views] { return std::make_unique<ViewsRoom>(views); });
  run.engine->gotoScene("menu");
  run.engine->scenes().flush();
  run.frame();
  const auto t0 = Clock::now();
  run.engine->gotoScene(name);
  run.engine->scenes().flush();
  run.frame();
  return bench::msSince(t0);
}

}  // namespace

// The walkthrough script run in this process with every frame drawn: time and peak memory.
int walkthrough(const char* file, int w, int h) {
  bench::GameRun run(w, h, "");
  run.host->setDrawEveryFrame(true);
  std::ifstream in(file);
  engine::ScriptRunner runner(*run.host);
  const auto t0 = Clock::now();
  const int status = runner.run(in);
  std::printf("walkthrough at %dx%d: %.2f s, %lld frames drawn, exit %d, peak memory %ld MB\n", w, h,
              bench::msSince(t0) / 1000, static_cast<long long>(run.engine->frameCount()), status, peakMb());
  return status;
}

int main(int argc, char** argv) {
  const auto processStart = Clock::now();
  int w = 640, h = 960;
  const char* walk = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    if (std::strcmp(argv[i], "--walkthrough") == 0) walk = argv[i + 1];
  }
  if (walk) return walkthrough(walk, w, h);
  bench::GameRun run(w, h);
  run.frame();
  const double startup = bench::msSince(processStart);
  auto decoded = run.host->canvas().takeDecoded();
  std::printf("\nScreen %dx%d (pictures %s)\n\n", w, h, run.engine->screen().variantSuffix());
  std::printf("| %-34s | %9s | %9s | %6s |\n", "figure", "ms", "floor ms", "ratio");
  std::printf("|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(11, '-').c_str(),
              std::string(11, '-').c_str(), std::string(8, '-').c_str());
  row("start-up to the first menu frame", startup, floorMs(decoded));

  double slowest = 0, total = 0;
  int slowestRoom = 0, rooms = 0;
  for (int n = 1; n <= 50; ++n) {
    if (game::isPlaceholderRoom(n)) continue;
    const auto t0 = Clock::now();
    run.enter(n);
    run.frame();
    const double ms = bench::msSince(t0);
    decoded = run.host->canvas().takeDecoded();
    row("enter level " + std::to_string(n), ms, floorMs(decoded), std::to_string(decoded.size()) + " pictures decoded");
    total += ms;
    ++rooms;
    if (ms > slowest) {
      slowest = ms;
      slowestRoom = n;
    }
  }
  std::printf("\nrooms built: %d; slowest entry: level %d, %.2f ms; mean %.2f ms\n", rooms, slowestRoom, slowest,
              rooms ? total / rooms : 0.0);
  std::printf("decoded pictures kept: %.1f MB\n", run.host->canvas().cachedBytes() / 1048576.0);
  std::printf("peak memory: %ld MB\n", peakMb());

  std::printf("\nRoom entry by views in the room (a fresh run each):");
  for (int k = 1; k <= 8; ++k) {
    bench::GameRun fresh(w, h);
    std::printf("  %d: %.1f ms", k, enterViewsRoom(fresh, k));
  }
  std::printf("\n");

  std::printf("\nStart-up by rooms registered:");
  for (int k = 10; k <= 50; k += 10) std::printf("  %d: %.1f ms", k, startupWithRooms(k, w, h));
  std::printf("\n");
  return 0;
}
