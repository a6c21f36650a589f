// The real window under an X display (xvfb-run): clicks sent from outside with xdotool reach the
// game as touches at the right content point at two window sizes, screenshots show the frame
// (the backdrop in its bands however the window is pulled), shapes and their smooth edges come
// out as in a headless frame, scripts replay through the real loop at real speed, and alert boxes
// answer by their buttons.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <array>
#include <thread>

#include "engine/backends/headless/headless.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/window.h"
#include "engine/engine.h"
#include "x11_windows.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratch() {
  const fs::path dir = fs::temp_directory_path() / ("roomescape-window-tests-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// Runs a command and returns what it printed. Through a file, not a pipe: an alert box is shown
// by a forked child that would keep a pipe's end open, and reading it would never end.
std::string shell(const std::string& command) {
  static std::atomic<int> counter{0};
  const fs::path out = scratch() / ("shell-" + std::to_string(counter++) + ".txt");
  if (std::system((command + " > '" + out.string() + "' 2>/dev/null").c_str()) == -1) return {};
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(out);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The Xlib look-ups run in a process of their own (this program, started again): an alert box
// is shown by a forked child, and a thread of ours inside Xlib at that moment would leave the
// child waiting on Xlib's lock for ever.
std::string self;

std::string findWindow(const std::string& title) { return shell("'" + self + "' --find-window '" + title + "'"); }

bool windowSize(const std::string& id, int& w, int& h) {
  std::istringstream in(shell("'" + self + "' --window-size " + id));
  return static_cast<bool>(in >> w >> h);
}

void askToClose(const std::string& id) { shell("'" + self + "' --close-window " + id); }

struct Touch {
  engine::TouchPhase phase;
  double x, y;
};

// The red, green and blue of a device pixel of an RGBA32 surface.
std::array<int, 3> rgb(const SDL_Surface* s, engine::Point p) {
  const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<int>(p.y) * s->pitch;
  const Uint8* q = row + static_cast<int>(p.x) * 4;
  return {q[0], q[1], q[2]};
}

// A scene that fills the content area with one red rectangle and records what touches it.
class ProbeScene : public engine::Scene {
 public:
  explicit ProbeScene(std::vector<Touch>& touches, std::function<void()> onEnded = {})
      : touches_(touches), onEnded_(std::move(onEnded)) {}
  void create() override {
    auto r = engine::makeRect(160, 240, 320, 480);
    r->fill = engine::Color{1, 0, 0, 1};
    r->onTouch = [this](const engine::TouchEvent& e) {
      touches_.push_back({e.phase, e.x, e.y});
      if (e.phase == engine::TouchPhase::Ended && onEnded_) onEnded_();
      return true;
    };
    insert(r);
  }

 private:
  std::vector<Touch>& touches_;
  std::function<void()> onEnded_;
};

void showProbe(engine::Engine& e, std::vector<Touch>& touches, std::function<void()> onEnded = {}) {
  e.scenes().registerScene("probe", [&touches, onEnded] { return std::make_unique<ProbeScene>(touches, onEnded); });
  e.gotoScene("probe");
  e.scenes().flush();
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// One window with the engine and loop, as runWindow builds them.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "no X display: run under xvfb-run";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::setWindowHints();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (window_) window_->detach();
    loop_.reset();
    engine_.reset();
    backend_.reset();
    window_.reset();
    SDL_Quit();
  }

  void open(const std::string& title, engine::PixelSize size) {
    engine::WindowSettings s;
    s.size = size;
    s.sizeGiven = true;
    s.title = title;
    window_ = engine::GameWindow::open(s);
    ASSERT_TRUE(window_);
    testing::internal::CaptureStderr();
    backend_ = std::make_unique<engine::SdlBackend>(engine::Platform::Desktop, false);
    testing::internal::GetCapturedStderr();
    engine::EngineConfig config;
    config.screenWidth = window_->pixelSize().w;
    config.screenHeight = window_->pixelSize().h;
    config.assetsRoot = scratch().string();
    config.dataDir = scratch().string();
    engine_ = std::make_unique<engine::Engine>(config, *backend_);
    window_->attach(*engine_);
    showProbe(*engine_, touches_);
    loop_ = std::make_unique<engine::WindowLoop>(*window_, *engine_, *backend_, false);
    loop_->runFor(300);  // mapped and drawn
  }

  // The window's screenshot, written to a file of that name and read back as RGBA32; null, with
  // a failure, when either step fails. The caller frees it.
  SDL_Surface* screenshot(const std::string& name) {
    const fs::path file = scratch() / (name + ".png");
    if (!window_->shot(file.string())) {
      ADD_FAILURE() << "no screenshot " << file;
      return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
      ADD_FAILURE() << IMG_GetError();
      return nullptr;
    }
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return shot;
  }

  // Runs the loop until `done` or `ms` pass.
  bool runUntil(const std::function<bool()>& done, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < end) loop_->runFor(20);
    return done();
  }

  std::unique_ptr<engine::GameWindow> window_;
  std::unique_ptr<engine::SdlBackend> backend_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::WindowLoop> loop_;
  std::vector<Touch> touches_;
};

