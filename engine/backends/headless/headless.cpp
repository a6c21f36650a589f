#include "engine/backends/headless/headless.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/canvas.h"

namespace engine {

bool HeadlessBackend::loadSound(int, const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void HeadlessBackend::play(int channel, int sound, bool loop) {
  if (loop) {
    looping_[channel] = sound;
  } else {
    looping_.erase(channel);
  }
}

HeadlessHost::HeadlessHost(Engine& engine) : engine_(engine) {}

HeadlessHost::~HeadlessHost() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessHost::wait(double ms) {
  // Whole milliseconds pass on the clock; fractions are carried over to the next wait.
  pendingFraction_ += ms;
  const double whole = std::floor(pendingFraction_);
  pendingFraction_ -= whole;
  const std::int64_t target = engine_.now() + static_cast<std::int64_t>(whole);
  if (drawEveryFrame_) {
    while (engine_.nextFrameTime() <= target) {
      engine_.advanceTo(engine_.nextFrameTime());
      render();
      idle();
    }
  }
  engine_.advanceTo(target);
}

bool HeadlessHost::ensureRenderer() {
  if (renderer_) return true;
  const Screen& s = engine_.screen();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, s.pixelWidth(), s.pixelHeight(), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    std::fprintf(stderr, "roomescape: cannot make an offscreen frame: %s\n", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    std::fprintf(stderr, "roomescape: cannot make a software renderer: %s\n", SDL_GetError());
    return false;
  }
  canvas_ = std::make_unique<Canvas>(renderer_, engine_, surface_->format->format);
  return true;
}

Canvas& HeadlessHost::canvas() {
  ensureRenderer();
  return *canvas_;
}

void HeadlessHost::render() {
  if (!ensureRenderer()) return;
  canvas_->drawFrame();
  SDL_RenderPresent(renderer_);
}

// The virtual clock has all the time there is between frames: whatever the decoding thread has
// finished is taken. What it has not finished yet waits for a later frame; a picture drawn before
// then is decoded as it is drawn, so the frames are the same either way.
void HeadlessHost::idle() {
  if (canvas_) canvas_->decodeAhead([] { return true; });
}

bool HeadlessHost::shot(const std::string& file) {
  if (!ensureRenderer()) return false;
  canvas_->drawFrame();
  SDL_RenderPresent(renderer_);
  const Screen& s = engine_.screen();
  return saveRendererPng(renderer_, s.pixelWidth(), s.pixelHeight(), file);
}

}  // namespace engine
