#include "framework/sorting_room.h"

#include "shell/globals.h"

namespace game::sorting {

void SortingRoom::build() {
  view_ = makeView(spec_.view, true);
  door_ = makeView(spec_.door);
  globals().exitPicture = door_;
  const auto tray = getDraggableObj(eng(), spec_.objects, spec_.bins, roomSceneName(level()));
  stack({view_, homeKey(), inventoryGroup({makeBriefcase()})});
  stack(tray);
  stack({door_});
  mainView = view_;
  hideAll = {view_, door_};
}

void SortingRoom::listen() { exitOn(door_, std::nullopt, hideAll); }

}  // namespace game::sorting
