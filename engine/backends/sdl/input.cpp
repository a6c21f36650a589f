/*
 * Fits the window to its display and reduces SDL's mouse, touch and key events to one finger and a
 * Back key. Whichever source starts a gesture owns it until its release or a cancel, and presses
 * from elsewhere are dropped meanwhile. Positions come out in the renderer's pixels, the mouse's
 * scaled from window coordinates and a touch's from SDL's range of 0 to 1.
 */
#include "engine/backends/sdl/input.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

PixelSize fitInside(PixelSize wanted, PixelSize usable) {
  if (wanted.w <= 0 || wanted.h <= 0) return wanted;
  if (usable.w <= 0 || usable.h <= 0) return wanted;  // the display did not say
  if (wanted.w <= usable.w && wanted.h <= usable.h) return wanted;
  // The smaller ratio makes both sides fit.
  const double scale = std::min(static_cast<double>(usable.w) / wanted.w, static_cast<double>(usable.h) / wanted.h);
  // Keep the proportions exact where the sizes allow it (640x960 is 2:3: whole steps of 2x3).
  const int g = std::gcd(wanted.w, wanted.h);
  const int stepW = wanted.w / g, stepH = wanted.h / g;
  // For 640x960 in 1000x700 the scale is 0.729 and g is 320, so 233 steps of 2x3 give 466x699.
  const int steps = static_cast<int>(std::floor(g * scale));
  if (steps >= 1 && stepW * steps >= 16) return {stepW * steps, stepH * steps};
  // Sizes with little in common end here: 641x960 has g = 1, so scaling down leaves 0 steps. The
  // sides are then truncated separately, and neither drops below 1.
  return {std::max(1, static_cast<int>(wanted.w * scale)), std::max(1, static_cast<int>(wanted.h * scale))};
}

Point windowToPixels(Point p, PixelSize windowSize, PixelSize pixels) {
  // A window size of zero leaves the coordinate unscaled instead of dividing by zero.
  const double sx = windowSize.w > 0 ? static_cast<double>(pixels.w) / windowSize.w : 1;
  const double sy = windowSize.h > 0 ? static_cast<double>(pixels.h) / windowSize.h : 1;
  return {p.x * sx, p.y * sy};
}

std::optional<FingerEvent> SingleFinger::translate(const SDL_Event& e, PixelSize windowSize, PixelSize pixels) {
  auto mouseAt = [&](int x, int y) {
    // The middle of the pixel the pointer is on.
    return windowToPixels({x + 0.5, y + 0.5}, windowSize, pixels);
  };
  auto fingerAt = [&](float x, float y) { return Point{x * pixels.w, y * pixels.h}; };
  std::optional<FingerEvent> out;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (source_ != Source::Idle) break;
      source_ = Source::Mouse;
      last_ = mouseAt(e.button.x, e.button.y);
      out = FingerEvent{TouchPhase::Began, last_};
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only during a gesture the mouse began, so plain hovering reports nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) break;
      last_ = mouseAt(e.motion.x, e.motion.y);
      out = FingerEvent{TouchPhase::Moved, last_};
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (source_ != Source::Mouse) break;
      source_ = Source::Idle;
      last_ = mouseAt(e.button.x, e.button.y);
      out = FingerEvent{TouchPhase::Ended, last_};
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::Idle) break;
      source_ = Source::Finger;
      touch_ = e.tfinger.touchId;
      finger_ = e.tfinger.fingerId;
      last_ = fingerAt(e.tfinger.x, e.tfinger.y);
      out = FingerEvent{TouchPhase::Began, last_};
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Both ids must match those stored at the press; a second finger's moves and lift are
      // ignored.
      if (source_ != Source::Finger || e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_) break;
      last_ = fingerAt(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERUP) {
        source_ = Source::Idle;
        out = FingerEvent{TouchPhase::Ended, last_};
      } else {
        out = FingerEvent{TouchPhase::Moved, last_};
      }
      break;
    default:
      break;
  }
  return out;
}

// No event brings a position here, so the last known one is reported. The source is idle
// afterwards, so a late release of the same button or finger produces no second ending.
std::optional<FingerEvent> SingleFinger::cancel() {
  if (source_ == Source::Idle) return std::nullopt;
  source_ = Source::Idle;
  return FingerEvent{TouchPhase::Cancelled, last_};
}

std::optional<bool> backKey(const SDL_Event& e, bool desktopKeys) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return std::nullopt;
  if (e.key.repeat) return std::nullopt;
  const SDL_Scancode code = e.key.keysym.scancode;
  const SDL_Keycode sym = e.key.keysym.sym;
  // Either the scancode or the key code is enough to recognise the AC Back key.
  const bool back = code == SDL_SCANCODE_AC_BACK || sym == SDLK_AC_BACK ||
                    (desktopKeys && (sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE));
  if (!back) return std::nullopt;
  return e.type == SDL_KEYDOWN;
}

}  // namespace engine
