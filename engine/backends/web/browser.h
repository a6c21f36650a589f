// The game in a web page: the page's canvas is the window, the browser's animation frames run
// the engine's 30 fps clock, and the page (site/) draws the dialogs and fetches the pictures.
#pragma once

#include "engine/app.h"

namespace engine {

// Starts the game in the page and hands the frames to the browser. It returns at once; the game
// runs on from the browser's animation frames for as long as the page is open.
int runBrowser(const Options& options, const EngineConfig& config, const GameStart& start);

}  // namespace engine
