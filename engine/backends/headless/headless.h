// The headless platform: no window and no audio device. Time is virtual and moves only when the
// script says; sounds and dialogs are only recorded (the engine logs them); frames are drawn by
// the same canvas as the window, into a software renderer on a surface.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/script.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Canvas;

class HeadlessBackend : public Backend {
 public:
  bool loadSound(int sound, const std::string& path) override;
  void reserveChannels(int) override {}
  void setVolume(int channel, double volume) override { volumes[channel] = volume; }
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override { looping_.erase(channel); }
  bool isPlaying(int channel) const override { return looping_.count(channel) != 0; }
  void showAlert(const AlertRequest&) override {}
  void showPopup(const PopupRequest&) override {}
  void hideStatusBar() override { statusBarHidden = true; }

  std::map<int, double> volumes;
  bool statusBarHidden = false;

 private:
  std::map<int, int> looping_;  // a sound played once is over at once: nothing waits on it
};

// Runs scripts on a virtual clock and renders offscreen frames for `shot`.
class HeadlessHost : public ScriptHost {
 public:
  explicit HeadlessHost(Engine& engine);
  ~HeadlessHost() override;
  Engine& engine() override { return engine_; }
  void wait(double ms) override;
  bool shot(const std::string& file) override;
  // Draws the current frame offscreen (benchmarks and tests).
  void render();
  // Draws every frame as a device would, not only for `shot` (costs time, shows real costs); the
  // pictures wanted next are then decoded ahead after each frame, as on a device.
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  // The idle time after a frame: pictures wanted next are taken from the decoding thread.
  void idle();
  Canvas& canvas();
  // The surface that render and shot draw into (ARGB8888, at the screen's size); null until one
  // of them, or canvas(), has run.
  const SDL_Surface* frame() const { return canvas_ ? surface_ : nullptr; }

 private:
  bool ensureRenderer();
  Engine& engine_;
  double pendingFraction_ = 0;
  bool drawEveryFrame_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace engine
