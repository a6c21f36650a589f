/*
 * Builds shared pictures and controls, and gives some of them an action for the end of a touch.
 * Those actions change the scene, ask a question first, or switch the sound. The handlers hold the
 * engine by reference, so it must outlive the objects built here. Where a position or the level
 * number comes from the globals, it is read at build time, so later changes there do not reach
 * objects already made.
 */
#include "framework/artassets.h"

#include <string>

#include "engine/engine.h"
#include "framework/sfx.h"
#include "shell/build_settings.h"
#include "shell/globals.h"
#include "shell/settings.h"

namespace game::artassets {

using engine::TouchEvent;
using engine::TouchPhase;

namespace {

// Runs `action` when a touch ends on the object; the touch goes on to what lies beneath.
void onEnded(const ObjectPtr& object, std::function<void()> action) {
  // This fills the object's one onTouch slot, replacing any handler set before. Only the Ended
  // phase counts, so a cancelled touch does nothing.
  object->onTouch = [action = std::move(action)](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) action();
    return false;
  };
}

// Picture and text share the centre (x, y). `size` is for the text alone: the picture stays 150 by
// 40 however long the text is.
GroupPtr generalButton(const std::string& text, double size, double x, double y) {
  auto group = engine::makeGroup();
  group->insert(engine::makeImage("assets/general-btn.png", 150, 40, x, y));
  group->insert(engine::makeText(text, x, y, size));
  return group;
}

}  // namespace

GroupPtr getHomeKey(engine::Engine& engine) {
  const Globals& g = globals();
  auto group = engine::makeGroup();
  auto icon = engine::makeImage("assets/home.png", 57, 57, g.W - 30, 390);
  icon->fields.name = "homeKey";
  auto backdrop = engine::makeRoundedRect(g.hW, 350, 80, 25, 5);
  backdrop->fill = engine::Color{0.2, 0.2, 0.2, 1};
  auto label = engine::makeText("Level" + std::to_string(g.levelInPlay), g.hW, 350, 20);
  // The answer may come when the room has changed: it only goes to the menu.
  onEnded(icon, [&engine] {
    engine.showAlert("Main Menu", "Would you like to go back to main menu?", {"No, Thanks", "Yes"},
                     [&engine](std::optional<int> button) {
                       // Answers count from 1, so 2 is "Yes". An empty optional compares unequal
                       // to 2, so a question closed without an answer leaves the player in the
                       // room.
                       if (button == 2) engine.gotoScene("menu");
                     });
  });
  group->insert(icon);
  group->insert(backdrop);
  group->insert(label);
  return group;
}

ObjectPtr getBackground() { return engine::makeImage("assets/background.jpg", 384, 568, 160, 240); }

ObjectPtr getBackground2() { return engine::makeImage("assets/background2.jpg", 384, 568, 160, 240); }

// Each is 384 wide, as the views and the backgrounds are, and tall enough for the tallest phones
// (768 units: a screen 2.4 times as tall as it is wide); the engine centres it on the content.
engine::Backdrop getBackdrop() { return {"assets/backdrop.jpg", 384, 768}; }

engine::Backdrop getMenuBackdrop() { return {"assets/backdrop-menu.jpg", 384, 768}; }

engine::Backdrop getLevelsBackdrop() { return {"assets/backdrop-levels.jpg", 384, 768}; }

ObjectPtr getBackIcon(engine::Engine& engine, double x, double y) {
  auto icon = engine::makeImage("assets/back.png", 57, 57, x, y);
  onEnded(icon, [&engine] { engine.gotoScene("menu"); });
  return icon;
}

std::vector<ObjectPtr> getMenuSceneIcons(engine::Engine& engine) {
  const Globals& g = globals();
  return {getSoundIcon(engine, 28, g.H - 88), getPlayIcon(engine, g.hW, g.hH + 20),
          getMoreAppsIcon(engine, 28, g.hH + 85)};
}

ObjectPtr getSoundIcon(engine::Engine& engine, double x, double y) {
  auto icon = engine::makeImage("assets/speaker.png", 57, 57, x, y);
  if (!gamesettings().soundOn()) icon->alpha = 0.3;
  // A raw pointer, because the icon owns the handler that captures it: a shared pointer there
  // would form a cycle and the icon would never be freed.
  engine::DisplayObject* self = icon.get();
  onEnded(icon, [&engine, self] {
    GameSettings& settings = gamesettings();
    // The setting is read afresh at each touch rather than remembered from the build, and both
    // branches save it after changing it.
    if (settings.soundOn()) {
      settings.setSoundOn(false);
      self->alpha = 0.5;
      sfx::stopBackgroundMusic(engine);
      settings.save(engine);
    } else {
      settings.setSoundOn(true);
      self->alpha = 1;
      settings.save(engine);
      sfx::playBackgroundMusic(engine);
    }
  });
  return icon;
}

ObjectPtr getPlayIcon(engine::Engine& engine, double x, double y) {
  auto icon = engine::makeImage("assets/play.png", 105, 105, x, y);
  onEnded(icon, [&engine] { engine.gotoScene("levels"); });
  return icon;
}

GroupPtr getMoreAppsIcon(engine::Engine& engine, double x, double y) {
  auto group = engine::makeGroup();
  group->insert(engine::makeImage("assets/more-apps.png", 57, 57, x, y));
  onEnded(group, [&engine] {
    engine.showAlert("More Games", "Would you like to see more of our games?", {"Sure", "No, Thanks"},
                     [&engine](std::optional<int> button) {
                       // Here the first button is the one that agrees, unlike in the home key's
                       // question. A 2 or an empty answer stops before any pop-up is requested.
                       if (button != 1) return;
                       engine::PopupRequest store;
                       store.kind = "store";
                       store.iosAppId = build::kMoreGamesIosAppId;
                       store.androidPackage = build::kMoreGamesAndroidPackage;
                       engine.showPopup(store);
                     });
  });
  return group;
}

// Both arguments are ignored: x is half the width and y is the height less 140, so a height of 480
// gives 340.
GroupPtr getShareAppButton(double, double) {
  const Globals& g = globals();
  return generalButton("Share", 23, g.hW, g.H - 140);
}

GroupPtr getGuideButton(double x, double y) { return generalButton("Guide", 23, x, y); }

GroupPtr getRateUsButton(double x, double y) { return generalButton("Rate Us", 23, x, y); }

GroupPtr getCloseBrowserButton(double x, double y) { return generalButton("Close", 24, x, y); }

// The rectangle comes as edges but shapes are placed by their centre, so edges at 20 and 300 give
// x = 160.
GroupPtr getWebPopupPanel(const engine::Box& rect, bool pageInBrowser) {
  const double x = (rect.minX + rect.maxX) / 2;
  const double y = (rect.minY + rect.maxY) / 2;
  auto group = engine::makeGroup();
  if (!pageInBrowser) {  // an area with nothing filled: the page is drawn over it
    group->insert(engine::makeRect(x, y, rect.width(), rect.height()));
    return group;
  }
  auto area = engine::makeRoundedRect(x, y, rect.width(), rect.height(), 12);
  group->insert(area);
  area->fill = engine::Color{0.1, 0.1, 0.12, 0.92};
  area->stroke = engine::Color{1, 1, 1, 0.8};
  area->strokeWidth = 2;
  group->insert(engine::makeText("The guide has opened", x, y - 30, 22));
  group->insert(engine::makeText("in your browser.", x, y, 22));
  group->insert(engine::makeText("Close puts this panel away.", x, y + 45, 16, engine::Color{0.8, 0.8, 0.8, 1}));
  return group;
}

}  // namespace game::artassets
