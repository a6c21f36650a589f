#include "engine/backends/sdl/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/backends/sdl/alert_box.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/canvas.h"

namespace engine {

namespace {

// Room left on the display for the window's title bar when the window is fitted to it.
constexpr int kDecorationAllowance = 48;

std::int64_t frameTime(std::int64_t frame) { return frame * 1000 / kFramesPerSecond; }
std::int64_t frameAt(std::int64_t ms) { return ms * kFramesPerSecond / 1000; }

// Mixes values into a 64-bit FNV-1a hash.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  void num(double v) { bytes(&v, sizeof v); }
  void str(const std::string& v) {
    num(static_cast<double>(v.size()));
    bytes(v.data(), v.size());
  }
  void color(const std::optional<Color>& c) {
    num(c ? 1 : 0);
    if (c) {
      num(c->r), num(c->g), num(c->b), num(c->a);
    }
  }
};

}  // namespace

std::uint64_t frameSignature(const Engine& engine) {
  Hash h;
  h.num(engine.screen().pixelWidth());
  h.num(engine.screen().pixelHeight());
  for (const DrawItem& item : engine.drawList()) {
    if (item.areaOnly) continue;
    const DisplayObject& o = *item.object;
    h.bytes(&item.object, sizeof item.object);
    const Affine& t = item.transform;
    h.num(t.a), h.num(t.b), h.num(t.c), h.num(t.d), h.num(t.tx), h.num(t.ty);
    h.num(item.alpha);
    h.num(item.clip ? 1 : 0);
    if (item.clip) h.num(item.clip->minX), h.num(item.clip->minY), h.num(item.clip->maxX), h.num(item.clip->maxY);
    h.num(static_cast<double>(o.type()));
    h.num(static_cast<double>(o.blend));
    h.num(o.exposure), h.num(o.width), h.num(o.height), h.num(o.cornerRadius), h.num(o.radius);
    h.num(o.strokeWidth), h.num(o.fontSize);
    h.num(static_cast<double>(o.points.size()));
    for (const Point& p : o.points) h.num(p.x), h.num(p.y);
    h.color(o.fill);
    h.color(o.stroke);
    h.str(o.file);
    h.str(o.text);
  }
  if (const Backdrop* b = engine.backdrop()) {
    h.str(b->file);
    h.num(b->width), h.num(b->height);
  }
  if (engine.config().debugHotspots && engine.debugRects) {
    for (const Box& b : engine.debugRects()) h.num(b.minX), h.num(b.minY), h.num(b.maxX), h.num(b.maxY);
  }
  return h.h;
}

void setWindowHints() {
  // Android's Back key comes to the game as a key; the game decides what it does.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The mouse is the desktop's finger; touches are fingers: neither is turned into the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  SDL_SetHint(SDL_HINT_APP_NAME, "roomescape");
  // A click that brings the window forward is also a touch, as a finger on a phone would be.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// ---- the window ----

std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& s) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  const bool phone = hostPlatform() != Platform::Desktop;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  PixelSize size = s.size;
  if (phone) {
    flags |= SDL_WINDOW_FULLSCREEN;
  } else if (s.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else if (!s.sizeGiven) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      size = fitInside(size, {usable.w, usable.h - kDecorationAllowance});
    }
  }
  w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (!w->window_) {
    std::fprintf(stderr, "roomescape: cannot open a window: %s (--headless runs without a display)\n",
                 SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 80, 120);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
  if (w->renderer_) {
    w->accelerated_ = true;
  } else {
    std::fprintf(stderr, "roomescape: no GPU renderer (%s); drawing in software\n", SDL_GetError());
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) {
    std::fprintf(stderr, "roomescape: cannot draw into the window: %s\n", SDL_GetError());
    return nullptr;
  }
  // --screen is in device pixels: on a high-DPI display the window is made smaller to match.
  if (s.sizeGiven && !s.fullscreen && !phone) {
    const PixelSize px = w->pixelSize(), win = w->windowSize();
    if (px.w > 0 && px.h > 0 && (px.w != s.size.w || px.h != s.size.h) && px.w != win.w) {
      SDL_SetWindowSize(w->window_, s.size.w * win.w / px.w, s.size.h * win.h / px.h);
    }
  }
  return w;
}

GameWindow::~GameWindow() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

PixelSize GameWindow::windowSize() const {
  PixelSize s;
  SDL_GetWindowSize(window_, &s.w, &s.h);
  return s;
}

PixelSize GameWindow::pixelSize() const {
  PixelSize s;
  if (SDL_GetRendererOutputSize(renderer_, &s.w, &s.h) != 0) SDL_GetWindowSize(window_, &s.w, &s.h);
  return s;
}

