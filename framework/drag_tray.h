// The drag-and-sort tray: four objects drop into the room from above, and the player drags each
// into the left or the right bin. When all four lie in their own bins the door opens
// (exitPicture); when the last has gone and one went into the wrong bin, the room starts again.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/display.h"
#include "framework/room.h"

namespace engine {
class Engine;
}

namespace game {

struct TrayObject {
  std::string file;
  std::string side;  // "Left" or "Right": the bin it belongs in
};

// The two bins, as the eight numbers the room gives: left x1, x2, y1, y2, right x1, x2, y1, y2.
struct Bins {
  Hotspot left, right;
};
Bins bins(double lx1, double lx2, double ly1, double ly2, double rx1, double rx2, double ry1, double ry2);

// Builds the four objects above the screen (object i at x 60 * i), starts their drop-in and
// returns them in order; `roomScene` is the scene to start again on a failed sort.
std::vector<engine::ObjectPtr> getDraggableObj(engine::Engine& engine, const std::array<TrayObject, 4>& objects,
                                               const Bins& bins, const std::string& roomScene);

}  // namespace game
