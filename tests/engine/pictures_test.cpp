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

namespace {

// A folder of small pictures, each one colour, and an engine showing a scene of them.
struct PictureFolder {
  fs::path root = fs::temp_directory_path() / ("pictures-ahead-" + std::to_string(::getpid()));
  PictureFolder() {
    fs::remove_all(root);
    fs::create_directories(root / "assets");
  }
  ~PictureFolder() { fs::remove_all(root); }
  std::string add(const std::string& name, int size = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    IMG_SavePNG(s, (root / "assets" / name).c_str());
    SDL_FreeSurface(s);
    return "assets/" + name;
  }
  EngineConfig config(bool decodeAhead = true) const {
    EngineConfig c;
    c.screenWidth = 320;
    c.screenHeight = 480;
    c.assetsRoot = root.string();
    c.decodeAhead = decodeAhead;
    return c;
  }
};

// A scene whose pictures are built with it, the first `shown` of them shown.
class Pictures : public Scene {
 public:
  Pictures(const std::vector<std::string>& files, std::size_t shown, bool* created = nullptr) : created_(created) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      auto p = makeImage(files[i], 100, 100, 160, 240);
      p->visible = i < shown;
      insert(p);
      objects.push_back(p);
    }
  }
  void create() override {
    if (created_) *created_ = true;
  }
  std::vector<ObjectPtr> objects;

 private:
  bool* created_;
};

}  // namespace

// The pictures said to come next are decoded between frames: the hidden ones of the scene on
// screen, the first of another scene (asked of a copy that is never created or kept), and files
// named. Shown later, they are ready: nothing is decoded as they are drawn. With decoding ahead
// off, nothing is wanted.
TEST(Pictures, WantedPicturesAreDecodedAheadAndReadyWhenShown) {
  PictureFolder folder;
  const std::string a = folder.add("a.png"), b = folder.add("b.png"), c = folder.add("c.png"),
                    d = folder.add("d.png"), e = folder.add("e.png");
  for (const bool ahead : {true, false}) {
    HeadlessBackend backend;
    Engine eng(folder.config(ahead), backend);
    Pictures* one = nullptr;
    bool twoCreated = false;
    eng.scenes().registerScene("one", [&] {
      auto s = std::make_unique<Pictures>(std::vector<std::string>{a, b}, 1);
      one = s.get();
      return s;
    });
    eng.scenes().registerScene("two", [&] {
      return std::make_unique<Pictures>(std::vector<std::string>{c, e}, 1, &twoCreated);
    });
    eng.gotoScene("one");
    eng.scenes().flush();
    eng.expectNext({.scenes = {"one", "two"}, .pictures = {d, a}});
    HeadlessHost host(eng);
    host.render();
    host.canvas().finishDecodingAhead();
    EXPECT_EQ(host.canvas().takeDecoded().size(), 1u) << "the picture on screen, as it was drawn";
    if (!ahead) {
      EXPECT_TRUE(eng.picturesWanted().empty());
      EXPECT_FALSE(host.canvas().holds(b));
      continue;
    }
    EXPECT_EQ(eng.picturesWanted(), (std::vector<std::string>{a, b, c, d}));
    EXPECT_FALSE(twoCreated) << "the copy that answered was only asked";
    EXPECT_EQ(eng.scenes().alive(), std::vector<std::string>{"one"});
    for (const std::string& f : {b, c, d}) EXPECT_TRUE(host.canvas().holds(f)) << f;
    EXPECT_FALSE(host.canvas().holds(e)) << "shown later by the other scene: not its first pictures";

    one->objects[1]->visible = true;
    host.render();
    EXPECT_TRUE(host.canvas().takeDecoded().empty());
    EXPECT_EQ(host.canvas().takeReadyAhead(), std::vector<std::string>{b});
  }
}

// The texts a scene coming next shows at first are rendered between frames with its pictures, in
// the look they are drawn in (size, colour, multiplied or not): its first frame renders none. A
// text it shows later is rendered as it is drawn.
TEST(Pictures, TheNextScenesFirstTextsAreRenderedAhead) {
  PictureFolder folder;
  EngineConfig config = folder.config();
  config.assetsRoot = ASSETS_ROOT;  // the game's font
  HeadlessBackend backend;
  Engine eng(config, backend);
  ObjectPtr later;
  eng.scenes().registerScene("one", [] { return std::make_unique<Scene>(); });
  eng.scenes().registerScene("two", [&] {
    auto s = std::make_unique<Scene>();
    s->insert(makeText("Level 2", 160, 40, 15));
    s->insert(makeText("Level 2", 160, 80, 20, {1, 0, 0, 1}));
    auto dim = makeText("shade", 160, 120, 15, {0.5, 0.5, 0.5, 1});
    dim->blend = BlendMode::Multiply;
    s->insert(dim);
    later = makeText("found it", 160, 200, 15);
    later->visible = false;
    s->insert(later);
    return s;
  });
  eng.gotoScene("one");
  eng.scenes().flush();
  eng.expectNext({.scenes = {"two"}});
  HeadlessHost host(eng);
  host.render();
  host.canvas().finishDecodingAhead();
  EXPECT_EQ(eng.textsWanted().size(), 3u) << "the two looks of one text, and the multiplied one";
  EXPECT_TRUE(host.canvas().takeTextsRendered().empty());

  eng.gotoScene("two");
  eng.scenes().flush();
  host.render();
  EXPECT_TRUE(host.canvas().takeTextsRendered().empty()) << "every text of the first frame was ready";
  later->visible = true;
  host.render();
  EXPECT_EQ(host.canvas().takeTextsRendered(), std::vector<std::string>{"found it"});
}

