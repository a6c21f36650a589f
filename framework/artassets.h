// Controls that more than one scene shows, or that carry their own behaviour: the home key of
// every room, the backgrounds, the level select's back icon, the menu's icons and buttons.
// Each function builds new objects on every call; the caller inserts them into its scene.
#pragma once

#include <vector>

#include "engine/backdrop.h"
#include "engine/display.h"
#include "engine/geometry.h"

namespace engine {
class Engine;
}

namespace game::artassets {

using engine::GroupPtr;
using engine::ObjectPtr;

// The home icon (name "homeKey") and the level label "Level<N>"; the icon asks whether to go
// back to the main menu.
GroupPtr getHomeKey(engine::Engine& engine);
ObjectPtr getBackground();
ObjectPtr getBackground2();
// The pictures the engine draws behind everything, out to the screen's edges: the wooden frame
// round the rooms, and the menu's and the level select's own, which carry their backgrounds'
// night room on above and below them.
engine::Backdrop getBackdrop();
engine::Backdrop getMenuBackdrop();
engine::Backdrop getLevelsBackdrop();
// Goes to the menu when a touch ends on it.
ObjectPtr getBackIcon(engine::Engine& engine, double x, double y);

// The sound icon, the play icon and the more-games group, in that order.
std::vector<ObjectPtr> getMenuSceneIcons(engine::Engine& engine);
ObjectPtr getSoundIcon(engine::Engine& engine, double x, double y);
ObjectPtr getPlayIcon(engine::Engine& engine, double x, double y);
GroupPtr getMoreAppsIcon(engine::Engine& engine, double x, double y);

// General buttons: the button picture with its text. They have no behaviour of their own.
GroupPtr getShareAppButton(double x, double y);  // always at (160, 340)
GroupPtr getGuideButton(double x, double y);
GroupPtr getRateUsButton(double x, double y);
GroupPtr getCloseBrowserButton(double x, double y);

// What stands in the web pop-up's rectangle while it is open: on a phone the page itself lies
// there, so only an empty area; on the desktop, where the page opens in the browser, a panel
// that says so. It has no behaviour of its own: its owner makes it take the touches in it.
GroupPtr getWebPopupPanel(const engine::Box& rect, bool pageInBrowser);

}  // namespace game::artassets
