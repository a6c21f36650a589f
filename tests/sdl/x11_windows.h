// X windows seen from outside the program, as a person or a window manager sees them. Kept
// apart because Xlib's macros clash with ordinary names.
#pragma once

#include <string>

namespace sdltest {

// The id (in decimal, as xdotool takes it) of the shown top-level window titled exactly
// `title`, waiting up to `timeoutMs` for it; empty when there is none.
std::string findWindow(const std::string& title, int timeoutMs = 10000);
// The window's size; false when it is gone.
bool windowSize(const std::string& id, int& width, int& height);
// Asks the window to close, as a window manager does when its close button is pressed.
void askToClose(const std::string& id);

}  // namespace sdltest
