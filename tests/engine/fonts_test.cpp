// The game's font: one file from the assets tree, a few sizes open at once, and no giving up.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/backends/headless/headless.h"
#include "engine/engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::size_t openFiles() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class Label : public Scene {
 public:
  void create() override { insert(makeText("Level1", 160, 240, 20)); }
};

// Whether the frame in `png` has white text pixels around the centre of a 320x480 screen.
bool whiteNearCentre(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  int white = 0;
  for (int y = 230; y < 250; ++y) {
    for (int x = 120; x < 200; ++x) {
      const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
      if ((p & 0xffffff) == 0xffffff) ++white;
    }
  }
  SDL_FreeSurface(s);
  return white > 20;
}

}  // namespace

// Sixty window sizes in a row each draw the text at another pixel size: the font file is not
// opened again for any of them, only a few sizes stay open, and the text is still drawn.
TEST(Fonts, ManySizesInARowKeepFewOpenAndTheTextDrawn) {
  HeadlessBackend backend;
  EngineConfig config;
  config.screenWidth = 320;
  config.screenHeight = 480;
  config.assetsRoot = ASSETS_ROOT;
  Engine e(config, backend);
  e.scenes().registerScene("label", [] { return std::make_unique<Label>(); });
  e.gotoScene("label");
  e.scenes().flush();
  HeadlessHost host(e);
  host.render();
  const std::size_t files = openFiles();
  for (int i = 1; i <= 60; ++i) {
    e.resize(320 + 16 * i, 480 + 24 * i);
    host.render();
  }
  EXPECT_EQ(openFiles(), files);
  EXPECT_LE(e.fonts().openSizes(), FontBook::kKeptSizes);
  e.resize(320, 480);
  const fs::path shot = fs::temp_directory_path() / ("fonts-test-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(host.shot(shot.string()));
  EXPECT_TRUE(whiteNearCentre(shot));
  fs::remove(shot);
}

// A font that cannot be read is said once, and read as soon as it is there; measured with it,
// texts have the sizes they had with the same DejaVu Sans found on the machine.
TEST(Fonts, AMissingFontIsSaidOnceAndTriedAgainWhenNextAsked) {
  const fs::path root = fs::temp_directory_path() / ("fonts-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "assets/fonts");
  {
    FontBook fonts((root / kFontFile).string());
    testing::internal::CaptureStderr();
    const Point guessed = fonts.measure("Level1", 20);
    EXPECT_EQ(fonts.font(40), nullptr);
    EXPECT_EQ(fonts.measure("Level1", 20).x, guessed.x);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("assets/fonts/DejaVuSans.ttf"), std::string::npos) << said;

    fs::copy_file(fs::path(ASSETS_ROOT) / kFontFile, root / kFontFile);
    const Point measured = fonts.measure("Level1", 20);
    EXPECT_DOUBLE_EQ(measured.x, 65.75);
    EXPECT_DOUBLE_EQ(measured.y, 23.5);
    EXPECT_NE(fonts.font(40), nullptr);
  }
  fs::remove_all(root);
}
