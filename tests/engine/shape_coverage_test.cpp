// The shares of pixels that shapes cover: exact areas, outlines as bands centred on the shape's
// edge, lines cut square, and no more than the screen for a shape that reaches past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "engine/shape_coverage.h"

namespace {

using engine::Box;
using engine::Contour;
using engine::CoverageMask;
using engine::Point;

const Box kAnywhere{-1e6, -1e6, 1e6, 1e6};

// The corners run clockwise as seen with y downwards, and the last joins the first without being
// repeated. The direction matters where contours overlap.
Contour box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The share of pixel (x, y) in 0..255; 0 outside the mask.
int at(const CoverageMask& m, int x, int y) {
  if (x < m.x || y < m.y || x >= m.x + m.w || y >= m.y + m.h) return 0;
  // Rows follow one another, m.w bytes each, and start at the mask's own corner: in a mask at (3,
  // 3) that is 24 wide, pixel (5, 4) is entry 1 * 24 + 2 = 26.
  return m.alpha[static_cast<std::size_t>(y - m.y) * m.w + (x - m.x)];
}

double coveredArea(const CoverageMask& m) {
  double sum = 0;
  for (std::uint8_t a : m.alpha) sum += a / 255.0;
  return sum;
}

double area(const Contour& c) {
  // The shoelace sum is twice the signed area; the sign only tells the direction and is dropped.
  // It holds for contours that do not cross themselves. A 10 by 10 box adds up to 200 and gives
  // 100.
  double twice = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Point a = c[i], b = c[(i + 1) % c.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

Contour turned(const Contour& c, double degrees, Point about) {
  const double r = degrees * engine::kPi / 180;
  Contour out;
  for (const Point& p : c) {
    const double dx = p.x - about.x, dy = p.y - about.y;
    // With y downwards a positive angle turns clockwise on the screen: (1, 0) turned 90 degrees
    // about the origin becomes (0, 1).
    out.push_back({about.x + dx * std::cos(r) - dy * std::sin(r), about.y + dx * std::sin(r) + dy * std::cos(r)});
  }
  return out;
}

Contour outlineOf(const engine::ObjectPtr& o, double scale, Point at) {
  // The outline comes in the object's own units; scale only decides how finely curves are cut, so
  // the points still have to be scaled here.
  Contour c = engine::shapeOutline(*o, scale);
  for (Point& p : c) p = {p.x * scale + at.x, p.y * scale + at.y};
  return c;
}

TEST(Coverage, EachPixelHoldsTheShareOfItThatIsCovered) {
  struct Case {
    const char* what;
    Contour contour;
    std::vector<std::tuple<int, int, int>> pixels;  // x, y, share
  };
  // A share is the covered part times 255, rounded: 0.75 gives 191, 0.5 gives 128, 0.25 gives 64,
  // and the sliver of 0.25 by 0.5 gives 32.
  const std::vector<Case> cases = {
      {"a box starting and ending inside pixels", box(0.25, 0, 2.75, 1), {{0, 0, 191}, {1, 0, 255}, {2, 0, 191}}},
      {"the same box the other way round", {{0.25, 0}, {0.25, 1}, {2.75, 1}, {2.75, 0}}, {{0, 0, 191}, {1, 0, 255}, {2, 0, 191}}},
      {"a box across rows", box(1, 0.5, 2, 2.25), {{1, 0, 128}, {1, 1, 255}, {1, 2, 64}, {0, 1, 0}, {2, 1, 0}}},
      {"a slanted edge", {{0, 0}, {2, 0}, {0, 2}}, {{0, 0, 255}, {1, 0, 128}, {0, 1, 128}, {1, 1, 0}}},
      {"a sliver inside one pixel", box(5.25, 5.25, 5.5, 5.75), {{5, 5, 32}, {4, 5, 0}, {6, 5, 0}}},
  };
  for (const Case& c : cases) {
    const CoverageMask m = engine::coverage({c.contour}, kAnywhere);
    for (const auto& [x, y, share] : c.pixels) {
      EXPECT_NEAR(at(m, x, y), share, 1) << c.what << " at " << x << "," << y;
    }
  }
}

TEST(Coverage, AddsUpToTheShapesArea) {
  const Point centre{20.4, 20.7};
  const std::vector<std::pair<std::string, Contour>> shapes = {
      {"circle", outlineOf(engine::makeCircle(0, 0, 10.3), 1, centre)},
      {"rounded rectangle", outlineOf(engine::makeRoundedRect(0, 0, 30, 17, 5), 1, centre)},
      {"square turned 30 degrees", turned(box(10.1, 10.1, 30.1, 30.1), 30, centre)},
      {"concave arrow", {{2.2, 12}, {22, 12}, {22, 6.5}, {36, 16.5}, {22, 26.5}, {22, 21}, {2.2, 21}}},
  };
  for (const auto& [what, contour] : shapes) {
    const CoverageMask m = engine::coverage({contour}, kAnywhere);
    // Every pixel is rounded to a 255th: the total may stray by half of that on each edge pixel.
    EXPECT_NEAR(coveredArea(m), area(contour), 0.3) << what;
  }
}

TEST(Coverage, OverlapsCountOnceAndAContourRunningTheOtherWayCutsAHole) {
  const Contour outer = box(0, 0, 10, 10);
  Contour inner = box(3, 3, 7, 7);
  // Reversed, the inner box counts -1 against the outer's +1 and leaves 0, a hole. Two boxes the
  // same way round add up to 2, which is still covered.
  std::reverse(inner.begin(), inner.end());
  const CoverageMask twice = engine::coverage({outer, outer}, kAnywhere);
  EXPECT_EQ(at(twice, 5, 5), 255);
  const CoverageMask ring = engine::coverage({outer, inner}, kAnywhere);
  EXPECT_EQ(at(ring, 1, 1), 255);
  EXPECT_EQ(at(ring, 5, 5), 0);
  EXPECT_NEAR(coveredArea(ring), 100 - 16, 1e-6);
}

TEST(Coverage, KeepsOnlyThePixelsWithinTheLimit) {
  // The box is 10000 units wide, but the mask holds only the 50 pixels of the limit.
  const CoverageMask m = engine::coverage({box(-5000, -5000, 5000, 5000)}, Box{0, 0, 10, 5});
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(m.w, 10);
  EXPECT_EQ(m.h, 5);
  for (std::uint8_t a : m.alpha) EXPECT_EQ(a, 255);
}

TEST(Coverage, NothingToCoverGivesAnEmptyMask) {
  const std::vector<std::pair<std::string, std::vector<Contour>>> cases = {
      {"no contour", {}},
      {"an empty contour", {{}}},
      {"a contour off the limit", {box(-30, -30, -20, -20)}},
      {"a point that is not a number", {{{0, 0}, {NAN, 4}, {4, 4}}}},
      {"a line of one point", {engine::lineBand({{3, 3}, {3, 3}}, 2)}},
  };
  for (const auto& [what, contours] : cases) {
    const CoverageMask m = engine::coverage(contours, Box{0, 0, 100, 100});
    EXPECT_TRUE(m.alpha.empty()) << what;
  }
}

TEST(StrokeBand, IsCentredOnTheOutlineWithFullCorners) {
  const std::vector<Contour> band = engine::strokeBand(box(5, 5, 25, 25), 4);
  const CoverageMask m = engine::coverage(band, kAnywhere);
  // The band reaches 2 to each side of the box's edge: its outside runs from 3 to 27 and its
  // inside from 7 to 23, so 24 * 24 - 16 * 16 = 320 pixels.
  EXPECT_NEAR(coveredArea(m), 24 * 24 - 16 * 16, 1e-6);
  EXPECT_EQ(at(m, 3, 3), 255) << "a right angle keeps its corner";
  EXPECT_EQ(at(m, 2, 15), 0);
  for (int x = 3; x <= 6; ++x) EXPECT_EQ(at(m, x, 15), 255) << x;
  EXPECT_EQ(at(m, 7, 15), 0);
  EXPECT_EQ(at(m, 15, 15), 0) << "the inside is left alone";
}

TEST(StrokeBand, ASharpCornerIsCutSquareJustBeyondItsEdges) {
  // The apex of level 34's triangle, 53 degrees: the point of a full mitre would reach 2.24 half
  // widths above it; the band stops at 1.5.
  const Contour triangle = {{23, 10}, {46, 56}, {0, 56}};
  const CoverageMask m = engine::coverage(engine::strokeBand(triangle, 4), kAnywhere);
  auto row = [&m](int y) {
    int sum = 0;
    for (int x = m.x; x < m.x + m.w; ++x) sum += at(m, x, y);
    return sum;
  };
  int top = m.y;
  while (row(top) == 0 && top < m.y + m.h) ++top;
  // Half the width is 2, so the cut lies 1.5 * 2 = 3 above the apex at 10; a full mitre would
  // reach up to about 5.5.
  EXPECT_EQ(top, 7) << "the band's top lies 3 pixels above the apex at y 10";
  EXPECT_GT(row(top), 255) << "a square cut, more than one pixel across";
}

TEST(LineBand, IsCutSquareAtBothEnds) {
  // Half the width lies on each side of y 5, which fills rows 4 and 5, and nothing is added past
  // the ends: a square cap would start the mask at x 1.
  const CoverageMask flat = engine::coverage({engine::lineBand({{2, 5}, {12, 5}}, 2)}, kAnywhere);
  EXPECT_EQ(flat.x, 2);
  EXPECT_EQ(flat.w, 10);
  EXPECT_EQ(flat.y, 4);
  EXPECT_EQ(flat.h, 2);
  for (std::uint8_t a : flat.alpha) EXPECT_EQ(a, 255);
  const CoverageMask slanted = engine::coverage({engine::lineBand({{0, 0}, {30, 40}}, 3)}, kAnywhere);
  EXPECT_NEAR(coveredArea(slanted), 50 * 3, 0.3);
  const CoverageMask bent = engine::coverage({engine::lineBand({{0, 0}, {20, 0}, {20, 20}}, 2)}, kAnywhere);
  // The mitre adds a 1 by 1 square outside the bend and the inside loses an overlap of the same
  // size, so the area stays length times width, 80.
  EXPECT_NEAR(coveredArea(bent), 20 * 2 + 20 * 2, 0.3) << "a right-angled bend, mitred, overlaps nowhere";
}

TEST(ShapeOutline, CurvesStayWithinATwentiethOfAPixel) {
  for (double scale : {1.0, 2.0, 4.0}) {
    for (double radius : {8.0, 20.0}) {
      const Contour c = engine::shapeOutline(*engine::makeCircle(0, 0, radius), scale);
      for (std::size_t i = 0; i < c.size(); ++i) {
        const Point a = c[i], b = c[(i + 1) % c.size()];
        EXPECT_NEAR(std::hypot(a.x, a.y), radius, 1e-9);
        const double chordMiddle = std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2);
        // Corners lie on the circle, so a chord strays most at its middle. At scale 4 it may fall
        // short by 0.05 / 4 = 0.0125 units.
        ASSERT_GE((chordMiddle - radius) * scale, -0.05) << "radius " << radius << " at scale " << scale;
      }
    }
  }
  const Contour rounded = engine::shapeOutline(*engine::makeRoundedRect(0, 0, 80, 25, 5), 2);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const Point& p : rounded) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Rounding the corners must not shrink the shape; only its span is checked, not where it lies.
  EXPECT_DOUBLE_EQ(maxX - minX, 80);
  EXPECT_DOUBLE_EQ(maxY - minY, 25);
}

}  // namespace
