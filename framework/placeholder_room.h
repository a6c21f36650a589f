// Rooms that are not built yet: a plain room that says so, with the home key; its Back key
// returns to the menu.
#pragma once

namespace game {

// Registers a placeholder for every level from 1 to 50 that has no room of its own.
void registerPlaceholderRooms();
// True when level `level` has no room of its own yet.
bool isPlaceholderRoom(int level);

}  // namespace game
