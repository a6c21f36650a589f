// The main menu: play, sound on or off, share, the walkthrough page, rating the game and our
// other game; and the automatic rating prompt, shown once the menu has been seen more than
// rateUsPopupFrequency times since the count was last reset.
#include "engine/engine.h"
#include "framework/artassets.h"
#include "framework/sfx.h"
#include "frontend/rating.h"
#include "shell/build_settings.h"
#include "shell/globals.h"
#include "shell/settings.h"

namespace game {
namespace {

class Menu final : public engine::Scene {
  void create() override {
    fillSharedState();
    setBackdrop(artassets::getMenuBackdrop());
    const Globals& g = globals();
    const auto icons = artassets::getMenuSceneIcons(engine());  // sound, play, more games
    share_ = artassets::getShareAppButton(g.hW, g.H - 140);
    rateUs_ = artassets::getRateUsButton(g.hW, 430);
    guide_ = artassets::getGuideButton(g.hW, 385);
    for (const engine::ObjectPtr& o :
         {artassets::getBackground(), icons[0], icons[1], engine::ObjectPtr(share_), icons[2],
          engine::ObjectPtr(rateUs_), engine::ObjectPtr(guide_)}) {
      insert(o);
    }
  }

  void showBefore() override { sfx::init(engine()); }

  void showAfter() override {
    engine().removeHiddenScenes();
    sfx::playBackgroundMusic(engine());
    // Decoded between frames: what the menu has hidden, and the level select the play icon opens.
    engine().expectNext({.scenes = {name(), "levels"}});
    ratingPromptCheck();
    share_->onTouch = ended([this] { shareAlert(); });
    guide_->onTouch = ended([this] { openGuide(); });
    rateUs_->onTouch = ended([this] { rateUs(); });
  }

  // The page and its Close button do not outlive the menu: a later scene never finds them.
  void hideBefore() override { closeGuide(); }

  void hideAfter() override {
    share_->onTouch = nullptr;
    guide_->onTouch = nullptr;
    rateUs_->onTouch = nullptr;
  }

  // What the menu's unit sets whenever it is loaded anew.
  static void fillSharedState() {
    Globals& g = globals();
    g.W = engine::kContentWidth;
    g.H = engine::kContentHeight;
    g.hW = g.W / 2;
    g.hH = g.H / 2;
    g.rateUsPopupFrequency = 200;
    g.iOSAppId = build::kIosAppId;
    g.googlePlayPackageName = build::kGooglePlayPackageName;
    g.iTunesLink = build::kITunesLink;
    g.googlePlayLink = build::kGooglePlayLink;
    g.gameRecommText = build::kGameRecommText;
    g.guideLink = build::kGuideLink;
    g.exitPicture.reset();
    g.sceneToReLoad.clear();
  }

  static engine::TouchHandler ended(std::function<void()> action) {
    return [action = std::move(action)](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Ended) action();
      return false;
    };
  }

  void ratingPromptCheck() {
    GameSettings& settings = gamesettings();
    if (settings.ratedUsOnAppStore() != "No") return;
    if (settings.ratedUsCount() > globals().rateUsPopupFrequency) {
      // The answer only touches the settings: it may come after the menu has gone.
      engine::Engine& e = engine();
      e.showAlert("Rate our game", "Take a second to rate our game! Thank you :)", {"Sure", "Later", "Never"},
                  [&e](std::optional<int> button) {
                    GameSettings& s = gamesettings();
                    if (button == 1) {
                      openRatingPopup(e);
                      s.setRatedUsOnAppStore("Yes");
                    } else if (button == 2) {
                      s.setRatedUsCount(0);
                    } else if (button == 3) {
                      s.setRatedUsOnAppStore("Never");
                    } else {
                      return;
                    }
                    s.save(e);
                  });
      return;
    }
    const std::int64_t count = settings.ratedUsCount();
    if (count < std::numeric_limits<std::int64_t>::max()) settings.setRatedUsCount(count + 1);
    settings.save(engine());
  }

  void shareAlert() {
    engine::Engine& e = engine();
    e.showAlert("Share our Game", "Take a second to share our game, Thank you :)", {"Email", "SMS", "Later"},
                [&e](std::optional<int> button) {
                  const Globals& g = globals();
                  const std::string message = g.gameRecommText + g.googlePlayLink + " - " + g.iTunesLink;
                  engine::PopupRequest p;
                  if (button == 1) {
                    p.kind = "email";
                    p.subject = "Game Recommendation";
                  } else if (button == 2) {
                    p.kind = "sms";
                  } else {
                    return;
                  }
                  p.body = message;
                  e.showPopup(p);
                });
  }

  // The walkthrough page in its rectangle over the menu, with a Close button above it. While it
  // is open, touches in the rectangle reach the page, never the menu beneath; a second touch on
  // Guide, which lies under it, cannot open a second one.
  void openGuide() {
    if (guideClose_) return;
    engine::Engine& e = engine();
    engine::PopupRequest web;
    web.kind = "web";
    web.url = globals().guideLink;
    web.rect = engine::Box{20, 50, 20 + 280, 50 + 400};
    e.showPopup(web);
    guidePanel_ = artassets::getWebPopupPanel(*web.rect, e.platform() == engine::Platform::Desktop);
    guidePanel_->onTouch = [](const engine::TouchEvent&) { return true; };
    guidePanel_->onTap = [](const engine::TapEvent&) { return true; };
    insert(guidePanel_);
    // The Close button belongs to no scene: it stands above everything, and reacts at the first
    // contact of a touch.
    guideClose_ = artassets::getCloseBrowserButton(95, 30);
    guideClose_->onTouch = [this](const engine::TouchEvent& t) {
      if (t.phase == engine::TouchPhase::Began) closeGuide();
      return true;
    };
    e.overlay().insert(guideClose_);
  }

  void closeGuide() {
    if (!guideClose_) return;
    engine::PopupRequest shut;
    shut.kind = "web-close";
    engine().showPopup(shut);
    for (engine::GroupPtr* part : {&guideClose_, &guidePanel_}) {
      engine::clearHandlers(**part);
      (*part)->removeSelf();
      part->reset();
    }
  }

  void rateUs() {
    GameSettings& settings = gamesettings();
    openRatingPopup(engine());
    settings.setRatedUsOnAppStore("Yes");
    if (settings.lastLevelOpened() == 50) settings.setLastLevelOpened(51);
    settings.save(engine());
  }

  engine::GroupPtr share_, rateUs_, guide_;
  engine::GroupPtr guidePanel_, guideClose_;  // while the walkthrough page is open
};

const engine::SceneRegistration registration("menu", [] { return std::make_unique<Menu>(); });

}  // namespace
}  // namespace game
