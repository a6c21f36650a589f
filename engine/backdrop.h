// The backdrop: one picture that the engine draws behind every scene so that the whole screen,
// letterbox bands included, shows the game's art. It is centred on the content area and drawn
// at the screen's scale, like everything else; where a screen is taller or wider than the
// picture (a desktop window pulled out of shape), copies of it are laid beside it.
#pragma once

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

}  // namespace engine
