// The game's art from edge to edge: headless frames of the menu, the level select and a room on
// tall phones, a tablet and the content area's own shape show no band of plain black, and the
// backdrop changes nothing that the scene's own objects cover.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/canvas.h"
#include "framework/artassets.h"
#include "game_fixture.h"

namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<Uint32> pixels;  // 0xRRGGBB, row by row
  Uint32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Frame draw(engine::HeadlessHost& host) {
  host.render();
  const SDL_Surface* s = host.frame();
  Frame f{s->w, s->h, {}};
  f.pixels.reserve(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) f.pixels.push_back(row[x] & 0xffffff);
  }
  return f;
}

// The game's three kinds of scene, as the player reaches them.
const char* const kScenes[] = {"menu", "levels", "level1"};

void enter(gametest::Game& g, const std::string& scene) {
  if (scene == "level1") game::globals().levelInPlay = 1;
  g.engine->gotoScene(scene);
  g.engine->scenes().flush();
  ASSERT_EQ(g.scene(), scene);
}

// Sets the backdrop behind the scene on screen, the game's and the scene's own alike.
void putBehind(gametest::Game& g, const std::optional<engine::Backdrop>& backdrop) {
  g.engine->setBackdrop(backdrop);
  g.engine->scenes().current()->setBackdrop(backdrop);
}

}  // namespace

TEST(BackdropFrames, NoBandOfPlainBlackOnTallPhonesATabletOrTheContentsOwnShape) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1125, 2436}, Size{1242, 2688}, Size{768, 1024}, Size{640, 960}}) {
    for (const std::string scene : kScenes) {
      SCOPED_TRACE(scene + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      gametest::Game g;
      g.engine->resize(size.w, size.h);
      enter(g, scene);
      engine::HeadlessHost host(*g.engine);
      const Frame f = draw(host);
      // A band is a whole row or column of black, or a patch of it; black text and outlines
      // are neither.
      constexpr int kPatch = 16;
      std::vector<int> blackInRow(f.h, 0), blackInColumn(f.w, 0);
      std::vector<int> blackInPatch(static_cast<std::size_t>((f.w / kPatch + 1) * (f.h / kPatch + 1)), 0);
      for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
          if (f.at(x, y) != 0) continue;
          ++blackInRow[y];
          ++blackInColumn[x];
          ++blackInPatch[static_cast<std::size_t>(y / kPatch * (f.w / kPatch + 1) + x / kPatch)];
        }
      }
      int blackRows = 0, blackColumns = 0, blackPatches = 0;
      for (int n : blackInRow) blackRows += n == f.w;
      for (int n : blackInColumn) blackColumns += n == f.h;
      for (int n : blackInPatch) blackPatches += n == kPatch * kPatch;
      EXPECT_EQ(blackRows, 0);
      EXPECT_EQ(blackColumns, 0);
      EXPECT_EQ(blackPatches, 0) << "patches of " << kPatch << "x" << kPatch << " device pixels";
    }
  }
}

// Where the scene's objects cover the screen, what they show does not depend on what lies
// behind them: drawn over black and over white alike. There the frame with the game's backdrop
// is the frame without one, pixel for pixel, as it was before the game had a backdrop.
TEST(BackdropFrames, EveryPixelTheScenesObjectsCoverIsAsWithoutTheBackdrop) {
  const std::filesystem::path white =
      std::filesystem::temp_directory_path() / ("white-backdrop-" + std::to_string(::getpid()) + ".png");
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, white.c_str()), 0);
    SDL_FreeSurface(s);
  }
  for (const std::string scene : kScenes) {
    SCOPED_TRACE(scene);
    gametest::Game g;  // 640x960
    enter(g, scene);
    engine::HeadlessHost host(*g.engine);
    ASSERT_TRUE(g.engine->backdrop()) << "the game names a backdrop for every scene";
    const Frame withBackdrop = draw(host);
    putBehind(g, std::nullopt);
    const Frame overBlack = draw(host);
    // A picture's path is taken under the assets folder; a whole path stands for itself.
    putBehind(g, engine::Backdrop{white.string(), 320, 480});
    const Frame overWhite = draw(host);
    long covered = 0, changed = 0;
    for (std::size_t i = 0; i < overBlack.pixels.size(); ++i) {
      if (overBlack.pixels[i] != overWhite.pixels[i]) continue;
      ++covered;
      changed += withBackdrop.pixels[i] != overBlack.pixels[i];
    }
    EXPECT_EQ(changed, 0) << "covered pixels that the backdrop changed, of " << covered;
    // The views and backgrounds cover most of the screen; in a room the strip under the
    // inventory bar is left to the backdrop.
    EXPECT_GT(covered, static_cast<long>(overBlack.pixels.size()) * 3 / 4);
  }
  std::filesystem::remove(white);
}
