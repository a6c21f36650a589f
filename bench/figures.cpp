// Whole-game figures, printed as one table: start-up to the first drawn menu frame, opening the
// level select, entering each room from the one before it (the old room destroyed, the new one
// built and its first frame drawn), and peak memory. Beside each figure stands its floor, the
// time to decode the pictures that frame shows for the first time and nothing else with the same
// image library, the ratio of the two, and how many of those pictures were decoded ahead. Before
// each entry the scene before it is played for a second of frames, and the decoding thread is
// let finish, as in the seconds a player spends there.
//
//   roomescape_figures [--screen WxH] [--no-decode-ahead]
//   roomescape_figures [--screen WxH] [--no-decode-ahead] --walkthrough FILE   the whole walk instead, every frame drawn
#include <SDL_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// A frame that shows no picture for the first time has no floor to speak of.
constexpr double kNoFloorMs = 0.01;

void row(const std::string& what, double ms, double floor, const std::string& note = "", const std::string& ahead = "") {
  char ratio[16] = "     -";
  if (floor >= kNoFloorMs) std::snprintf(ratio, sizeof ratio, "%6.2f", ms / floor);
  std::printf("| %-34s | %9.2f | %9.2f | %6s | %-12s | %s\n", what.c_str(), ms, floor, ratio, ahead.c_str(),
              note.c_str());
}

// What the frame just drawn showed for the first time: the pictures decoded as it was drawn and
// those that were ready ahead, as paths on disk.
struct FirstShown {
  std::vector<std::string> files;
  std::size_t ahead = 0;
  std::string aheadNote() const { return std::to_string(ahead) + " of " + std::to_string(files.size()) + " ahead"; }
};

FirstShown firstShown(bench::GameRun& run) {
  FirstShown out;
  out.files = run.host->canvas().takeDecoded();
  for (const std::string& f : run.host->canvas().takeReadyAhead()) {
    out.files.push_back(run.engine->resolvePicture(f));
    ++out.ahead;
  }
  return out;
}

// The scene on screen played for a second, every frame drawn, then the decoding thread let finish.
void play(bench::GameRun& run) {
  run.host->setDrawEveryFrame(true);
  run.host->wait(1000);
  run.host->setDrawEveryFrame(false);
  run.host->canvas().finishDecodingAhead();
  firstShown(run);  // what the second of play drew for the first time is not the entry's
  run.host->canvas().takeTextsRendered();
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

// Runs a script as the headless host does with every frame drawn, timing each frame and the idle
// step after it (where pictures decoded ahead are uploaded).
class TimedHost : public engine::ScriptHost {
 public:
  explicit TimedHost(bench::GameRun& run) : run_(run) {}
  engine::Engine& engine() override { return *run_.engine; }
  bool shot(const std::string& file) override { return run_.host->shot(file); }
  void wait(double ms) override {
    fraction_ += ms;
    const double whole = std::floor(fraction_);
    fraction_ -= whole;
    engine::Engine& e = *run_.engine;
    const std::int64_t target = e.now() + static_cast<std::int64_t>(whole);
    while (e.nextFrameTime() <= target) {
      e.advanceTo(e.nextFrameTime());
      auto t0 = Clock::now();
      run_.host->render();
      const double drawn = bench::msSince(t0);
      t0 = Clock::now();
      run_.host->idle();
      slowestIdle = std::max(slowestIdle, bench::msSince(t0));
      frames.push_back(drawn);
    }
    e.advanceTo(target);
  }
  std::vector<double> frames;
  double slowestIdle = 0;

 private:
  bench::GameRun& run_;
  double fraction_ = 0;
};

// The walkthrough script run in this process with every frame drawn: time, frame times and peak
// memory.
int walkthrough(const char* file, int w, int h) {
  bench::GameRun run(w, h, "");
  TimedHost host(run);
  std::ifstream in(file);
  engine::ScriptRunner runner(host);
  const auto t0 = Clock::now();
  const int status = runner.run(in);
  std::printf("walkthrough at %dx%d%s: %.2f s, %lld frames drawn, exit %d, peak memory %ld MB\n", w, h,
              bench::GameRun::decodeAhead ? "" : " without decoding ahead", bench::msSince(t0) / 1000, static_cast<long long>(run.engine->frameCount()), status, peakMb());
  std::vector<double> sorted = host.frames;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    // The slowest frames are the ones that enter a room or open a view whose pictures were not
    // ready; the busiest steady frame is the one just below them.
    std::printf("  frames drawn: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms; slowest idle step %.2f ms\n",
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), host.slowestIdle);
  }
  return status;
}