TEST_F(WindowTest, OutsideClickIsATouchAtTheContentPointAtTwoSizes) {
  open("roomescape probe click", {640, 960});
  EXPECT_EQ(engine_->screen().pixelWidth(), 640);
  const std::string wid = findWindow("roomescape probe click");
  ASSERT_FALSE(wid.empty()) << "xdotool does not see the window";

  struct Case {
    engine::PixelSize size;
    engine::Point content;  // where to click
    engine::Point band;     // a device pixel in the letterbox band, or (-1, -1)
  };
  // The second size is wide: the content area (scale 0.625, 200 pixels wide) stands in the middle.
  for (const Case& c : {Case{{640, 960}, {100, 150}, {-1, -1}}, Case{{400, 300}, {300, 20}, {50, 150}}}) {
    SCOPED_TRACE(std::to_string(c.size.w) + "x" + std::to_string(c.size.h));
    if (!(window_->pixelSize() == c.size)) {
      SDL_SetWindowSize(window_->window(), c.size.w, c.size.h);
      ASSERT_TRUE(runUntil([&] { return engine_->screen().pixelWidth() == c.size.w &&
                                        engine_->screen().pixelHeight() == c.size.h; },
                           3000))
          << "the engine's screen did not follow the window";
    }
    const engine::Point device = engine_->screen().toDevice(c.content);
    const engine::PixelSize win = window_->windowSize(), px = window_->pixelSize();
    const int wx = static_cast<int>(device.x * win.w / px.w), wy = static_cast<int>(device.y * win.h / px.h);
    touches_.clear();
    std::thread click([&] {
      shell("xdotool mousemove --window " + wid + " " + std::to_string(wx) + " " + std::to_string(wy) + " click 1");
    });
    const bool ended = runUntil([&] { return !touches_.empty() && touches_.back().phase == engine::TouchPhase::Ended; }, 5000);
    click.join();
    ASSERT_TRUE(ended) << "the click never reached the game";
    ASSERT_EQ(touches_.front().phase, engine::TouchPhase::Began);
    // Within a device pixel of the point.
    const double tolerance = 1.0 / engine_->screen().scale();
    for (const Touch& t : touches_) {
      EXPECT_NEAR(t.x, c.content.x, tolerance);
      EXPECT_NEAR(t.y, c.content.y, tolerance);
    }

    SDL_Surface* shot = screenshot("shot-" + std::to_string(c.size.w));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, c.size.w);
    EXPECT_EQ(shot->h, c.size.h);
    EXPECT_EQ(rgb(shot, device), (std::array<int, 3>{255, 0, 0})) << "the probe's rectangle";
    if (c.band.x >= 0) {
      EXPECT_EQ(rgb(shot, c.band), (std::array<int, 3>{0, 0, 0})) << "the letterbox band";
    }
    SDL_FreeSurface(shot);
  }
}

