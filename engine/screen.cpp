#include "engine/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

Screen::Screen(int pixelWidth, int pixelHeight)
    : w_(std::max(1, pixelWidth)), h_(std::max(1, pixelHeight)) {
  scale_ = std::min(w_ / kContentWidth, h_ / kContentHeight);
  ox_ = (w_ - kContentWidth * scale_) / 2;
  oy_ = (h_ - kContentHeight * scale_) / 2;
}

namespace {

// Content points are kept to a billionth of a unit, far below a device pixel: at scales such as
// 2.0833 a whole content point turned into pixels and back would come out 1e-14 off, and land on
// the wrong side of a hotspot's edge.
double snapped(double v) { return std::round(v * 1e9) / 1e9; }

}  // namespace

Point Screen::toContent(Point p) const { return {snapped((p.x - ox_) / scale_), snapped((p.y - oy_) / scale_)}; }

Point Screen::toDevice(Point p) const { return {p.x * scale_ + ox_, p.y * scale_ + oy_}; }

Box Screen::visibleContent() const {
  const Point tl = toContent({0, 0});
  const Point br = toContent({static_cast<double>(w_), static_cast<double>(h_)});
  return {tl.x, tl.y, br.x, br.y};
}

const char* Screen::variantSuffix() const {
  if (scale_ >= 4) return "@4x";
  if (scale_ >= 2) return "@2x";
  return "";
}

std::string withVariant(const std::string& path, const std::string& suffix) {
  if (suffix.empty()) return path;
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace engine