void GameWindow::attach(Engine& engine) {
  engine_ = &engine;
  makeCanvas();
  follow();
}

void GameWindow::detach() {
  canvas_.reset();
  engine_ = nullptr;
}

void GameWindow::follow() {
  if (!engine_) return;
  const PixelSize px = pixelSize();
  const Screen& now = engine_->screen();
  if (px.w <= 0 || px.h <= 0 || (px.w == now.pixelWidth() && px.h == now.pixelHeight())) return;
  const std::string before = now.variantSuffix();
  engine_->resize(px.w, px.h);
  // Pictures are cached as loaded: another variant wants them loaded anew.
  if (before != engine_->screen().variantSuffix()) renewCanvas();
}

void GameWindow::renewCanvas() {
  if (!engine_) return;
  canvas_.reset();
  makeCanvas();
}

void GameWindow::makeCanvas() {
  canvas_ = std::make_unique<Canvas>(renderer_, *engine_);
  if (makeDecoder_) canvas_->useDecoder(makeDecoder_());
}

void GameWindow::setPictureDecoder(std::function<std::unique_ptr<PictureDecoder>()> make) {
  makeDecoder_ = std::move(make);
  if (canvas_ && makeDecoder_) canvas_->useDecoder(makeDecoder_());
}

void GameWindow::draw() {
  if (!canvas_) return;
  canvas_->drawFrame();
  SDL_RenderPresent(renderer_);
}

void GameWindow::decodeAhead(const std::function<bool()>& haveTime) {
  if (canvas_) canvas_->decodeAhead(haveTime);
}

bool GameWindow::shot(const std::string& file) {
  if (!canvas_) return false;
  follow();
  canvas_->drawFrame();
  // Read back before presenting: after it the back buffer's content is undefined.
  const PixelSize px = pixelSize();
  const bool ok = saveRendererPng(renderer_, px.w, px.h, file);
  SDL_RenderPresent(renderer_);
  return ok;
}

// ---- the loop ----

WindowLoop::WindowLoop(GameWindow& window, Engine& engine, SdlBackend& backend, bool scripted)
    : window_(window),
      engine_(engine),
      backend_(backend),
      scripted_(scripted),
      desktopKeys_(hostPlatform() == Platform::Desktop),
      origin_(SDL_GetTicks64()) {
  // The game started at 0 on the engine's clock; the real clock starts with the loop.
  origin_ -= static_cast<std::uint64_t>(std::min<std::int64_t>(engine.now(), static_cast<std::int64_t>(origin_)));
  nextFrame_ = frameTime(frameAt(clock()) + 1);
}

std::int64_t WindowLoop::clock() const {
  const std::uint64_t now = backgroundSince_ ? backgroundSince_ : SDL_GetTicks64();
  return static_cast<std::int64_t>(now - origin_) - skipped_;
}

void WindowLoop::run() {
  while (!closed_) step(std::numeric_limits<std::int64_t>::max());
}

void WindowLoop::runFor(double ms) {
  const std::int64_t limit = clock() + static_cast<std::int64_t>(ms);
  while (!closed_ && clock() < limit) step(limit);
}

void WindowLoop::scriptWait(double ms) {
  // Whole milliseconds pass on the engine's clock; fractions carry over, as in the headless run.
  scriptFraction_ += ms;
  const double whole = std::floor(scriptFraction_);
  scriptFraction_ -= whole;
  scriptBase_ = engine_.now();
  scriptTarget_ = scriptBase_ + static_cast<std::int64_t>(whole);
  scriptRealBase_ = clock();
  const std::int64_t realEnd = scriptRealBase_ + (scriptTarget_ - scriptBase_);
  while (!closed_ && clock() < realEnd) step(realEnd);
  if (!closed_) engine_.advanceTo(scriptTarget_);
  scriptBase_ = scriptTarget_ = engine_.now();
}

void WindowLoop::step(std::int64_t limit) {
  // Sleep until the next frame is due, waking for events.
  const std::int64_t now = clock();
  const std::int64_t due = std::min(nextFrame_, limit);
  SDL_Event e;
  if (due > now) {
    const int timeout = static_cast<int>(std::min<std::int64_t>(due - now, backgroundSince_ ? 1000 : 100));
    if (SDL_WaitEventTimeout(&e, timeout)) handle(e);
  }
  while (!closed_ && SDL_PollEvent(&e)) handle(e);
  if (!closed_ && clock() >= nextFrame_) frame();
}