// The backdrop fills the window's letterbox bands, wide or tall, and follows the window's size.
TEST_F(WindowTest, BackdropFillsTheBandsAsTheWindowIsResized) {
  open("roomescape probe backdrop", {320, 480});
  {
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(green);
    SDL_FillRect(green, nullptr, SDL_MapRGB(green->format, 0, 255, 0));
    fs::create_directories(scratch() / "assets");
    ASSERT_EQ(IMG_SavePNG(green, (scratch() / "assets" / "green.png").c_str()), 0);
    SDL_FreeSurface(green);
  }
  engine_->setBackdrop(engine::Backdrop{"assets/green.png", 320, 480});
  struct Case {
    engine::PixelSize size;
    engine::Point band;  // a device pixel in a band
  };
  for (const Case& c : {Case{{400, 300}, {50, 150}}, Case{{300, 600}, {150, 30}}}) {
    SCOPED_TRACE(std::to_string(c.size.w) + "x" + std::to_string(c.size.h));
    SDL_SetWindowSize(window_->window(), c.size.w, c.size.h);
    ASSERT_TRUE(runUntil([&] { return engine_->screen().pixelWidth() == c.size.w &&
                                      engine_->screen().pixelHeight() == c.size.h; },
                         3000))
        << "the engine's screen did not follow the window";
    SDL_Surface* shot = screenshot("backdrop-" + std::to_string(c.size.w));
    ASSERT_TRUE(shot);
    EXPECT_EQ(rgb(shot, c.band), (std::array<int, 3>{0, 255, 0})) << "the backdrop in the band";
    EXPECT_EQ(rgb(shot, engine_->screen().toDevice({160, 240})), (std::array<int, 3>{255, 0, 0}))
        << "the probe's rectangle over it";
    SDL_FreeSurface(shot);
  }
}

// A panel's shapes: the check button with its outline, an additive colour square, a turned
// arrow and a clock hand, over a dark backdrop.
class ShapesScene : public engine::Scene {
 public:
  void create() override {
    auto back = engine::makeRect(160, 240, 320, 480);
    back->fill = engine::Color{0.13, 0.17, 0.2, 1};
    insert(back);
    auto button = engine::makeCircle(160.3, 270.2, 20);
    button->fill = engine::Color{1, 0, 0, 1};
    button->stroke = engine::Color{0.2, 0.19, 0.187, 1};
    button->strokeWidth = 2;
    insert(button);
    auto square = engine::makeRoundedRect(80, 180, 50, 50, 10);
    square->fill = engine::Color{0.3, 0.3, 0.3, 1};
    square->stroke = engine::Color{0.2, 0.19, 0.187, 1};
    square->strokeWidth = 2;
    square->blend = engine::BlendMode::Add;
    insert(square);
    auto arrow = engine::makePolygon(220, 180, {{0, 10}, {40, 10}, {40, 0}, {70, 20}, {40, 40}, {40, 30}, {0, 30}});
    arrow->fill = engine::Color{1, 1, 1, 1};
    arrow->rotation = 225;
    insert(arrow);
    auto hand = engine::makeLine(160, 380, 180, 340, 3);
    hand->stroke = engine::Color{1, 0.8, 0, 0.7};
    insert(hand);
  }
};

// The window (here the GPU renderer, or its software fallback) and a headless frame of the same
// scene come out alike, smooth edges included: blending may round a level differently, no more.
TEST_F(WindowTest, ShapesLookTheSameAsInAHeadlessFrame) {
  open("roomescape probe shapes", {640, 960});
  engine_->scenes().registerScene("shapes", [] { return std::make_unique<ShapesScene>(); });
  engine_->gotoScene("shapes");
  engine_->scenes().flush();
  loop_->runFor(100);
  const fs::path inWindow = scratch() / "shapes-window.png", headless = scratch() / "shapes-headless.png";
  ASSERT_TRUE(window_->shot(inWindow.string()));
  engine::HeadlessHost host(*engine_);
  ASSERT_TRUE(host.shot(headless.string()));
  auto load = [](const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return s;
  };
  SDL_Surface* a = load(inWindow);
  SDL_Surface* b = load(headless);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  int worst = 0, edgePixels = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(pa[x + i] - pb[x + i]));
      // The button's edge: neither backdrop, outline nor red.
      if (y > 480 && y < 600 && pa[x] != pa[x + 4] && pa[x] > 60 && pa[x] < 240) ++edgePixels;
    }
  }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  EXPECT_LE(worst, 2) << "the window and the headless frame differ";
  EXPECT_GT(edgePixels, 20) << "the check button's edge has no mixed pixels";
}

