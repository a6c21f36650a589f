// The rating pop-up, shared by the main menu and the end of the last room.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Opens the game's rating page in the phone's store (Google Play the only Android store).
void openRatingPopup(engine::Engine& engine);

}  // namespace game
