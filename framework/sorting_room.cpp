/*
 * Builds the room in layers, the tray above the view and the door above both, then makes the whole
 * door the exit.
 */
#include "framework/sorting_room.h"

#include "shell/globals.h"

namespace game::sorting {

void SortingRoom::build() {
  view_ = makeView(setup_.view, true);
  door_ = makeView(setup_.door);
  // Shared through the globals because the tray call below is handed no door.
  globals().exitPicture = door_;
  const auto tray = getDraggableObj(eng(), setup_.objects, setup_.bins, roomSceneName(level()));
  stack({view_, homeKey(), inventoryGroup({makeBriefcase()})});
  stack(tray);
  stack({door_});
  mainView = view_;
  hideAll = {view_, door_};
}

void SortingRoom::listen() { exitOn(door_, std::nullopt, hideAll); }

}  // namespace game::sorting
