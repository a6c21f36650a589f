// Start-up of the game: what runs once when the app starts.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Hides the status bar, loads or creates the saved settings, and opens the main menu.
void start(engine::Engine& engine);

}  // namespace game
