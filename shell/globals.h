// The shared state table: run-time values carried from scene to scene, never saved.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/screen.h"

namespace game {

struct Globals {
  // Content width and height and their halves (320, 480, 160, 240). They never change and hold
  // from the start, so a room entered before the menu ever loaded lies out as after it.
  double W = engine::kContentWidth, H = engine::kContentHeight, hW = W / 2, hH = H / 2;
  int levelInPlay = 0;
  // The current room's exit view, for the keypad, the drag tray and the seesaws to show; empty
  // when no room has stored one (or the room that did is gone).
  std::weak_ptr<engine::DisplayObject> exitPicture;
  std::string sceneToReLoad;
  int rateUsPopupFrequency = 0;
  std::string iOSAppId, googlePlayPackageName, iTunesLink, googlePlayLink, gameRecommText, guideLink;
  // Completion flags of the puzzle panels ("level05puzzle1Completed"); absent reads as false.
  std::map<std::string, bool> completionFlags;

  bool flag(const std::string& name) const;
  void setFlag(const std::string& name, bool value) { completionFlags[name] = value; }
  // Every flag written so far becomes false: each panel unsolved, whatever its name.
  void clearCompletionFlags();
};

// The one table of the run.
Globals& globals();
// Empties it (start of a run).
void resetGlobals();

// The flag name of a level's panel: "level05puzzle1Completed", "level27puzzle1Completed".
std::string completionFlagName(int level, int panel = 1);

}  // namespace game
