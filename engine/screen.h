// The content area (320x480 units, origin top left) letterboxed into a screen of device pixels,
// and the choice of picture variants by scale.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

constexpr double kContentWidth = 320;
constexpr double kContentHeight = 480;
constexpr int kFramesPerSecond = 30;

class Screen {
 public:
  Screen(int pixelWidth, int pixelHeight);

  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  double scale() const { return scale_; }
  // Device pixels of the content area's top left corner.
  double offsetX() const { return ox_; }
  double offsetY() const { return oy_; }

  Point toContent(Point devicePixel) const;
  Point toDevice(Point content) const;
  // The part of the content plane that the screen shows, letterbox bands included.
  Box visibleContent() const;

  // "@4x" at a scale of 4 or more, "@2x" at 2 or more, else "".
  const char* variantSuffix() const;

 private:
  int w_, h_;
  double scale_, ox_, oy_;
};

// "assets/a/b.png" with "@2x" gives "assets/a/b@2x.png".
std::string withVariant(const std::string& path, const std::string& suffix);

}  // namespace engine
