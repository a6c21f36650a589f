#include "shell/start.h"

#include "engine/engine.h"

namespace game {

void start(engine::Engine& engine) {
  engine.hideStatusBar();
  engine.gotoScene("menu");
  engine.scenes().flush();
}

}  // namespace game
