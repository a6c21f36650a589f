// "dummyscene": the empty scene through which a room starts again from scratch. Before it is on
// screen it destroys every hidden scene (the room that asked); once on screen it goes back to
// the room named in sceneToReLoad, which is then built anew.
#include "engine/engine.h"
#include "shell/globals.h"

namespace game {
namespace {

class ReloadScene final : public engine::Scene {
  void showBefore() override { engine().removeHiddenScenes(); }
  void showAfter() override {
    const std::string& target = globals().sceneToReLoad;
    engine().gotoScene(target.empty() ? "menu" : target);
  }
};

const engine::SceneRegistration registration("dummyscene", [] { return std::make_unique<ReloadScene>(); });

}  // namespace
}  // namespace game