// Clicks along the box's lower rows, from one side, until a button takes a click.
void clickFirstButtonFrom(const std::string& wid, bool fromLeft, const std::atomic<bool>& answered) {
  int w = 0, h = 0;
  if (!windowSize(wid, w, h)) return;
  for (int y = h - 6; y > h / 2 && !answered; y -= 6) {
    for (int i = 4; i < w - 4 && !answered; i += 10) {
      const int x = fromLeft ? i : w - i;
      shell("xdotool mousemove --window " + wid + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

TEST_F(WindowTest, AlertBoxAnswersWithTheButtonPressedAfterTheHandlerReturned) {
#if defined(__SANITIZE_ADDRESS__)
  // SDL shows the box from a forked child; this compiler's address sanitizer is not safe across
  // a fork while other threads (the mixer's, the renderer's) allocate: the child can wait on the
  // sanitizer's own lock for ever. The plain build runs this test.
  GTEST_SKIP() << "the alert box runs from a forked child, which the address sanitizer cannot follow";
#endif
  open("roomescape probe alert", {320, 480});
  struct Case {
    const char* title;
    enum { Left, Right, Close } how;
    std::optional<int> answer;
  };
  for (const Case& c : {Case{"Rate our game", Case::Left, 1}, Case{"Share our Game", Case::Right, 3},
                        Case{"More Games", Case::Close, std::nullopt}}) {
    SCOPED_TRACE(c.title);
    std::atomic<bool> answered{false};
    std::optional<int> answer = 42;
    bool handlerReturned = false;
    engine_->showAlert(c.title, "Pick one", {"Sure", "Later", "Never"}, [&](std::optional<int> b) {
      EXPECT_TRUE(handlerReturned) << "the answer came inside the handler that asked";
      answer = b;
      answered = true;
    });
    handlerReturned = true;
    std::thread person([&] {
      // The box is shown by a forked child: while it forks, this thread must hold no lock (of
      // the allocator, say) that the child would wait on for ever.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const std::string wid = findWindow(c.title);
      if (wid.empty()) return;
      if (c.how == Case::Close) {
        askToClose(wid);
      } else {
        clickFirstButtonFrom(wid, c.how == Case::Left, answered);
        // No button took a click: close the box so the test fails rather than hangs.
        if (!answered) askToClose(wid);
      }
    });
    const bool done = runUntil([&] { return answered.load(); }, 30000);
    person.join();
    ASSERT_TRUE(done) << "no answer";
    EXPECT_EQ(answer, c.answer);
    EXPECT_FALSE(engine_->alertOpen());
  }
}

// A script in a window: runWindow as the binary runs it, with the probe as the game.
struct ScriptRun {
  int status = -1;
  std::string log;
  std::string errors;  // what the run said on standard error, shown when it fails
  double seconds = 0;
};

ScriptRun runScript(const std::string& text, const engine::GameStart& start, engine::PixelSize size = {480, 720}) {
  engine::Options options;
  options.screenWidth = size.w;
  options.screenHeight = size.h;
  options.screenGiven = true;
  engine::EngineConfig config;
  config.assetsRoot = scratch().string();
  config.dataDir = scratch().string();
  std::istringstream in(text);
  ScriptRun run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto t0 = Clock::now();
  run.status = engine::runWindow(options, config, start, &in);
  run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  run.errors = testing::internal::GetCapturedStderr();
  run.log = testing::internal::GetCapturedStdout();
  return run;
}

class ScriptInWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "no X display: run under xvfb-run";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_F(ScriptInWindow, ReplaysAtRealSpeedWithTheHeadlessClockAndLog) {
  std::vector<Touch> touches;
  std::optional<int> answer;
  const fs::path shot = scratch() / "script-shot.png";
  const ScriptRun run = runScript(
      "wait 100\n"
      "tap 100 150\n"
      "state\n"
      "answer 2\n"
      "shot " + shot.string() + "\n"
      "wait 250\n"
      "state\n",
      [&](engine::Engine& e) {
        showProbe(e, touches, [&e, &answer] {
          e.showAlert("Probe", "Answer me", {"One", "Two"}, [&answer](std::optional<int> b) { answer = b; });
        });
      });
  EXPECT_EQ(run.status, 0) << run.log << run.errors;
  // The waits (100 + 50 + 50 + 250 ms) took real time, and the clock moved by them alone.
  EXPECT_GE(run.seconds, 0.45);
  EXPECT_NE(run.log.find("{\"t\":200,\"event\":\"state\",\"scene\":\"probe\",\"alerts\":[\"Probe\"]"), std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("{\"t\":200,\"event\":\"answer\",\"button\":2}"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("{\"t\":450,\"event\":\"state\",\"scene\":\"probe\",\"alerts\":[]"), std::string::npos)
      << run.log;
  EXPECT_EQ(answer, 2) << "the alert waited in the engine for the script's answer";
  ASSERT_EQ(touches.size(), 2u);
  for (const Touch& t : touches) {
    EXPECT_NEAR(t.x, 100, 1e-6);
    EXPECT_NEAR(t.y, 150, 1e-6);
  }
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_TRUE(s) << "no screenshot";
  EXPECT_EQ(s->w, 480);
  EXPECT_EQ(s->h, 720);
  SDL_FreeSurface(s);
}

TEST_F(ScriptInWindow, EndsWithTheExitStatusOfTheScript) {
  struct Case {
    const char* what;
    std::string script;
    int status;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"a bad line", "wait 10\njump 1 2\nwait 10\n", 2, "\"event\":\"error\",\"line\":2"},
      {"an answer with no alert open", "answer 1\n", 2, "\"event\":\"error\",\"line\":1"},
      {"quit", "quit\nwait 100000\n", 0, "\"event\":\"scene\""},
      {"a screenshot that cannot be written", "shot /nonexistent/dir/x.png\n", 1, "\"event\":\"scene\""},
      {"a screenshot to a full disk", "shot /dev/full\nstate\n", 1, "\"event\":\"scene\""},
  };
  for (const Case& c : cases) {
    std::vector<Touch> touches;
    const ScriptRun run = runScript(c.script, [&](engine::Engine& e) { showProbe(e, touches); }, {160, 240});
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.log << run.errors;
    EXPECT_NE(run.log.find(c.logged), std::string::npos) << c.what << "\n" << run.log;
  }
}

TEST_F(ScriptInWindow, ClosingTheWindowEndsTheRun) {
  std::vector<Touch> touches;
  const ScriptRun run = runScript("wait 60000\nstate\n", [&](engine::Engine& e) {
    showProbe(e, touches);
    // What the window's close button sends.
    e.startTimer(300, [] {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
  }, {160, 240});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_LT(run.seconds, 10);
  EXPECT_EQ(run.log.find("\"event\":\"state\""), std::string::npos) << "the run went on after the window closed";
}

// The game itself in a window: while the walkthrough page is open, a touch on the play icon
// beneath its rectangle reaches nothing; once it is closed, the same touch opens the level select.
TEST_F(ScriptInWindow, TheGuidePageTakesTheTouchesInItsRectangle) {
  const fs::path dir = scratch() / "guide";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "guide.script") << "tap 160 385\n"
                                         "tap 160 260\n"
                                         "wait 200\n"
                                         "state\n"
                                         "press 95 30\n"
                                         "release 95 30\n"
                                         "tap 160 260\n";
  const std::string log = shell("('" GAME_BINARY "' --script '" + (dir / "guide.script").string() + "' --data-dir '" +
                                (dir / "data").string() + "' --assets '" ROOMESCAPE_ASSETS_DIR
                                "' --screen 320x480; echo exit=$?)");
  EXPECT_NE(log.find("exit=0"), std::string::npos) << log;
  const auto state = log.find("\"event\":\"state\",\"scene\":\"menu\"");
  const auto closed = log.find("\"kind\":\"web-close\"");
  const auto levels = log.find("\"event\":\"scene\",\"name\":\"levels\"");
  ASSERT_NE(state, std::string::npos) << log;
  EXPECT_NE(log.find("\"text\":\"The guide has opened\"", state), std::string::npos) << "the panel is drawn";
  ASSERT_NE(closed, std::string::npos) << log;
  ASSERT_NE(levels, std::string::npos) << log;
  EXPECT_GT(levels, closed) << "the play icon beneath the page did nothing while it was open";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    const std::string what = argv[1];
    if (what == "--find-window") {
      std::puts(sdltest::findWindow(argv[2]).c_str());
      return 0;
    }
    if (what == "--window-size") {
      int w = 0, h = 0;
      if (sdltest::windowSize(argv[2], w, h)) std::printf("%d %d\n", w, h);
      return 0;
    }
    if (what == "--close-window") {
      sdltest::askToClose(argv[2]);
      return 0;
    }
  }
  self = fs::read_symlink("/proc/self/exe").string();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
