// The game's alerts as the system's message box. The box reports the id of the pressed button,
// and systems lay the buttons out in different orders, so the answer is found by that id and
// never by a button's place.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/backend.h"

namespace engine {

// The buttons of the box for `alert`, in the alert's order. Each id is the button's number
// counted from 1; no button is taken by Escape or Return, so closing the box any other way
// answers nothing. An alert without buttons gets one "OK" that answers nothing. The texts point
// into `alert`, which must outlive the list.
std::vector<SDL_MessageBoxButtonData> alertButtons(const AlertRequest& alert);

// The answer for the id the box returned: the button counted from 1, or nothing when the box
// was closed without one (-1) or the id is no button of this alert.
std::optional<int> alertAnswer(int buttonId, const AlertRequest& alert);

// Shows the box over `parent` (may be null) and waits for it. False, with the reason on
// standard error, when the system could not show it.
bool showAlertBox(SDL_Window* parent, const AlertRequest& alert, std::optional<int>& answer);

}  // namespace engine
