// Every picture the game opens exists at 1x, @2x and @4x with the right pixel size, and every
// picture the build bakes is opened by some scene. A scene's pictures are all built when it
// comes on screen (hidden ones too), so walking each scene's tree finds them all; the backdrop
// drawn behind it is the engine's, asked for beside the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "assetcheck.h"
#include "game_fixture.h"

namespace {

void collect(const engine::Group& group, std::map<std::string, std::pair<double, double>>& sizes) {
  for (const engine::ObjectPtr& o : group.children()) {
    if (o->type() == engine::ObjectType::Group) {
      collect(static_cast<const engine::Group&>(*o), sizes);
    } else if (o->type() == engine::ObjectType::Image) {
      // A picture shown at two sizes is drawn for the larger.
      auto& s = sizes[o->file];
      s.first = std::max(s.first, o->width);
      s.second = std::max(s.second, o->height);
    }
  }
}

void collectBackdrop(const engine::Backdrop* backdrop,
                     std::map<std::string, std::pair<double, double>>& sizes) {
  if (!backdrop) return;
  auto& s = sizes[backdrop->file];
  s.first = std::max(s.first, backdrop->width);
  s.second = std::max(s.second, backdrop->height);
}

// Every picture of every scene, and the backdrop behind it, with the largest size it is shown at.
std::map<std::string, std::pair<double, double>> picturesOfEveryScene() {
  std::map<std::string, std::pair<double, double>> sizes;
  gametest::Game g(R"({"lastLevelOpened":51})");
  std::vector<std::string> scenes = {"menu", "levels"};
  for (int n = 1; n <= 50; ++n) scenes.push_back(game::roomSceneName(n));
  for (const std::string& name : scenes) {
    if (name.rfind("level", 0) == 0 && name != "levels") game::globals().levelInPlay = std::stoi(name.substr(5));
    g.engine->gotoScene(name);
    g.engine->scenes().flush();
    EXPECT_EQ(g.scene(), name);
    collect(g.engine->scenes().current()->view(), sizes);
    collectBackdrop(g.engine->backdrop(), sizes);
  }
  return sizes;
}

}  // namespace

TEST(Assets, EveryPictureTheGameOpensIsThereAtEveryScale) {
  std::vector<roomescape::assetcheck::Picture> pictures;
  for (const auto& [file, size] : picturesOfEveryScene()) {
    pictures.push_back({file, static_cast<int>(std::ceil(size.first - 1e-9)), static_cast<int>(std::ceil(size.second - 1e-9))});
  }
  for (const auto& p : roomescape::assetcheck::checkPictures(ASSETS_ROOT, pictures)) {
    ADD_FAILURE() << roomescape::assetcheck::describe(p);
  }
  for (const char* sound : {"assets/audio/music.ogg", "assets/audio/music.aac", "assets/audio/touch.ogg",
                            "assets/audio/touch.aac"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ASSETS_ROOT) / sound)) << sound;
  }
}

TEST(Assets, EveryBakedPictureIsOpenedBySomeScene) {
  const auto used = picturesOfEveryScene();
  std::ifstream list(std::filesystem::path(ASSETS_ROOT) / "assets-pictures.txt");
  ASSERT_TRUE(list) << "the build writes the list of baked pictures";
  std::string baked;
  while (std::getline(list, baked)) {
    if (baked.empty()) continue;
    EXPECT_TRUE(used.count(baked)) << baked << " is baked but no scene opens it";
  }
}