void WindowLoop::frame() {
  const std::int64_t now = clock();
  if (scripted_) {
    engine_.advanceTo(std::min(scriptTarget_, scriptBase_ + (now - scriptRealBase_)));
  } else {
    catchUp();
    showAlerts();
  }
  if (visible_ && !backgroundSince_) {
    window_.follow();
    // A frame like the one on screen is not drawn again, so a still scene costs next to
    // nothing; once a second it is all the same, in case the system lost the window's pixels.
    const std::uint64_t signature = frameSignature(engine_);
    if (redraw_ || signature != shownSignature_ || now - shownAt_ >= kRedrawMs) {
      window_.draw();
      shownSignature_ = signature;
      shownAt_ = now;
      redraw_ = false;
    }
    // The rest of the frame's time: pictures wanted next, decoded on the canvas's thread, are
    // uploaded while the next frame is far enough off.
    const std::int64_t due = frameTime(frameAt(clock()) + 1);
    window_.decodeAhead([this, due] { return clock() + kUploadLeadMs <= due; });
  }
  nextFrame_ = frameTime(frameAt(clock()) + 1);
}

void WindowLoop::catchUp() {
  std::int64_t now = clock();
  if (now - engine_.now() > kMaxCatchUpMs) {
    skipped_ += now - engine_.now() - kMaxCatchUpMs;
    now = clock();
  }
  engine_.advanceTo(std::max(engine_.now(), now));
}

void WindowLoop::feed(const FingerEvent& f) {
  // Frames that were due run first, so the touch comes at its own time.
  catchUp();
  engine_.touchAtPixel(f.phase, f.pixel, 0);
}

void WindowLoop::showAlerts() {
  // One box at a time, the latest first: it is the topmost, as on a phone. Each answer reaches
  // the game as an event of its own, after the handler that asked has returned.
  while (!closed_ && backend_.alertWaiting()) {
    const std::optional<AlertRequest> alert = backend_.takeAlert();
    if (!alert) break;
    std::optional<int> answer;
    showAlertBox(window_.window(), *alert, answer);
    // Time went on while the box was up.
    catchUp();
    engine_.answerAlert(answer, alert->id);
  }
}

void WindowLoop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      closed_ = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      if (!backgroundSince_) backgroundSince_ = std::max<std::uint64_t>(1, SDL_GetTicks64());
      backend_.pauseAudio(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      if (backgroundSince_) {
        skipped_ += static_cast<std::int64_t>(SDL_GetTicks64() - backgroundSince_);
        backgroundSince_ = 0;
      }
      backend_.pauseAudio(false);
      redraw_ = true;
      return;
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      if (e.type == SDL_RENDER_DEVICE_RESET) window_.renewCanvas();
      redraw_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          window_.follow();
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          visible_ = false;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
          visible_ = true;
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!scripted_) {
            if (auto f = finger_.cancel()) feed(*f);
          }
          break;
        default:
          break;
      }
      return;
    default:
      break;
  }
  if (scripted_) return;  // a replay is fed by its script alone
  if (auto f = finger_.translate(e, window_.windowSize(), window_.pixelSize())) {
    feed(*f);
    showAlerts();
    return;
  }
  if (auto down = backKey(e, desktopKeys_)) {
    catchUp();
    engine_.key("back", *down);
    showAlerts();
  }
}

// ---- the program ----

int runWindow(const Options& options, const EngineConfig& config, const GameStart& start,
              std::istream* script) {
  SDL_SetMainReady();
  setWindowHints();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "roomescape: cannot open a window: %s (--headless runs without a display)\n",
                 SDL_GetError());
    return 1;
  }
  // With no display SDL falls back to a window that nobody sees; only take it when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
      !(asked && std::string(asked) == driver)) {
    std::fprintf(stderr, "roomescape: no display to open a window on (--headless runs without one)\n");
    SDL_Quit();
    return 1;
  }
  WindowSettings settings;
  settings.size = {options.screenWidth, options.screenHeight};
  settings.sizeGiven = options.screenGiven;
  settings.fullscreen = options.fullscreen;
  std::unique_ptr<GameWindow> window = GameWindow::open(settings);
  if (!window) {
    SDL_Quit();
    return 1;
  }
  EngineConfig cfg = config;
  const PixelSize px = window->pixelSize();
  cfg.screenWidth = px.w;
  cfg.screenHeight = px.h;

  int status = 0;
  {
    SdlBackend backend(cfg.platform, script != nullptr);
    backend.setWindow(window->window());
    Engine engine(cfg, backend);
    window->attach(engine);
    struct Detach {
      GameWindow& w;
      ~Detach() { w.detach(); }
    } detach{*window};
    if (script) engine.log().writeTo(stdout);
    start(engine);
    WindowLoop loop(*window, engine, backend, script != nullptr);
    if (script) {
      WindowScriptHost host(engine, *window, loop);
      ScriptRunner runner(host);
      status = runner.run(*script);
    } else {
      loop.run();
    }
  }
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace engine
