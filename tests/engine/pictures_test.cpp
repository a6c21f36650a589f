// The picture cache of the canvas.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/backends/headless/headless.h"
#include "engine/canvas.h"
#include "engine/engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class OnePicture : public Scene {
 public:
  void create() override {
    picture = makeImage("assets/item.png", 100, 100, 160, 240);
    insert(picture);
  }
  ObjectPtr picture;
};

// The colour at a pixel of a PNG file, as 0xRRGGBB.
Uint32 colourAt(const fs::path& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xffffff;
  SDL_FreeSurface(s);
  return p;
}

}  // namespace

// A selected item's brightened look comes from the picture as it was decoded for its plain look:
// the file is not decoded again (here it is even gone by then).
TEST(Pictures, BrightenedLookIsMadeFromThePictureAlreadyDecoded) {
  const fs::path root = fs::temp_directory_path() / ("pictures-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "assets");
  SDL_Surface* item = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(item, nullptr, SDL_MapRGBA(item->format, 100, 50, 20, 255));
  ASSERT_EQ(IMG_SavePNG(item, (root / "assets/item.png").c_str()), 0);
  SDL_FreeSurface(item);
  {
    HeadlessBackend backend;
    EngineConfig config;
    config.screenWidth = 320;
    config.screenHeight = 480;
    config.assetsRoot = root.string();
    Engine e(config, backend);
    OnePicture* scene = nullptr;
    e.scenes().registerScene("one", [&scene] {
      auto s = std::make_unique<OnePicture>();
      scene = s.get();
      return s;
    });
    e.gotoScene("one");
    e.scenes().flush();
    HeadlessHost host(e);
    host.render();
    EXPECT_EQ(host.canvas().takeDecoded().size(), 1u);
    fs::remove(root / "assets/item.png");

    scene->picture->exposure = 1.2;
    const fs::path shot = root / "shot.png";
    ASSERT_TRUE(host.shot(shot.string()));
    EXPECT_TRUE(host.canvas().takeDecoded().empty());
    // Each channel times 2^1.2, as 100, 50, 20 give 229, 114, 45.
    EXPECT_EQ(colourAt(shot, 160, 240), 0xe5722du);
    scene->picture->exposure = 0;
    ASSERT_TRUE(host.shot(shot.string()));
    EXPECT_EQ(colourAt(shot, 160, 240), 0x643214u) << "the plain look is still there";
  }
  fs::remove_all(root);
}
