/*
 * Sends one request carrying both stores' ids, read from the globals, which must be filled
 * beforehand.
 */
#include "frontend/rating.h"

#include "engine/engine.h"
#include "shell/globals.h"

namespace game {

void openRatingPopup(engine::Engine& engine) {
  engine::PopupRequest p;
  p.kind = "rating";
  p.iosAppId = globals().iOSAppId;
  p.androidPackage = globals().googlePlayPackageName;
  engine.showPopup(p);
}

}  // namespace game
