// Shapes in a headless frame have smooth edges: pixels across an edge step through mixes of the
// shape's colour and what lies beneath, the inside is exactly the fill, the outside exactly the
// background, the shape keeps its place and size, and every blend mode holds at the edges too.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using Rgb = std::array<int, 3>;

const Color kBackground{0.2, 0.4, 0.6, 1};
const Rgb kBackgroundRgb{51, 102, 153};

// A frame drawn headless at 640x960 (two pixels to a unit), read back pixel by pixel.
class Frame {
 public:
  explicit Frame(enginetest::Fixture& f) {
    const fs::path file = fs::temp_directory_path() / ("roomescape-shapes-" + std::to_string(::getpid()) + ".png");
    engine::HeadlessHost host(f.engine);
    EXPECT_TRUE(host.shot(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    fs::remove(file);
    if (!loaded) {
      ADD_FAILURE() << "no frame: " << IMG_GetError();
      return;
    }
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Frame() { SDL_FreeSurface(surface_); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  Rgb at(int x, int y) const {
    if (!surface_) return {-1, -1, -1};
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

Rgb rgb(const Color& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// How far `p` lies from `from` towards `to`, 0 to 1, when it is a mix of the two; -1 when it is not.
double mixOf(const Rgb& p, const Rgb& from, const Rgb& to) {
  double share = -1;
  for (int i = 0; i < 3; ++i) {
    if (from[i] == to[i]) continue;
    share = static_cast<double>(p[i] - from[i]) / (to[i] - from[i]);
    break;
  }
  for (int i = 0; i < 3; ++i) {
    if (std::abs(from[i] + share * (to[i] - from[i]) - p[i]) > 2) return -1;
  }
  return share < -0.01 || share > 1.01 ? -1 : std::clamp(share, 0.0, 1.0);
}

void background(enginetest::LambdaScene& s) {
  auto back = engine::makeRect(160, 240, 320, 480);
  back->fill = kBackground;
  s.insert(back);
}

TEST(ShapeEdges, ACircleStepsFromTheBackgroundToItsFillAcrossItsEdge) {
  enginetest::Fixture f;
  f.show("circle", [](enginetest::LambdaScene& s) {
    background(s);
    auto c = engine::makeCircle(100.3, 100.2, 20);
    c->fill = Color{1, 0, 0, 1};
    s.insert(c);
  });
  const Frame frame(f);
  const Rgb red{255, 0, 0};
  // Device centre (200.6, 200.4), radius 40: the row through the centre, from the left.
  EXPECT_EQ(frame.at(150, 200), kBackgroundRgb);
  EXPECT_EQ(frame.at(200, 200), red);
  double before = 0;
  int partial = 0;
  for (int x = 150; x <= 200; ++x) {
    const double share = mixOf(frame.at(x, 200), kBackgroundRgb, red);
    ASSERT_GE(share, 0) << "pixel " << x << " is no mix of the background and the fill";
    EXPECT_GE(share, before) << "pixel " << x;
    before = share;
    if (share > 0.02 && share < 0.98) ++partial;
  }
  EXPECT_GE(partial, 1) << "no pixel of the edge holds a part";
  // Across the top edge, steeper in the frame's rows: several pixels step through.
  int partialAtTop = 0;
  for (int x = 160; x <= 241; ++x) {
    for (int y = 158; y <= 175; ++y) {
      const double share = mixOf(frame.at(x, y), kBackgroundRgb, red);
      ASSERT_GE(share, 0) << x << "," << y;
      if (share > 0.02 && share < 0.98) ++partialAtTop;
    }
  }
  EXPECT_GE(partialAtTop, 20);

  // Its extent: the pixels it touches reach its true edge to within one pixel.
  int minX = 640, maxX = -1, minY = 960, maxY = -1;
  for (int y = 150; y < 252; ++y) {
    for (int x = 150; x < 252; ++x) {
      if (frame.at(x, y) == kBackgroundRgb) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x + 1);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y + 1);
    }
  }
  EXPECT_NEAR(minX, 160.6, 1);
  EXPECT_NEAR(maxX, 240.6, 1);
  EXPECT_NEAR(minY, 160.4, 1);
  EXPECT_NEAR(maxY, 240.4, 1);
}

// Every kind of shape, turned ones too, and an outline alone: inside exactly its colour, edges
// of mixed pixels, nothing that is not a mix of its colour and the background.
TEST(ShapeEdges, EveryKindOfShapeHasSmoothEdges) {
  struct Case {
    const char* what;
    std::function<engine::ObjectPtr()> make;
    Color colour;
    std::array<int, 4> region;  // x0, y0, x1, y1 in device pixels
    std::array<int, 2> inside;  // a device pixel wholly inside, or {-1, -1}
  };
  const std::vector<Case> cases = {
      {"a rounded rectangle turned 30 degrees",
       [] {
         auto r = engine::makeRoundedRect(220, 100, 60, 30, 8);
         r->rotation = 30;
         r->fill = Color{1, 1, 1, 1};
         return r;
       },
       {1, 1, 1, 1}, {360, 130, 520, 270}, {440, 200}},
      {"an arrow turned 45 degrees",
       [] {
         auto p = engine::makePolygon(100, 220, {{0, 10}, {40, 10}, {40, 0}, {70, 20}, {40, 40}, {40, 30}, {0, 30}});
         p->rotation = 45;
         p->fill = Color{1, 1, 0, 1};
         return p;
       },
       {1, 1, 0, 1}, {120, 360, 280, 520}, {200, 440}},
      {"a line 3 wide",
       [] {
         auto l = engine::makeLine(180, 200, 260, 250, 3);
         l->stroke = Color{0, 0, 0, 1};
         return l;
       },
       {0, 0, 0, 1}, {350, 390, 530, 510}, {440, 450}},
      {"a circle's outline alone",
       [] {
         auto c = engine::makeCircle(100, 330, 20);
         c->stroke = Color{1, 1, 1, 1};
         c->strokeWidth = 2;
         return c;
       },
       {1, 1, 1, 1}, {150, 610, 250, 710}, {160, 660}},
  };
  for (const Case& c : cases) {
    enginetest::Fixture f;
    f.show("shape", [&c](enginetest::LambdaScene& s) {
      background(s);
      s.insert(c.make());
    });
    const Frame frame(f);
    const Rgb colour = rgb(c.colour);
    EXPECT_EQ(frame.at(c.inside[0], c.inside[1]), colour) << c.what;
    int partial = 0, full = 0;
    for (int y = c.region[1]; y < c.region[3]; ++y) {
      for (int x = c.region[0]; x < c.region[2]; ++x) {
        const double share = mixOf(frame.at(x, y), kBackgroundRgb, colour);
        ASSERT_GE(share, 0) << c.what << ": pixel " << x << "," << y << " is no mix";
        if (share > 0.02 && share < 0.98) ++partial;
        if (share >= 0.98) ++full;
      }
    }
    EXPECT_GE(partial, 40) << c.what;
    EXPECT_GE(full, 40) << c.what;
    for (int x = c.region[0]; x < c.region[2]; ++x) {
      EXPECT_EQ(frame.at(x, c.region[1]), kBackgroundRgb) << c.what << ": the region holds the whole shape";
    }
  }
}

// Normal with an alpha, additive and multiplied blending, inside and at an edge that halves pixels.
TEST(ShapeEdges, BlendModesHoldInsideAndAtTheEdges) {
  struct Case {
    const char* what;
    engine::BlendMode blend;
    double alpha;
    Color fill;
    Rgb inside;
  };
  const std::vector<Case> cases = {
      {"normal at half alpha", engine::BlendMode::Normal, 0.5, {1, 1, 1, 1}, {153, 179, 204}},
      {"additive", engine::BlendMode::Add, 1, {0.4, 0.2, 0.1, 1}, {153, 153, 179}},
      {"multiplied", engine::BlendMode::Multiply, 1, {0.5, 1, 0.25, 1}, {26, 102, 38}},
  };
  for (const Case& c : cases) {
    enginetest::Fixture f;
    f.show("blend", [&c](enginetest::LambdaScene& s) {
      background(s);
      // Device x 200.5 to 280.5: the pixels at x 200 and 280 are half covered.
      auto r = engine::makeRect(120.25, 100, 40, 30);
      r->fill = c.fill;
      r->blend = c.blend;
      r->alpha = c.alpha;
      s.insert(r);
      // Its mask's corners lie outside the circle: they must leave the background as it was.
      auto round = engine::makeCircle(250, 100, 15);
      round->fill = c.fill;
      round->blend = c.blend;
      round->alpha = c.alpha;
      s.insert(round);
    });
    const Frame frame(f);
    EXPECT_EQ(frame.at(471, 171), kBackgroundRgb) << c.what << ": beside the circle";
    const Rgb inside = frame.at(240, 200);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(inside[i], c.inside[i], 1) << c.what;
    EXPECT_EQ(frame.at(199, 200), kBackgroundRgb) << c.what;
    const Rgb edge = frame.at(200, 200);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(edge[i], (kBackgroundRgb[i] + c.inside[i]) / 2.0, 2) << c.what << ": the half-covered pixel";
    }
  }
}

}  // namespace