int main(int argc, char** argv) {
  const auto processStart = Clock::now();
  int w = 640, h = 960;
  const char* walk = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-decode-ahead") == 0) bench::GameRun::decodeAhead = false;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    if (std::strcmp(argv[i], "--walkthrough") == 0) walk = argv[i + 1];
  }
  if (walk) return walkthrough(walk, w, h);
  // A first run: the level select aims at level 1.
  bench::GameRun run(w, h, R"({"lastLevelOpened":1})");
  run.frame();
  const double startup = bench::msSince(processStart);
  FirstShown shown = firstShown(run);
  std::printf("\nScreen %dx%d (pictures %s)%s\n\n", w, h, run.engine->screen().variantSuffix(),
              bench::GameRun::decodeAhead ? "" : ", without decoding ahead");
  std::printf("| %-34s | %9s | %9s | %6s | %-12s |\n", "figure", "ms", "floor ms", "ratio", "ready");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(11, '-').c_str(),
              std::string(11, '-').c_str(), std::string(8, '-').c_str(), std::string(14, '-').c_str());
  row("start-up to the first menu frame", startup, floorMs(shown.files), "", shown.aheadNote());

  play(run);
  auto t0 = Clock::now();
  run.engine->gotoScene("levels");
  run.engine->scenes().flush();
  run.frame();
  double ms = bench::msSince(t0);
  shown = firstShown(run);
  row("open the level select", ms, floorMs(shown.files), "", shown.aheadNote());
  play(run);

  double slowest = 0, slowestFloor = 0, total = 0, totalFloor = 0, worstRatio = 0;
  int slowestRoom = 0, worstRoom = 0, rooms = 0;
  std::size_t ready = 0, needed = 0;
  for (int n = 1; n <= 50; ++n) {
    if (game::isPlaceholderRoom(n)) continue;
    t0 = Clock::now();
    run.enter(n);
    const double built = bench::msSince(t0);
    run.frame();
    ms = bench::msSince(t0);
    shown = firstShown(run);
    const double floor = floorMs(shown.files);
    char split[96];
    std::snprintf(split, sizeof split, ", %zu texts rendered; built in %.2f ms, first frame %.2f ms",
                  run.host->canvas().takeTextsRendered().size(), built, ms - built);
    row("enter level " + std::to_string(n), ms, floor,
        std::to_string(shown.files.size() - shown.ahead) + " pictures decoded" + split, shown.aheadNote());
    total += ms;
    totalFloor += floor;
    ready += shown.ahead;
    needed += shown.files.size();
    ++rooms;
    if (ms > slowest) {
      slowest = ms;
      slowestFloor = floor;
      slowestRoom = n;
    }
    if (floor >= kNoFloorMs && ms / floor > worstRatio) {
      worstRatio = ms / floor;
      worstRoom = n;
    }
    play(run);
  }
  std::printf("\nrooms built: %d; slowest entry: level %d, %.2f ms; mean %.2f ms\n", rooms, slowestRoom, slowest,
              rooms ? total / rooms : 0.0);
  std::printf("mean entry against the mean floor: %.2f ms / %.2f ms = %.2fx; slowest room against its floor: %.2fx;\n"
              "highest ratio of a room with pictures to decode: level %d, %.2fx\n",
              rooms ? total / rooms : 0.0, rooms ? totalFloor / rooms : 0.0, totalFloor > 0 ? total / totalFloor : 0.0,
              slowestFloor >= kNoFloorMs ? slowest / slowestFloor : 0.0, worstRoom, worstRatio);
  std::printf("pictures of the rooms' first frames ready ahead: %zu of %zu\n", ready, needed);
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
