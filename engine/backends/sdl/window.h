// The real device: a window with a GPU renderer, the mouse or touch screen, the sound mixer and
// the native dialogs, over SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/backends/sdl/input.h"
#include "engine/script.h"

namespace engine {

class Canvas;
class PictureDecoder;
class SdlBackend;

// Opens the window and runs the game until it is closed; with a script, feeds its commands
// through the real event loop at real speed. Returns the exit status.
int runWindow(const Options& options, const EngineConfig& config, const GameStart& start,
              std::istream* script);

struct WindowSettings {
  PixelSize size{640, 960};
  bool sizeGiven = false;  // --screen: that size in device pixels, not fitted to the display
  bool fullscreen = false;
  std::string title = "roomescape";
};

// The window, its renderer (the GPU's, or software when there is none) and the canvas that
// draws the engine's frames into it.
class GameWindow {
 public:
  // Null, with the reason on standard error, when no window can be opened. SDL's video must
  // be started.
  static std::unique_ptr<GameWindow> open(const WindowSettings& settings);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool accelerated() const { return accelerated_; }
  PixelSize windowSize() const;  // in window coordinates
  PixelSize pixelSize() const;   // the renderer's output, in device pixels

  // Draws `engine` from now on; detach() before the engine goes.
  void attach(Engine& engine);
  void detach();
  // Follows the renderer's size: the engine's screen is letterboxed anew, and the canvas is
  // renewed when the scale calls for other picture variants.
  void follow();
  // The renderer lost its textures (a GPU reset): a new canvas loads them again.
  void renewCanvas();
  void draw();
  // Between frames: see Canvas::decodeAhead.
  void decodeAhead(const std::function<bool()>& haveTime);
  // Each canvas from now on decodes ahead with a decoder `make` gives (the browser's) instead of
  // a thread of its own.
  void setPictureDecoder(std::function<std::unique_ptr<PictureDecoder>()> make);
  // Draws the frame and writes it to a PNG file at the renderer's size.
  bool shot(const std::string& file);

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  void makeCanvas();

  Engine* engine_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  std::function<std::unique_ptr<PictureDecoder>()> makeDecoder_;
};

// The event loop: input to the engine, frames at 30 per second (sleeping in between), alerts
// shown as system boxes once the handler that asked has returned.
//
// Interactive, the engine's clock is the real time since the loop started (minus the time spent
// in the background). Scripted, the clock moves only by the script's waits, at real speed, so a
// replay logs what the headless run logs; the person's own input is not fed in then, and alerts
// stay open in the engine for the script to answer.
class WindowLoop {
 public:
  // The longest the clock catches up at once (a suspended laptop); beyond it time is skipped.
  static constexpr std::int64_t kMaxCatchUpMs = 5000;
  // An unchanged frame is drawn again after this long all the same.
  static constexpr std::int64_t kRedrawMs = 1000;
  // A picture decoded ahead is uploaded between frames only while the next frame is at least
  // this far off, so the upload never makes it late.
  static constexpr std::int64_t kUploadLeadMs = 10;

  WindowLoop(GameWindow& window, Engine& engine, SdlBackend& backend, bool scripted);

  // Runs until the window is closed.
  void run();
  // Runs for `ms` of real time (interactive), or until closed.
  void runFor(double ms);
  // The script's wait: `ms` pass on the engine's clock at real speed.
  void scriptWait(double ms);
  bool closed() const { return closed_; }
  // Real milliseconds since the loop started, without the time in the background.
  std::int64_t clock() const;

 private:
  void step(std::int64_t limit);
  void handle(const SDL_Event& event);
  void frame();
  // Runs the frames due by the real clock (interactive).
  void catchUp();
  void feed(const FingerEvent& finger);
  void showAlerts();

  GameWindow& window_;
  Engine& engine_;
  SdlBackend& backend_;
  bool scripted_;
  bool closed_ = false;
  bool visible_ = true;
  bool desktopKeys_;
  SingleFinger finger_;
  std::uint64_t origin_ = 0;
  std::int64_t skipped_ = 0;            // background time and clock jumps left out
  std::uint64_t backgroundSince_ = 0;   // 0 when in the foreground
  std::int64_t nextFrame_ = 0;
  // The script's wait: the engine's clock runs from `scriptBase_` at real speed from
  // `scriptRealBase_`, up to `scriptTarget_`.
  std::int64_t scriptBase_ = 0, scriptRealBase_ = 0, scriptTarget_ = 0;
  double scriptFraction_ = 0;
  // What is on screen: its signature, when it was drawn, and whether it must be drawn anew.
  std::uint64_t shownSignature_ = 0;
  std::int64_t shownAt_ = 0;
  bool redraw_ = true;
};

// Runs a script in the window.
class WindowScriptHost : public ScriptHost {
 public:
  WindowScriptHost(Engine& engine, GameWindow& window, WindowLoop& loop)
      : engine_(engine), window_(window), loop_(loop) {}
  Engine& engine() override { return engine_; }
  void wait(double ms) override { loop_.scriptWait(ms); }
  bool shot(const std::string& file) override { return window_.shot(file); }
  bool stopped() override { return loop_.closed(); }

 private:
  Engine& engine_;
  GameWindow& window_;
  WindowLoop& loop_;
};

// A hash of everything the frame shows: two frames with the same signature look the same.
std::uint64_t frameSignature(const Engine& engine);

// The hints the window and input rely on; call before SDL_Init.
void setWindowHints();

}  // namespace engine
