/*
 * Clears the state shared between scenes before it loads the settings and opens the menu, so a
 * second start in the same process begins clean.
 */
#include "shell/start.h"

#include "engine/engine.h"
#include "framework/artassets.h"
#include "framework/placeholder_room.h"
#include "framework/sfx.h"
#include "framework/stashes.h"
#include "shell/globals.h"
#include "shell/settings.h"

namespace game {

void start(engine::Engine& engine) {
  resetGlobals();
  sfx::reset();
  transitionStash() = {};
  timerStash() = {};
  registerPlaceholderRooms();
  engine.hideStatusBar();
  engine.setBackdrop(artassets::getBackdrop());
  loadSettings(engine);
  engine.gotoScene("menu");
  engine.scenes().flush();
}

}  // namespace game
