// The backdrop: one picture that the engine draws behind every scene so that the whole screen,
// letterbox bands included, shows the game's art. It is centred on the content area and drawn
// at the screen's scale, like everything else; where a screen is taller or wider than the
// picture (a desktop window pulled out of shape), copies of it are laid beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Backdrop {
  std::string file;              // a picture, "@2x"/"@4x" by the screen's scale like any other
  double width = 0, height = 0;  // its size in content units
  bool operator==(const Backdrop&) const = default;
};

// Where the copies of the backdrop go, in content units, to cover `visible`: the first one
// centred on the content area, the others beside it, edge to edge. None for a backdrop of no
// size.
std::vector<Box> backdropTiles(const Backdrop& backdrop, const Box& visible);

// The part of the backdrop picture that a screen showing `visible` can show, in fractions of the
// picture from its top left corner, when one copy covers the screen; none when the screen needs
// several copies (then all of the picture can be seen).
std::optional<Box> backdropPart(const Backdrop& backdrop, const Box& visible);

// Whole device pixels from (minX, minY) up to, not including, (maxX, maxY).
struct PixelBox {
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty() const { return minX >= maxX || minY >= maxY; }
  bool contains(const PixelBox& o) const {
    return o.minX >= minX && o.minY >= minY && o.maxX <= maxX && o.maxY <= maxY;
  }
  bool operator==(const PixelBox&) const = default;
};

// What is left of `area` once every box of `covers` is taken out of it, as boxes that do not
// overlap.
std::vector<PixelBox> uncoveredParts(const PixelBox& area, const std::vector<PixelBox>& covers);

}  // namespace engine
