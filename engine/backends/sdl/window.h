// The real device: a window with a GPU renderer, the mouse or touch screen, the sound mixer and
// the native dialogs, over SDL2.
#pragma once

#include <istream>

#include "engine/app.h"

namespace engine {

// Opens the window and runs the game until it is closed; with a script, feeds its commands
// through the real event loop at real speed. Returns the exit status.
int runWindow(const Options& options, const EngineConfig& config, const GameStart& start,
              std::istream* script);

}  // namespace engine
