// What the window's events mean to the game: one finger (the mouse on a desktop, the first
// finger down on a touch screen), the Back key, and the window's size in the display.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/display.h"
#include "engine/geometry.h"

namespace engine {

struct PixelSize {
  int w = 0, h = 0;
  bool operator==(const PixelSize&) const = default;
};

// The largest size of the proportions of `wanted` that fits `usable`, never larger than
// `wanted` (a window that must fit a small display).
PixelSize fitInside(PixelSize wanted, PixelSize usable);

// A point in window coordinates to the renderer's pixels (they differ on high-DPI displays).
Point windowToPixels(Point window, PixelSize windowSize, PixelSize pixels);

struct FingerEvent {
  TouchPhase phase;
  Point pixel;  // in the renderer's pixels
};

// Follows one finger. The mouse acts as a finger while its left button is down; of a touch
// screen's fingers only the first one down counts until it lifts; mouse events that SDL makes
// up from touches, and touches made up from the mouse, are left out so nothing counts twice.
class SingleFinger {
 public:
  std::optional<FingerEvent> translate(const SDL_Event& event, PixelSize windowSize, PixelSize pixels);
  // The finger is taken away (the window lost the focus): a cancelled phase if one was down.
  std::optional<FingerEvent> cancel();
  bool down() const { return source_ != Source::Idle; }

 private:
  enum class Source { Idle, Mouse, Finger };
  Source source_ = Source::Idle;
  SDL_TouchID touch_ = 0;
  SDL_FingerID finger_ = 0;
  Point last_;
};

// The Back key: true when it goes down, false when it comes up, nothing for other keys and for
// key repeats. Android's Back is the AC Back key; a desktop keyboard's are Escape and Backspace.
std::optional<bool> backKey(const SDL_Event& event, bool desktopKeys);

}  // namespace engine
