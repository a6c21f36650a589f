#include "engine/backdrop.h"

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

}  // namespace engine
