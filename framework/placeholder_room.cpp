#include "framework/placeholder_room.h"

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

}  // namespace

void registerPlaceholderRooms() {
  auto& registry = engine::SceneRegistry::global();
  for (int n = 1; n <= 50; ++n) {
    const std::string name = roomSceneName(n);
    if (!registry.find(name)) registry.add(name, [n] { return std::make_unique<PlaceholderRoom>(n); });
  }
}

}  // namespace game
