#include "engine/backends/web/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/backends/sdl/window.h"
#include "engine/backends/web/browser_decoder.h"
#include "engine/backends/web/page.h"
#include "engine/backends/web/user_agent.h"
#include "engine/backends/web/web_backend.h"

namespace engine {

namespace {

struct AlertAnswer {
  int id = 0;
  std::optional<int> button;
};
std::deque<AlertAnswer>& alertAnswers() {
  static std::deque<AlertAnswer> answers;
  return answers;
}

// Pictures decoded ahead are uploaded while a browser frame has used less than this (a browser
// frame at 60 per second is 16.7 ms; a picture's upload takes a few).
constexpr double kAheadWithinMs = 8;

// The game in the page, from the first frame to the page's end. The browser calls frame() on
// each of its animation frames; the engine's own 30 fps clock runs inside.
class BrowserGame {
 public:
  BrowserGame(Options options, EngineConfig config, GameStart start)
      : options_(std::move(options)), config_(std::move(config)), start_(std::move(start)) {}

  bool open();
  void frame();
  // The `state` event on the game's log, as a script's `state` command prints it (what is drawn,
  // each text at its measured size): the browser tests compare it with the headless game's.
  void logState();
  // A hidden page is an app in the background: its time does not pass for the game and its
  // sound stops. Called by the page as it is hidden or shown, when no frames come.
  void setHidden(bool hidden);

 private:
  enum class Phase { Loading, Playing };
  std::int64_t clock() const;
  void startGame();
  void handle(const SDL_Event& event);
  void catchUp();
  void feed(const FingerEvent& finger);
  void back(bool fromHistory);
  void showAlerts();
  void answerAlerts();
  bool sceneReady();

  Options options_;
  EngineConfig config_;
  GameStart start_;
  Phase phase_ = Phase::Loading;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<WebBackend> backend_;
  std::unique_ptr<Engine> engine_;
  SingleFinger finger_;
  double origin_ = 0;
  std::int64_t skipped_ = 0;
  double hiddenSince_ = 0;  // 0 while the page is shown
  std::string shownScene_;
  std::string assetSuffix_;  // the picture variant the page fetches
  bool waitingForScene_ = false;
  bool firstFrameShown_ = false;
  bool soundsDecoded_ = false;
  std::uint64_t shownSignature_ = 0;
  std::int64_t shownAt_ = 0;
  bool redraw_ = true;
};

bool BrowserGame::open() {
  // The saved game is read in from the browser's storage while the canvas is being set up.
  web_mount_storage(config_.dataDir.c_str());
  setWindowHints();
  // One touch is one finger: SDL's mouse events made from touches, and touches made from the
  // mouse, stay out.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "roomescape: the browser gives no canvas to draw on: %s\n", SDL_GetError());
    return false;
  }
  WindowSettings settings;  // resizable: the canvas takes the size the page gives it
  window_ = GameWindow::open(settings);
  if (!window_) return false;
  const PixelSize px = window_->pixelSize();
  config_.screenWidth = px.w;
  config_.screenHeight = px.h;
  if (!options_.platform) {
    char* agent = web_user_agent();
    config_.platform = platformFromUserAgent(agent ? agent : "", web_max_touch_points());
    std::free(agent);
  }
  assetSuffix_ = Screen(px.w, px.h).variantSuffix();
  web_begin_assets(assetSuffix_.c_str(), toString(config_.platform));
  origin_ = emscripten_get_now();
  return true;
}

std::int64_t BrowserGame::clock() const {
  const double now = hiddenSince_ > 0 ? hiddenSince_ : emscripten_get_now();
  return static_cast<std::int64_t>(now - origin_) - skipped_;
}

void BrowserGame::startGame() {
  backend_ = std::make_unique<WebBackend>(config_.platform);
  engine_ = std::make_unique<Engine>(config_, *backend_);
  backend_->serve(*engine_);
  if (web_log_wanted()) engine_->log().writeTo(stdout);
  // Pictures wanted next are decoded by the browser, off the page's thread, where it can.
  window_->setPictureDecoder([] { return BrowserDecoder::make(); });
  window_->attach(*engine_);
  start_(*engine_);
  // The game starts at 0 on the engine's clock, now.
  origin_ = emscripten_get_now();
  skipped_ = 0;
  phase_ = Phase::Playing;
}

void BrowserGame::frame() {
  const double frameStart = emscripten_get_now();
  if (phase_ == Phase::Loading) {
    // Settings are read from the browser's storage, and the menu's pictures are in, before the
    // game starts: a first run is never taken for a lost file.
    // Touches before the first frame are not for a game nobody has seen.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (!web_storage_ready() || !web_scene_ready("menu")) return;
    startGame();
  }
  // Whether the scene on screen has its pictures now decides whether this frame's input counts;
  // the input may change the scene, which is then looked at again.
  sceneReady();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (!waitingForScene_) {
    for (int n = web_take_history_backs(); n > 0; --n) back(/*fromHistory=*/true);
    answerAlerts();
  }
  if (!sceneReady()) return;
  // The sounds are decoded once the menu is on screen and their files are in.
  if (firstFrameShown_ && !soundsDecoded_ && web_scene_ready("sounds")) {
    soundsDecoded_ = true;
    backend_->decodeSounds();
  }
  catchUp();
  showAlerts();
  if (hiddenSince_ > 0) return;
  window_->follow();
  // A page made larger or smaller (a phone turned, a window resized) may want other pictures:
  // the page fetches them; until they come, the engine takes the ones there are.
  if (assetSuffix_ != engine_->screen().variantSuffix()) {
    assetSuffix_ = engine_->screen().variantSuffix();
    web_begin_assets(assetSuffix_.c_str(), toString(config_.platform));
  }
  const std::int64_t now = clock();
  const std::uint64_t signature = frameSignature(*engine_);
  if (redraw_ || signature != shownSignature_ || now - shownAt_ >= WindowLoop::kRedrawMs) {
    window_->draw();
    shownSignature_ = signature;
    shownAt_ = now;
    redraw_ = false;
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      web_first_frame();
    }
  }
  // The rest of the browser's frame: pictures the browser has decoded ahead are uploaded, one
  // each time, while the frame has used little of its time.
  window_->decodeAhead([frameStart] { return emscripten_get_now() - frameStart < kAheadWithinMs; });
}

