// Letterboxing of the content area and the choice of picture variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"

using namespace engine;

// The 320x480 content keeps its proportions and is centred: the scale is the smaller of w/320 and
// h/480, and each offset is half of what is left over. A 640x1136 screen gives min(2, 2.37) = 2
// and (1136 - 960) / 2 = 88; 750x1334 gives 2.34375 and (1334 - 1125) / 2 = 104.5.
TEST(Screen, LetterboxMapsBothWays) {
  struct Case {
    int w, h;
    double scale, ox, oy;
  };
  const Case cases[] = {
      {320, 480, 1, 0, 0},     {640, 960, 2, 0, 0},      {640, 1136, 2, 0, 88},
      {1280, 1920, 4, 0, 0},   {1000, 960, 2, 180, 0},   {750, 1334, 2.34375, 0, 104.5},
  };
  for (const Case& c : cases) {
    const Screen s(c.w, c.h);
    EXPECT_DOUBLE_EQ(s.scale(), c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(s.offsetX(), c.ox) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(s.offsetY(), c.oy) << c.w << "x" << c.h;
    const Point d = s.toDevice({160, 240});
    EXPECT_DOUBLE_EQ(d.x, c.w / 2.0);
    EXPECT_DOUBLE_EQ(d.y, c.h / 2.0);
    // A point outside the content maps to the bars or beyond and comes back without being clamped
    // to the edge.
    const Point back = s.toContent(s.toDevice({-20, 500}));
    EXPECT_NEAR(back.x, -20, 1e-9);
    EXPECT_NEAR(back.y, 500, 1e-9);
  }
}

// A scripted point goes to device pixels and back through the real input path; at scales that
// are not round in binary it must still come back exactly, or a point on a hotspot's edge would
// fall on the wrong side of it.
TEST(Screen, ContentPointsSurviveTheTripThroughPixels) {
  for (const auto& [w, h] : {std::pair{1000, 1000}, {768, 1024}, {1536, 2048}, {1242, 2208}, {750, 1334}}) {
    const Screen s(w, h);
    int off = 0;
    // Halves are exact in binary, so the loop adds up no error of its own and a difference can
    // only come from the mapping.
    for (double x = 0; x <= 320; x += 0.5) {
      for (double y : {-10.0, 0.0, 130.0, 249.5, 250.0, 360.0, 480.0}) {
        const Point back = s.toContent(s.toDevice({x, y}));
        if (back.x != x || back.y != y) ++off;
      }
    }
    EXPECT_EQ(off, 0) << w << "x" << h;
  }
}

TEST(Screen, PictureVariantByScaleWithFallback) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("variants-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "assets");
  for (const char* name : {"a.png", "a@2x.png", "a@4x.png", "b.png", "b@2x.png", "c.png"}) {
    // One byte is enough: the choice goes by which files exist, not by what they hold.
    std::ofstream(root / "assets" / name) << "x";
  }
  struct Case {
    int w, h;
    const char* file;
    const char* expected;
  };
  // The plain file serves scale 1 and still 1.5; 2 takes @2x and 4 takes @4x. Where a variant is
  // absent the next smaller one is used, and no file at all gives an empty string.
  const Case cases[] = {
      {320, 480, "assets/a.png", "assets/a.png"},     {480, 720, "assets/a.png", "assets/a.png"},
      {640, 960, "assets/a.png", "assets/a@2x.png"},  {1280, 1920, "assets/a.png", "assets/a@4x.png"},
      {1280, 1920, "assets/b.png", "assets/b@2x.png"}, {1280, 1920, "assets/c.png", "assets/c.png"},
      {640, 960, "assets/none.png", ""},
  };
  for (const Case& c : cases) {
    EngineConfig config;
    config.screenWidth = c.w;
    config.screenHeight = c.h;
    config.assetsRoot = root.string();
    enginetest::Fixture f(config);
    const std::string got = f.engine.resolvePicture(c.file);
    const std::string want = *c.expected ? (root / c.expected).string() : "";
    EXPECT_EQ(got, want) << c.file << " at " << c.w << "x" << c.h;
  }
  fs::remove_all(root);
  EXPECT_EQ(withVariant("assets/rooms/room1/room_1_a.jpg", "@2x"), "assets/rooms/room1/room_1_a@2x.jpg");
}
