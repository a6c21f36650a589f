#include "framework/drag_tray.h"

#include <memory>

#include "engine/engine.h"
#include "framework/stashes.h"
#include "shell/globals.h"

namespace game {

using engine::ObjectPtr;
using engine::TouchEvent;
using engine::TouchPhase;

Bins bins(double lx1, double lx2, double ly1, double ly2, double rx1, double rx2, double ry1, double ry2) {
  return {{lx1, lx2, ly1, ly2}, {rx1, rx2, ry1, ry2}};
}

namespace {

constexpr double kSize = 50, kStartY = -200, kRestY = 110, kDropMs = 800;

// What one build of the tray keeps for the visit. It points at the objects without owning them:
// the objects own their handlers, which share this.
struct Tray {
  engine::Engine* engine = nullptr;
  Bins bins;
  std::string roomScene;
  std::vector<engine::DisplayObject*> objects;
  std::vector<engine::TransitionId> drops;
  engine::DisplayObject* current = nullptr;  // the object the last touch began on
  bool dragging = false;                     // that touch has not ended yet
  int count = 0;                             // objects dropped into their own bin

  void touch(engine::DisplayObject* object, const TouchEvent& e) {
    switch (e.phase) {
      case TouchPhase::Began:
        current = object;
        dragging = true;
        engine->followTouch(object, e.id);  // a quick finger never leaves it behind
        // The finger holds the object: its drop-in stops where it is.
        for (std::size_t i = 0; i < objects.size(); ++i) {
          if (objects[i] == object) engine->cancelAnimation(drops[i]);
        }
        break;
      case TouchPhase::Moved:
        if (dragging && current) {
          current->x = e.x;
          current->y = e.y;
        }
        break;
      case TouchPhase::Ended:
        // The touch reaches every tray object under the finger: judge it once.
        if (dragging && current) judge(e.x, e.y);
        dragging = false;
        break;
      case TouchPhase::Cancelled:
        dragging = false;
        break;
    }
  }

  void judge(double x, double y) {
    engine::DisplayObject& o = *current;
    const std::string side = o.fields.side.value_or("");
    if (side == "Left" && bins.left.contains(x, y)) {
      o.visible = false;
      ++count;
    } else if (side == "Right" && bins.right.contains(x, y)) {
      o.visible = false;
      ++count;
    } else if (bins.left.contains(x, y) || bins.right.contains(x, y)) {
      o.visible = false;  // the wrong bin takes it all the same
    }
    if (count == 4) {
      if (ObjectPtr door = globals().exitPicture.lock()) door->visible = true;
      return;
    }
    bool allGone = true;
    for (engine::DisplayObject* each : objects) allGone = allGone && !each->visible;
    if (allGone) {
      globals().sceneToReLoad = roomScene;
      count = 0;
      engine->gotoScene("dummyscene");
    }
  }
};

}  // namespace

std::vector<ObjectPtr> getDraggableObj(engine::Engine& engine, const std::array<TrayObject, 4>& specs,
                                       const Bins& bins, const std::string& roomScene) {
  auto tray = std::make_shared<Tray>();
  tray->engine = &engine;
  tray->bins = bins;
  tray->roomScene = roomScene;
  std::vector<ObjectPtr> objects;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    auto o = engine::makeImage(specs[i].file, kSize, kSize, 60.0 * static_cast<double>(i + 1), kStartY);
    o->fields.side = specs[i].side;
    engine::DisplayObject* self = o.get();
    o->onTouch = [tray, self](const TouchEvent& e) {
      tray->touch(self, e);
      return false;  // the touch goes on to what lies beneath
    };
    const engine::TransitionId drop = engine.animate(o, {.y = kRestY}, kDropMs, engine::Easing::OutElastic);
    transitionStash()["DROG" + std::to_string(i + 1)] = drop;
    tray->objects.push_back(self);
    tray->drops.push_back(drop);
    objects.push_back(o);
  }
  return objects;
}

}  // namespace game