// The scene on screen has its pictures; while they are being fetched the game holds still (no
// time passes, and touches go nowhere), as a phone does while it loads a room.
bool BrowserGame::sceneReady() {
  const Scene* scene = engine_->scenes().current();
  const std::string name = scene ? scene->name() : std::string();
  if (name != shownScene_) {
    shownScene_ = name;
    web_scene_shown(name.c_str());
    waitingForScene_ = true;
  }
  if (waitingForScene_) {
    if (!web_scene_ready(name.c_str())) {
      // Time spent waiting does not count.
      skipped_ = static_cast<std::int64_t>(emscripten_get_now() - origin_) - engine_->now();
      return false;
    }
    // Nothing was drawn while the pictures came, so the canvas never looked for them before
    // they were there: what it holds stays (the pictures the rooms share, the backdrop). Only
    // files that came after the network was back may have been looked for in vain before.
    waitingForScene_ = false;
    if (web_take_late_files()) window_->renewCanvas();
    redraw_ = true;
  }
  return true;
}

void BrowserGame::logState() {
  if (engine_) engine_->log().emit(engine_->now(), "state", engine_->stateFields());
}

void BrowserGame::setHidden(bool hidden) {
  if (hidden && hiddenSince_ == 0) {
    hiddenSince_ = std::max(1.0, emscripten_get_now());
    if (backend_) backend_->pauseAudio(true);
  } else if (!hidden && hiddenSince_ > 0) {
    skipped_ += static_cast<std::int64_t>(emscripten_get_now() - hiddenSince_);
    hiddenSince_ = 0;
    if (backend_) backend_->pauseAudio(false);
    redraw_ = true;
  }
}

void BrowserGame::catchUp() {
  std::int64_t now = clock();
  if (now - engine_->now() > WindowLoop::kMaxCatchUpMs) {
    skipped_ += now - engine_->now() - WindowLoop::kMaxCatchUpMs;
    now = clock();
  }
  engine_->advanceTo(std::max(engine_->now(), now));
}

void BrowserGame::feed(const FingerEvent& f) {
  catchUp();
  engine_->touchAtPixel(f.phase, f.pixel, 0);
}

void BrowserGame::back(bool fromHistory) {
  catchUp();
  backend_->beginBack(fromHistory);
  engine_->key("back", true);
  engine_->key("back", false);
  const bool leave = backend_->endBack();
  if (fromHistory) {
    if (leave) web_leave_history();
    else web_rearm_history();
  }
}

void BrowserGame::showAlerts() {
  // The page shows each alert as its dialog, the latest on top; the answer comes in a later
  // frame, as the engine expects.
  while (backend_->alertWaiting()) {
    const std::optional<AlertRequest> alert = backend_->takeAlert();
    if (!alert) break;
    web_show_alert(alert->id, alert->title.c_str(), alert->message.c_str(),
                   nlohmann::json(alert->buttons).dump().c_str());
  }
}

void BrowserGame::answerAlerts() {
  auto& answers = alertAnswers();
  while (!answers.empty()) {
    const AlertAnswer a = answers.front();
    answers.pop_front();
    catchUp();
    engine_->answerAlert(a.button, a.id);
  }
}

void BrowserGame::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          window_->follow();
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          // (The page itself says when it is hidden, at once: see setHidden.)
          if (auto f = finger_.cancel()) feed(*f);
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (auto f = finger_.cancel()) feed(*f);
          break;
        default:
          break;
      }
      return;
    case SDL_RENDER_DEVICE_RESET:
      window_->renewCanvas();
      redraw_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      return;
    default:
      break;
  }
  if (waitingForScene_) return;  // touches while a room loads go nowhere
  if (auto f = finger_.translate(e, window_->windowSize(), window_->pixelSize())) {
    feed(*f);
    return;
  }
  if (auto down = backKey(e, /*desktopKeys=*/true)) {
    // Escape (or Backspace) is the phone's Back: pressed, then released.
    if (*down) back(/*fromHistory=*/false);
  }
}

BrowserGame* theGame = nullptr;

void runFrame() { theGame->frame(); }

}  // namespace

int runBrowser(const Options& options, const EngineConfig& config, const GameStart& start) {
  // The game outlives this call: the browser runs its frames after the program's start returns.
  theGame = new BrowserGame(options, config, start);
  if (!theGame->open()) return 1;
  emscripten_set_main_loop(runFrame, 0, /*simulate_infinite_loop=*/0);
  return 0;
}

}  // namespace engine

// The page was hidden (1) or shown again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_hidden(int hidden) {
  if (engine::theGame) engine::theGame->setHidden(hidden != 0);
}

// The game's `state` event, on the log the page prints with "#log" in its address.
extern "C" EMSCRIPTEN_KEEPALIVE void web_log_state() {
  if (engine::theGame) engine::theGame->logState();
}

// The page's dialog was answered: `button` counts from 1; 0 is dismissed without a button.
extern "C" EMSCRIPTEN_KEEPALIVE void web_alert_answered(int id, int button) {
  engine::alertAnswers().push_back({id, button > 0 ? std::optional<int>(button) : std::nullopt});
}
