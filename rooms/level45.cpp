// Level 45: a way round a house of eight places. Through the archway on the left, a whistle hangs
// in the next archway; through the archway on the right, a small loudspeaker stands at the top of
// the steps in the next one. Beyond it, the key lies under a glass dome on a stand before the locked door. The loudspeaker, set on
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

// The archways of views b and d with the whistle and the speaker gone from them: laid over the
// view while the thing is in the bar, so walking past again does not draw it where it hung or
// stood. They take no touches.
std::vector<ObjectPtr> getTakenPatches() {
  auto whistleTaken = engine::makeImage("assets/rooms/room45/whistle_taken.png", 36, 64, 34, 170);
  auto speakerTaken = engine::makeImage("assets/rooms/room45/speaker_taken.png", 44, 54, 284, 197);
  whistleTaken->visible = false;
  speakerTaken->visible = false;
  return {whistleTaken, speakerTaken};
}

}  // namespace level45art

namespace {

class Level45 final : public Room {
 public:
  Level45() : Room(45) {}

 private:
  ObjectPtr a, b, c, d, e, f, g, h, door, whistle, speaker, key;
  ObjectPtr whistleTaken, speakerTaken;  // over views b and d, shown with them while the item is in the bar

  void build() override {
    const auto briefcase = level45art::getBriefcase();
    whistle = briefcase[1], speaker = briefcase[2], key = briefcase[3];
    const auto views = level45art::getMainRoom();
    a = views[0], b = views[1], c = views[2], d = views[3], e = views[4], f = views[5], g = views[6], h = views[7];
    door = level45art::getDoorOpen();
    globals().exitPicture = door;
    const auto patches = level45art::getTakenPatches();
    whistleTaken = patches[0], speakerTaken = patches[1];
    stack({a, b, whistleTaken, c, d, speakerTaken, e, f, g, h, door, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "5")});
    mainView = a;
    hideAll = {a, b, whistleTaken, c, d, speakerTaken, e, f, g, h, door};
  }

  void listen() override {
    items({{whistle, nullptr}, {speaker, nullptr}, {key, nullptr}});
    const auto holding = [](const ObjectPtr& item) { return [item] { return selected(item); }; };
    // Views b and d are only reached from a and c: a patch comes and goes with its view.
    spots(a, {{{0, 80, 125, 250}, [this] { sound(); hide({a}); show({b}); if (shown(whistle)) show({whistleTaken}); }}});
    spots(b, {{{0, 80, 125, 220}, [this] { sound(); hide({b, whistleTaken}); show({c, whistle}); }}});
    spots(c, {{{250, 320, 125, 250}, [this] { sound(); hide({c}); show({d}); if (shown(speaker)) show({speakerTaken}); }}});
    spots(d, {{{250, 320, 125, 220}, [this] { sound(); hide({d, speakerTaken}); show({e, speaker}); }}});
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
