#include "engine/backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/screen.h"

namespace engine {

std::vector<Box> backdropTiles(const Backdrop& backdrop, const Box& visible) {
  std::vector<Box> tiles;
  const double w = backdrop.width, h = backdrop.height;
  if (!(w > 0) || !(h > 0)) return tiles;
  const double left = kContentWidth / 2 - w / 2, top = kContentHeight / 2 - h / 2;
  // Copies by their column and row counted from the centred one; the edges are trimmed by a
  // hair so that a screen that ends exactly on a copy's edge does not ask for the next copy.
  constexpr double kHair = 1e-6;
  const int firstColumn = static_cast<int>(std::floor((visible.minX - left) / w + kHair));
  const int lastColumn = static_cast<int>(std::ceil((visible.maxX - left) / w - kHair)) - 1;
  const int firstRow = static_cast<int>(std::floor((visible.minY - top) / h + kHair));
  const int lastRow = static_cast<int>(std::ceil((visible.maxY - top) / h - kHair)) - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const double x = left + column * w, y = top + row * h;
      tiles.push_back({x, y, x + w, y + h});
    }
  }
  return tiles;
}

std::optional<Box> backdropPart(const Backdrop& backdrop, const Box& visible) {
  const std::vector<Box> tiles = backdropTiles(backdrop, visible);
  if (tiles.size() != 1) return std::nullopt;
  const Box& t = tiles.front();
  auto fraction = [](double v, double from, double size) { return std::clamp((v - from) / size, 0.0, 1.0); };
  return Box{fraction(visible.minX, t.minX, t.width()), fraction(visible.minY, t.minY, t.height()),
             fraction(visible.maxX, t.minX, t.width()), fraction(visible.maxY, t.minY, t.height())};
}

std::vector<PixelBox> uncoveredParts(const PixelBox& area, const std::vector<PixelBox>& covers) {
  std::vector<PixelBox> left;
  if (!area.empty()) left.push_back(area);
  for (const PixelBox& c : covers) {
    std::vector<PixelBox> next;
    for (const PixelBox& p : left) {
      const PixelBox cut{std::max(p.minX, c.minX), std::max(p.minY, c.minY), std::min(p.maxX, c.maxX),
                         std::min(p.maxY, c.maxY)};
      if (cut.empty()) {
        next.push_back(p);
        continue;
      }
      // The bands above and below the cut, full width, then the ones beside it.
      const PixelBox bands[] = {{p.minX, p.minY, p.maxX, cut.minY},
                                {p.minX, cut.maxY, p.maxX, p.maxY},
                                {p.minX, cut.minY, cut.minX, cut.maxY},
                                {cut.maxX, cut.minY, p.maxX, cut.maxY}};
      for (const PixelBox& b : bands) {
        if (!b.empty()) next.push_back(b);
      }
    }
    left = std::move(next);
  }
  return left;
}

}  // namespace engine
