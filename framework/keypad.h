// The code keypad: a numeric keypad that a room slides in from the right of the screen. Typing
// the room's code and pressing Enter shows the exit view (exitPicture); a wrong code empties
// the readout; Clear empties it and takes the keypad off screen at once. No part of it claims a
// touch, so a touch on the keypad also reaches the view beneath.
#pragma once

#include <string>

#include "engine/display.h"

namespace engine {
class Engine;
}

namespace game {

namespace utility {
// Builds the keypad for `code`, off screen and shown; its keys work at once.
engine::GroupPtr getNumPad(engine::Engine& engine, const std::string& code);
}  // namespace utility

// Slides the keypad onto the screen over 300 ms at constant speed (stashed under "MVN").
void slideInKeypad(engine::Engine& engine, const engine::GroupPtr& keypad);

// The keypad's x off screen and on screen.
double keypadOffScreenX();
inline constexpr double kKeypadOnScreenX = 0;

}  // namespace game
