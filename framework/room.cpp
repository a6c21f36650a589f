#include "framework/room.h"

#include <algorithm>

#include "framework/artassets.h"
#include "framework/keypad.h"
#include "framework/sfx.h"
#include "framework/stashes.h"
#include "shell/globals.h"
#include "shell/settings.h"

namespace game {

using engine::TouchEvent;
using engine::TouchPhase;

std::string roomSceneName(int level) { return "level" + std::to_string(level); }

void Room::create() { inputEnabled_ = true; }

// A room shown again while it still exists (a scene between that destroyed nothing) starts from
// an empty room all the same, as on a first visit.
void Room::showBefore() {
  view().removeAll();
  build();
}

void Room::showAfter() {
  engine().removeHiddenScenes();
  // Decoded between frames from now on: the first pictures of the room the door opens, then this
  // room's hidden views and props (at 4x a room's views alone can fill the picture cache, and the
  // next room must not be the one left out).
  engine::Upcoming next;
  if (const std::string after = roomSceneName(globals().levelInPlay + 1); engine().scenes().knows(after)) {
    next.scenes.push_back(after);
  }
  next.scenes.push_back(name());
  engine().expectNext(std::move(next));
  listen();
  keyListener_ = engine().addKeyListener([this](const engine::KeyEvent& k) { return backKey(k); });
  engine().debugRects = [this] { return liveHotspots(); };
}

void Room::hideAfter() {
  detachAll();
  if (keyListener_) engine().removeKeyListener(keyListener_);
  keyListener_ = 0;
  engine().debugRects = nullptr;
  cancelAllTransitions(engine());
  cancelAllTimers(engine());
}

void Room::destroy() { inputEnabled_ = false; }

// A copy of a room that is never shown answers from its own art: it builds its objects into its
// own group, which nothing ever draws, and lists them. What building touches beyond the room (the
// exit view in the shared state, the animations' stash) is put back as it was, so the room on
// screen goes on as if nothing had happened; the engine starts no animation for the copy. It is
// built as it will be entered, with its own level in play (the level label reads it).
engine::ScenePictures Room::pictures() {
  if (!view().children().empty()) return Scene::pictures();
  const Globals shared = globals();
  const TransitionStash transitions = transitionStash();
  const TimerStash timers = timerStash();
  globals().levelInPlay = level();
  build();
  engine::ScenePictures out = Scene::pictures();
  engine::clearHandlers(view());
  view().removeAll();
  globals() = shared;
  transitionStash() = transitions;
  timerStash() = timers;
  return out;
}

// ---- building ----

ObjectPtr makeView(const std::string& file, bool shown) {
  auto v = engine::makeImage(file, kViewWidth, kViewHeight, kViewCentreX, kViewCentreY);
  v->visible = shown;
  return v;
}

void Room::stack(std::initializer_list<ObjectPtr> objects) {
  for (const ObjectPtr& o : objects) {
    if (o) insert(o);
  }
}

void Room::stack(const std::vector<ObjectPtr>& objects) {
  for (const ObjectPtr& o : objects) {
    if (o) insert(o);
  }
}

GroupPtr Room::homeKey() { return artassets::getHomeKey(engine()); }

void Room::show(std::initializer_list<ObjectPtr> objects) {
  for (const ObjectPtr& o : objects) {
    if (o) o->visible = true;
  }
}

void Room::hide(std::initializer_list<ObjectPtr> objects) {
  for (const ObjectPtr& o : objects) {
    if (o) o->visible = false;
  }
}

void Room::hide(const std::vector<ObjectPtr>& objects) {
  for (const ObjectPtr& o : objects) {
    if (o) o->visible = false;
  }
}

// ---- input ----

void Room::onTouch(const ObjectPtr& object, engine::TouchHandler handler) {
  if (!object) return;
  object->onTouch = std::move(handler);
  attached_.push_back(object);
}

void Room::onTap(const ObjectPtr& object, engine::TapHandler handler) {
  if (!object) return;
  object->onTap = std::move(handler);
  attached_.push_back(object);
}

void Room::onEnded(const ObjectPtr& object, std::function<void(double, double)> action) {
  onTouch(object, [this, action = std::move(action)](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended && inputEnabled_) action(e.x, e.y);
    return false;  // a room never claims a touch: it goes on to what lies beneath
  });
}

