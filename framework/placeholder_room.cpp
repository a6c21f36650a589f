/*
 * Fills the gaps in the scene registry so that levels 1 to 50 can all be entered, and remembers
 * which numbers it filled. isPlaceholderRoom answers from that record, so it is false for every
 * level until registration has run.
 */
#include "framework/placeholder_room.h"

#include <set>

#include "framework/artassets.h"
#include "framework/room.h"

namespace game {
namespace {

class PlaceholderRoom final : public Room {
 public:
  using Room::Room;

 private:
  void build() override {
    mainView = artassets::getBackground2();
    auto note = engine::makeText("This room is still being built", 160, 200, 18);
    stack({mainView, note, homeKey()});
  }
  void listen() override {}
};

std::set<int>& placeholders() {
  static std::set<int> levels;
  return levels;
}

}  // namespace

void registerPlaceholderRooms() {
  auto& registry = engine::SceneRegistry::global();
  for (int n = 1; n <= 50; ++n) {
    const std::string name = roomSceneName(n);
    // A name already registered is left alone, so the real rooms must be registered first; a
    // second call adds nothing.
    if (registry.find(name)) continue;
    registry.add(name, [n] { return std::make_unique<PlaceholderRoom>(n); });
    placeholders().insert(n);
  }
}

bool isPlaceholderRoom(int level) { return placeholders().count(level) != 0; }

}  // namespace game
