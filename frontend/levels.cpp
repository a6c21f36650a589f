// The level select: a scrolling grid of numbered cells in which levels 1 to lastLevelOpened can
// be chosen. Showing it clears every completion flag, so a level entered from here starts
// unsolved. It destroys no scene, so the menu stays alive behind it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/scroll_view.h"
#include "framework/artassets.h"
#include "framework/room.h"
#include "shell/globals.h"
#include "shell/settings.h"

namespace game {
namespace {

constexpr int kRows = 11, kColumns = 5, kLevels = 50;
constexpr double kCellSize = 50, kCellPitch = 55;
// A touch that strays further than this from where it began scrolls instead of choosing.
constexpr double kChooseSlop = 5;

class LevelSelect final : public engine::Scene {
  void showBefore() override { build(); }

  // A copy never shown builds its grid for the answer; it starts nothing and changes nothing.
  engine::ScenePictures pictures() override {
    if (view().children().empty()) build();
    return Scene::pictures();
  }

  void build() {
    view().removeAll();
    scroll_ = engine::makeScrollView(engine(), 0, 80, 320, 355, 600);
    auto back = artassets::getBackIcon(engine(), 50, 50);
    const std::int64_t opened = gamesettings().lastLevelOpened();
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int n = (r - 1) * kColumns + c;
        auto square = engine::makeRoundedRect(kCellPitch * c, kCellPitch * r, kCellSize, kCellSize, 5);
        auto number = engine::makeText(std::to_string(n), kCellPitch * c, kCellPitch * r, 20, {0, 0, 0, 1});
        if (n > opened) {
          square->fill = engine::Color{0.7, 0.1, 0.1, 1};
        } else {
          square->fields.ID = std::to_string(n);
          attachCell(square, n);
        }
        if (n > kLevels) square->visible = number->visible = false;
        scroll_->insertContent(square);
        scroll_->insertContent(number);
      }
    }
    insert(artassets::getBackground2());
    setBackdrop(artassets::getLevelsBackdrop());
    insert(scroll_);
    insert(back);
  }

  void showAfter() override {
    globals().clearCompletionFlags();
    // The room most likely chosen is decoded ahead: the highest open one, until a finger is on a cell.
    expectRoom(static_cast<int>(std::clamp<std::int64_t>(gamesettings().lastLevelOpened(), 1, kLevels)));
    keyListener_ = engine().addKeyListener([this](const engine::KeyEvent& k) {
      if (k.key != "back") return false;
      if (!k.down) engine().gotoScene("menu");
      return true;
    });
  }

  void hideAfter() override {
    if (keyListener_) engine().removeKeyListener(keyListener_);
    keyListener_ = 0;
  }

  void expectRoom(int level) { engine().expectNext({.scenes = {roomSceneName(level)}}); }

  // An open cell keeps its whole touch; a touch that strays hands over to the scroll view.
  void attachCell(const engine::ObjectPtr& square, int level) {
    engine::DisplayObject* self = square.get();
    square->onTouch = [this, self, level](const engine::TouchEvent& e) {
      switch (e.phase) {
        case engine::TouchPhase::Began:
          engine().setFocus(self, e.id);
          expectRoom(level);
          break;
        case engine::TouchPhase::Moved:
          if (std::abs(e.x - e.xStart) > kChooseSlop || std::abs(e.y - e.yStart) > kChooseSlop) {
            scroll_->takeFocus(e);
          }
          break;
        case engine::TouchPhase::Ended:
          // A finger lifted away from the cell without moving there (no moves between) chose nothing.
          if (!engine().reaches(*self, {e.x, e.y})) break;
          globals().levelInPlay = level;
          engine().gotoScene(roomSceneName(level));
          break;
        case engine::TouchPhase::Cancelled:
          break;
      }
      return true;
    };
  }

  engine::ScrollViewPtr scroll_;
  int keyListener_ = 0;
};

const engine::SceneRegistration registration("levels", [] { return std::make_unique<LevelSelect>(); });

}  // namespace
}  // namespace game
