// Level 45: a way round a house of eight places. Through the doorway on the left, a whistle hangs
// in an archway; through the doorway on the right, a small loudspeaker stands on a bench. Beyond
// it, the key lies under a glass dome on a stand before the locked door. The loudspeaker, set on
// the stand, and the whistle blown into it, shatter the dome; a touch on the shards takes the
// key, and the key opens the door.
#include "framework/keypad.h"
#include "framework/room.h"
#include "shell/globals.h"

namespace game {

namespace level45art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(), makeItem("whistle", "assets/rooms/room45/whistle.png", 40, 30),
          makeItem("speaker", "assets/rooms/room45/speaker.png", 40, 80),
          makeItem("key", "assets/rooms/room45/key.png", 40, 130)};
}

// The hall; the coats with the whistle; the landing; the study with the speaker; the dome on
// its stand; the speaker on the stand; the dome shattered; the key taken.
std::vector<ObjectPtr> getMainRoom() {
  std::vector<ObjectPtr> views;
  for (const char* v : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
    views.push_back(makeView(std::string("assets/rooms/room45/room_45_") + v + ".jpg", views.empty()));
  }
  return views;
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room45/room_45_i.jpg"); }

}  // namespace level45art

namespace {

class Level45 final : public Room {
 public:
  Level45() : Room(45) {}

 private:
  ObjectPtr a, b, c, d, e, f, g, h, door, whistle, speaker, key;

  void build() override {
    const auto briefcase = level45art::getBriefcase();
    whistle = briefcase[1], speaker = briefcase[2], key = briefcase[3];
    const auto views = level45art::getMainRoom();
    a = views[0], b = views[1], c = views[2], d = views[3], e = views[4], f = views[5], g = views[6], h = views[7];
    door = level45art::getDoorOpen();
    globals().exitPicture = door;
    stack({a, b, c, d, e, f, g, h, door, homeKey(), inventoryGroup(briefcase), utility::getNumPad(eng(), "5")});
    mainView = a;
    hideAll = {a, b, c, d, e, f, g, h, door};
  }

  void listen() override {
    items({{whistle, nullptr}, {speaker, nullptr}, {key, nullptr}});
    const auto holding = [](const ObjectPtr& item) { return [item] { return selected(item); }; };
    spots(a, {{{0, 80, 125, 250}, [this] { sound(); hide({a}); show({b}); }}});
    spots(b, {{{0, 80, 125, 220}, [this] { sound(); hide({b}); show({c, whistle}); }}});
    spots(c, {{{250, 320, 125, 250}, [this] { sound(); hide({c}); show({d}); }}});
    spots(d, {{{250, 320, 125, 220}, [this] { sound(); hide({d}); show({e, speaker}); }}});
    spots(e, {{{125, 225, 200, 300}, [this] { sound(); hide({e, speaker}); show({f}); }, holding(speaker)}});
    // The shattered dome lies where the whistle was blown, but wants a touch of its own.
    spots(f, {{{100, 200, 200, 300}, [this] { sound(); hide({f, whistle}); show({g}); }, holding(whistle)}});
    spots(g, {{{100, 200, 200, 300}, [this] { sound(); hide({g}); show({h, key}); }}});
    spots(h, {{{75, 250, 75, 275}, [this] { sound(); hide({h, key}); show({door}); }, holding(key)}});
    exitOn(door, Hotspot{90, 250, 70, 270}, {door});
  }
};

}  // namespace

GAME_ROOM(45, Level45);

}  // namespace game