void Room::spots(const ObjectPtr& view, std::vector<Spot> chain) {
  std::vector<Hotspot> rects;
  for (const Spot& s : chain) rects.push_back(s.rect);
  // A view listened to again (after detach) keeps one chain, not two.
  std::erase_if(chains_, [&view](const auto& c) { return c.first.lock() == view; });
  chains_.emplace_back(view, std::move(rects));
  onEnded(view, [chain = std::move(chain)](double x, double y) {
    for (const Spot& s : chain) {
      if (s.rect.contains(x, y) && (!s.when || s.when())) {
        s.act();
        return;
      }
    }
  });
}

void Room::detach(const ObjectPtr& object) {
  if (object) object->onTouch = nullptr;
}

// Everything in the room lets go of its handlers, whoever set them (the keypad's keys, the
// panels' wheels and the tray's pieces set their own as they are built), so nothing of a hidden
// room listens.
void Room::detachAll() {
  engine::clearHandlers(view());
  for (auto& weak : attached_) {
    if (ObjectPtr o = weak.lock()) {
      o->onTouch = nullptr;
      o->onTap = nullptr;
    }
  }
  attached_.clear();
  chains_.clear();
}

std::vector<engine::Box> Room::liveHotspots() const {
  std::vector<engine::Box> out;
  for (const auto& [weak, rects] : chains_) {
    ObjectPtr v = weak.lock();
    if (!v || !v->isShownInTree() || !v->onTouch) continue;  // detached: not live
    for (const Hotspot& h : rects) out.push_back({h.a, h.c, h.b, h.d});
  }
  return out;
}

// ---- leaving ----

void Room::exitOn(const ObjectPtr& door, std::optional<Hotspot> rect, std::vector<ObjectPtr> hides) {
  if (rect) chains_.emplace_back(door, std::vector<Hotspot>{*rect});
  onEnded(door, [this, rect, hides = std::move(hides)](double x, double y) {
    if (rect && !rect->contains(x, y)) return;
    sound();
    hide(hides);
    advance();
  });
}

void Room::advance() {
  Globals& g = globals();
  GameSettings& settings = gamesettings();
  g.levelInPlay += 1;
  settings.setLastLevelOpened(std::max<std::int64_t>(g.levelInPlay, settings.lastLevelOpened()));
  settings.save(engine());
  engine().gotoScene(roomSceneName(g.levelInPlay));
}

void Room::reload() {
  globals().sceneToReLoad = name();
  engine().gotoScene("dummyscene");
}

// ---- the Back key ----

bool Room::backKey(const engine::KeyEvent& key) {
  if (key.key != "back") return false;
  if (key.down) return true;  // claimed, so the phone does not leave the app
  if (mainView && !mainView->visible) {
    sound();
    hide(hideAll);
    mainView->visible = true;
  } else {
    engine().gotoScene("menu");
  }
  return false;
}

void Room::sound() { sfx::playTouchSound(engine()); }

// ---- items ----

void Room::items(std::vector<Selection::Entry> entries) {
  selection_.entries = std::move(entries);
  for (const Selection::Entry& e : selection_.entries) {
    ObjectPtr item = e.item;
    onEnded(item, [this, item](double, double) {
      if (selection_.toggle(item)) sound();
    });
  }
}

// ---- keypad ----

void Room::slideIn(const GroupPtr& keypad) {
  sound();
  slideInKeypad(engine(), keypad);
}

// ---- puzzle panels ----

void Room::checkButton(const panel::Panel& panel, CheckForm form, std::function<void()> success,
                       std::function<void()> failure) {
  onEnded(panel.checkButton, [this, panel, form, success = std::move(success),
                              failure = std::move(failure)](double, double) {
    const bool isSolved = solved(panel);
    if (form == CheckForm::Standard || isSolved) sound();
    closePanel(panel);
    if (isSolved && success) success();
    if (!isSolved && failure) failure();
  });
}

void Room::openPanel(const panel::Panel& panel) {
  show({panel.group, panel.checkButton});
}

void Room::closePanel(const panel::Panel& panel) { hide({panel.group, panel.checkButton}); }

bool Room::solved(const panel::Panel& panel) { return globals().flag(panel.flag); }

}  // namespace game