// Within the budget: a picture decoded ahead takes room from pictures drawn before, not from the
// screen nor from more urgent ones (beyond that it waits); a frame that needs room takes it from
// what was decoded ahead and not drawn first, the least urgent first.
TEST(Pictures, DecodedAheadGoesFirstAndWhatIsOnScreenStays) {
  PictureFolder folder;
  std::vector<std::string> p;
  for (int i = 0; i < 5; ++i) p.push_back(folder.add("p" + std::to_string(i) + ".png", 64));
  const std::size_t one = 64 * 64 * 4;
  HeadlessBackend backend;
  Engine eng(folder.config(), backend);
  Pictures* scene = nullptr;
  eng.scenes().registerScene("s", [&] {
    auto s = std::make_unique<Pictures>(std::vector<std::string>{p[0], p[1], p[4]}, 1);
    scene = s.get();
    return s;
  });
  eng.gotoScene("s");
  eng.scenes().flush();
  HeadlessHost host(eng);
  host.canvas().setCacheBudget(3 * one);
  host.render();  // p0 drawn
  scene->objects[0]->visible = false;
  scene->objects[1]->visible = true;
  host.render();  // p1 on screen, p0 drawn before
  eng.expectNext({.pictures = {p[2], p[3], p[4]}});
  host.canvas().finishDecodingAhead();
  EXPECT_TRUE(host.canvas().holds(p[1])) << "on screen";
  EXPECT_TRUE(host.canvas().holds(p[2]));
  EXPECT_TRUE(host.canvas().holds(p[3])) << "took the room of p0, drawn before";
  EXPECT_FALSE(host.canvas().holds(p[0]));
  EXPECT_FALSE(host.canvas().holds(p[4])) << "no room left but the screen's and more urgent pictures'";
  EXPECT_LE(host.canvas().cachedBytes(), 3 * one);

  scene->objects[2]->visible = true;  // p4 shown with p1: decoded as it is drawn
  host.render();
  EXPECT_TRUE(host.canvas().holds(p[1]));
  EXPECT_TRUE(host.canvas().holds(p[4]));
  EXPECT_TRUE(host.canvas().holds(p[2])) << "more urgent than p3";
  EXPECT_FALSE(host.canvas().holds(p[3])) << "decoded ahead, the least urgent: the first to go";
}

// Multiplying multiplies what lies beneath by the picture's or text's colour where it covers, and
// leaves it as it was where it is transparent (renderers add dst * src there unless the colour
// carries the alpha).
TEST(Pictures, MultipliedPicturesAndTextsLeaveWhatIsBeneathTheirTransparentPixels) {
  PictureFolder folder;
  SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(half, nullptr, SDL_MapRGBA(half->format, 255, 0, 0, 0));
  SDL_Rect right{2, 0, 2, 4};
  SDL_FillRect(half, &right, SDL_MapRGBA(half->format, 255, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(half, (folder.root / "assets/half.png").c_str()), 0);
  SDL_FreeSurface(half);
  EngineConfig config = folder.config();
  config.assetsRoot = ASSETS_ROOT;  // the game's font
  HeadlessBackend backend;
  Engine eng(config, backend);
  class Multiplied : public Scene {
   public:
    explicit Multiplied(const std::string& picture) {
      auto grey = makeRect(160, 240, 320, 480);
      grey->fill = Color{0.5, 0.5, 0.5, 1};
      insert(grey);
      auto image = makeImage(picture, 100, 100, 100, 100);
      image->blend = BlendMode::Multiply;
      insert(image);
      auto dot = makeText(".", 200, 300, 60, {1, 0, 0, 1});
      dot->blend = BlendMode::Multiply;
      insert(dot);
    }
  };
  const std::string picture = (folder.root / "assets/half.png").string();  // found as it is, outside the assets
  eng.scenes().registerScene("m", [&] { return std::make_unique<Multiplied>(picture); });
  eng.gotoScene("m");
  eng.scenes().flush();
  HeadlessHost host(eng);
  const fs::path shot = folder.root / "shot.png";
  ASSERT_TRUE(host.shot(shot.string()));
  EXPECT_EQ(colourAt(shot, 70, 100), 0x808080u) << "under the picture's transparent half";
  EXPECT_EQ(colourAt(shot, 130, 100), 0x800000u) << "under its red half";
  const Point size = eng.fonts().measure(".", 60);
  EXPECT_EQ(colourAt(shot, static_cast<int>(200 - size.x / 2 + 1), static_cast<int>(300 - size.y / 2 + 1)), 0x808080u)
      << "in the text's box, above the dot";
}
