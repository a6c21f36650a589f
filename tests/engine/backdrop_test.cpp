// The backdrop behind every scene: where its copies go on screens of every shape, which one is
// drawn, and that it lies under the scene's objects without being one of them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/canvas.h"
#include "fixture.h"

using namespace engine;
using enginetest::Fixture;
using enginetest::LambdaScene;

TEST(Backdrop, CopiesCoverTheScreenEdgeToEdgeFromOneCentredOnTheContent) {
  struct Case {
    int w, h;
    Backdrop backdrop;
    int columns, rows;
  };
  const Backdrop tall{"assets/b.jpg", 384, 768};
  const Case cases[] = {
      {640, 960, tall, 1, 1},     // the content area's own shape
      {1125, 2436, tall, 1, 1},   // a tall phone
      {1242, 2688, tall, 1, 1},
      {768, 1024, tall, 1, 1},    // a tablet
      {1600, 900, tall, 3, 1},    // a wide window: copies either side
      {400, 1400, tall, 1, 3},    // taller than the picture: copies above and below
      {640, 960, {"assets/b.jpg", 320, 480}, 1, 1},  // the screen ends on the picture's edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Box visible = Screen(c.w, c.h).visibleContent();
    const std::vector<Box> tiles = backdropTiles(c.backdrop, visible);
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.columns * c.rows));
    Box all = tiles.front();
    bool centred = false;
    for (const Box& t : tiles) {
      EXPECT_DOUBLE_EQ(t.width(), c.backdrop.width);
      EXPECT_DOUBLE_EQ(t.height(), c.backdrop.height);
      // Every copy stands a whole number of copies away from the centred one.
      const double column = (t.minX - (160 - c.backdrop.width / 2)) / c.backdrop.width;
      const double row = (t.minY - (240 - c.backdrop.height / 2)) / c.backdrop.height;
      EXPECT_DOUBLE_EQ(column, std::round(column));
      EXPECT_DOUBLE_EQ(row, std::round(row));
      centred = centred || (column == 0 && row == 0);
      all = {std::min(all.minX, t.minX), std::min(all.minY, t.minY), std::max(all.maxX, t.maxX),
             std::max(all.maxY, t.maxY)};
    }
    EXPECT_TRUE(centred) << "one copy is centred on the content area";
    EXPECT_LE(all.minX, visible.minX);
    EXPECT_LE(all.minY, visible.minY);
    EXPECT_GE(all.maxX, visible.maxX);
    EXPECT_GE(all.maxY, visible.maxY);
  }
  EXPECT_TRUE(backdropTiles({"assets/b.jpg", 0, 768}, Screen(640, 960).visibleContent()).empty());
}

TEST(Backdrop, AScenesOwnIsDrawnInsteadOfTheGamesAndNeitherIsAnObject) {
  Fixture f;
  EXPECT_EQ(f.engine.backdrop(), nullptr);
  const Backdrop game{"assets/game.jpg", 384, 768}, own{"assets/own.jpg", 384, 768};
  f.engine.setBackdrop(game);
  f.show("plain", [](LambdaScene& s) { s.insert(makeRect(160, 240, 100, 100)); });
  ASSERT_TRUE(f.engine.backdrop());
  EXPECT_EQ(*f.engine.backdrop(), game);
  const LogFields plainState = f.engine.stateFields();
  f.show("own", [&](LambdaScene& s) {
    s.setBackdrop(own);
    s.insert(makeRect(160, 240, 100, 100));
  });
  ASSERT_TRUE(f.engine.backdrop());
  EXPECT_EQ(*f.engine.backdrop(), own);
  // The state entry lists the same objects whichever backdrop is behind them.
  EXPECT_EQ(f.engine.stateFields()["objects"], plainState["objects"]);
  f.engine.gotoScene("plain");
  f.engine.scenes().flush();
  EXPECT_EQ(*f.engine.backdrop(), game);
  f.engine.setBackdrop(std::nullopt);
  EXPECT_EQ(f.engine.backdrop(), nullptr);
}

namespace {

// The colour of a device pixel of the frame last drawn, as 0xRRGGBB.
Uint32 pixel(const HeadlessHost& host, int x, int y) {
  const SDL_Surface* s = host.frame();
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  return row[x] & 0xffffff;
}

}  // namespace

// On a tall screen the bands above and below the content show the neighbouring copies of the
// backdrop (the band above, the bottom of the copy above), the content area the scene's objects
// over it; a backdrop whose picture is missing is named once and leaves the screen black.
TEST(Backdrop, IsDrawnUnderTheObjectsOutToTheScreensEdges) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("backdrop-" + std::to_string(::getpid()));
  fs::create_directories(root / "assets");
  {
    // A picture of the content area's shape: green above, blue below.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    const SDL_Rect top{0, 0, 32, 24}, bottom{0, 24, 32, 24};
    SDL_FillRect(s, &top, SDL_MapRGB(s->format, 0, 255, 0));
    SDL_FillRect(s, &bottom, SDL_MapRGB(s->format, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (root / "assets" / "halves.png").c_str()), 0);
    SDL_FreeSurface(s);
  }
  EngineConfig config{Platform::Desktop, 640, 1136};  // 88 device pixels of band above and below
  config.assetsRoot = root.string();
  Fixture f(config);
  f.show("s", [](LambdaScene& s) {
    auto r = makeRect(160, 240, 320, 480);
    r->fill = Color{1, 0, 0, 1};
    s.insert(r);
  });
  HeadlessHost host(f.engine);

  f.engine.setBackdrop(Backdrop{"assets/halves.png", 320, 480});
  host.render();
  EXPECT_EQ(pixel(host, 320, 40), 0x0000ffu) << "the band above: the bottom of the copy above";
  EXPECT_EQ(pixel(host, 320, 1136 - 40), 0x00ff00u) << "the band below: the top of the copy below";
  EXPECT_EQ(pixel(host, 320, 568), 0xff0000u) << "the scene's object over the backdrop";

  f.engine.setBackdrop(Backdrop{"assets/none.png", 320, 480});
  testing::internal::CaptureStderr();
  host.render();
  host.render();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pixel(host, 320, 40), 0x000000u);
  EXPECT_EQ(pixel(host, 320, 568), 0xff0000u);
  EXPECT_NE(said.find("missing picture assets/none.png"), std::string::npos) << said;
  EXPECT_EQ(said.find("missing picture"), said.rfind("missing picture")) << "named once: " << said;
  fs::remove_all(root);
}
