// A headless engine with scenes registered by the test itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "engine/engine.h"

namespace enginetest {

// A scene whose lifecycle steps are functions set by the test.
class LambdaScene : public engine::Scene {
 public:
  std::function<void(LambdaScene&)> onCreate, onShowBefore, onShowAfter, onHideBefore, onHideAfter,
      onDestroy;
  void create() override { if (onCreate) onCreate(*this); }
  void showBefore() override { if (onShowBefore) onShowBefore(*this); }
  void showAfter() override { if (onShowAfter) onShowAfter(*this); }
  void hideBefore() override { if (onHideBefore) onHideBefore(*this); }
  void hideAfter() override { if (onHideAfter) onHideAfter(*this); }
  void destroy() override { if (onDestroy) onDestroy(*this); }
};

struct Fixture {
  explicit Fixture(engine::EngineConfig config = {}) : engine(config, backend) {}
  engine::HeadlessBackend backend;
  engine::Engine engine;

  // Registers a scene built by `build` (called on create) and goes to it at once.
  void show(const std::string& name, std::function<void(LambdaScene&)> build) {
    engine.scenes().registerScene(name, [build] {
      auto s = std::make_unique<LambdaScene>();
      s->onCreate = build;
      return s;
    });
    engine.gotoScene(name);
    engine.scenes().flush();
  }
  // A quick touch at a content point: began, ended, and the tap.
  void tap(double x, double y) {
    engine.touchAtContent(engine::TouchPhase::Began, {x, y});
    engine.advance(50);
    engine.touchAtContent(engine::TouchPhase::Ended, {x, y});
  }
};

}  // namespace enginetest
