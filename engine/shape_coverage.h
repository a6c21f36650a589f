// Smooth edges for the engine's shapes. A shape becomes contours in device pixels, and the share
// of every pixel that they cover is worked out exactly on the CPU. The canvas keeps the result as
// a texture, so the GPU renderer, the software renderer and the browser's all draw the same
// pixels, whatever each of them can or cannot do with edges.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/display.h"
#include "engine/geometry.h"

namespace engine {

using Contour = std::vector<Point>;

// The closed outline of a rectangle, rounded rectangle, circle or polygon in its own units.
// Curves are cut into enough straight pieces that, at `devicePixelsPerUnit`, none strays more
// than a twentieth of a pixel from the true curve.
Contour shapeOutline(const DisplayObject& object, double devicePixelsPerUnit);

// The band `width` wide centred on a closed outline, as its outer edge and its inner edge (the
// inner one running the other way round). Corners are mitred; a corner sharper than a right
// angle is cut square a little beyond its edges' meeting point, as a band of overlapping pieces
// would end.
std::vector<Contour> strokeBand(const Contour& outline, double width);

// The band `width` wide along an open line of points, cut square at both ends.
Contour lineBand(const std::vector<Point>& line, double width);

// What share of each pixel the contours cover: 255 for a pixel wholly inside, 0 for one wholly
// outside. Where contours overlap they count once; a contour inside another that runs the other
// way round cuts a hole.
struct CoverageMask {
  int x = 0, y = 0;  // the mask's top-left pixel
  int w = 0, h = 0;
  std::vector<std::uint8_t> alpha;  // w * h, row by row
};
// Only the pixels inside `limit` are kept (the render target, so that a shape far larger than
// the screen costs no more than the screen).
CoverageMask coverage(const std::vector<Contour>& contours, const Box& limit);

}  // namespace engine
