// Level 47: a way down and on. The room has only a hatch in the floor; going down takes the rod
// lying in front of it, and the hatch of the cellar below takes the hook. The rod and the hook,
// selected one after the other, join into a hooked rod, which fishes a brass key out of the fish
// tank high in the deep cellar; the key opens the padlocked gate, a steel key lies at the foot
// of the steps beyond, and it opens the door. The views are met in the order a, c, b, d, e.
#include "framework/keypad.h"
#include "framework/room.h"

namespace game {

namespace level47art {

std::vector<ObjectPtr> getBriefcase() {
  return {makeBriefcase(),
          makeItem("rod", "assets/rooms/room47/rod.png", 40, 30),
          makeItem("hook", "assets/rooms/room47/hook.png", 40, 80),
          makeItem("hookRod", "assets/rooms/room47/hook_rod.png", 40, 30),  // over the rod
          makeItem("key", "assets/rooms/room47/key.png", 40, 130),
          makeItem("key2", "assets/rooms/room47/key2.png", 40, 180)};
}

// The room with the hatch; the cellar under it; the deep cellar, gate shut; the gate open; the
// door beyond.
std::vector<ObjectPtr> getMainRoom() {
  return {makeView("assets/rooms/room47/room_47_a.jpg", true), makeView("assets/rooms/room47/room_47_c.jpg"),
          makeView("assets/rooms/room47/room_47_b.jpg"), makeView("assets/rooms/room47/room_47_d.jpg"),
          makeView("assets/rooms/room47/room_47_e.jpg")};
}

ObjectPtr getDoorOpen() { return makeView("assets/rooms/room47/room_47_f.jpg"); }

// Bare patches laid over a view once what lay there has been taken, so walking past again does
// not draw it; they take no touches: the floor where the rod lay (over the main view, and kept
// through the Back key), the shaft's rim where the hook lay (over view c) and the tank's gravel
// where the key lay (over view b).
std::vector<ObjectPtr> getTakenPatches() {
  std::vector<ObjectPtr> patches = {engine::makeImage("assets/rooms/room47/rod_taken.png", 100, 26, 156, 321),
                                    engine::makeImage("assets/rooms/room47/hook_taken.png", 70, 32, 161, 280),
                                    engine::makeImage("assets/rooms/room47/gravel.png", 48, 22, 46, 109)};
  for (const auto& patch : patches) patch->visible = false;
  return patches;
}

}  // namespace level47art

namespace {

class Level47 final : public Room {
 public:
  Level47() : Room(47) {}

 private:
  ObjectPtr a, c, b, d, e, f, rod, hook, hookRod, key, key2;
  ObjectPtr rodTaken, hookTaken, gravel;  // the patches, each stacked just above its view
  // The rod's and the hook's selections that count towards joining them.
  int joinCount = 0;
  bool joined = false;
  bool hookFound = false;
  bool keyFished = false;

  void build() override {
    joinCount = 0;
    joined = false;
    hookFound = false;
    keyFished = false;
    const auto briefcase = level47art::getBriefcase();
    rod = briefcase[1];
    hook = briefcase[2];
    hookRod = briefcase[3];
    key = briefcase[4];
    key2 = briefcase[5];
    const auto views = level47art::getMainRoom();
    a = views[0];
    c = views[1];
    b = views[2];
    d = views[3];
    e = views[4];
    f = level47art::getDoorOpen();
    const auto patches = level47art::getTakenPatches();
    rodTaken = patches[0], hookTaken = patches[1], gravel = patches[2];
    stack({a, rodTaken, c, hookTaken, b, gravel, d, e, f, homeKey(), inventoryGroup(briefcase),
           utility::getNumPad(eng(), "3")});
    mainView = a;
    // The rod's patch stays: the main view is never drawn with the rod again.
    hideAll = {a, c, hookTaken, b, gravel, d, e, f};
  }

  void listen() override {
    items({{rod, nullptr}, {hook, nullptr}, {hookRod, nullptr}, {key, nullptr}, {key2, nullptr}});
    onEnded(rod, [this](double, double) { join(rod); });
    onEnded(hook, [this](double, double) { join(hook); });

    // The two hatches lie at the same place; the touch that goes down does not carry on into
    // the cellar below.
    const Hotspot hatch{100, 210, 250, 350};
    // Once taken, the rod, the hook and the key are not drawn where they lay.
    spots(a, {{hatch, [this] { sound(); hide({a}); show({c, rodTaken}); reveal(rod); if (hookFound) show({hookTaken}); }}});
    spots(c, {{hatch, [this] { sound(); hide({c, hookTaken}); show({b}); reveal(hook); hookFound = true;
                                if (keyFished) show({gravel}); }}});
    spots(b, {{{0, 90, 50, 150}, [this] { sound(); hide({hookRod}); show({key, gravel}); keyFished = true; },
               [this] { return selected(hookRod); }},
              {{240, 320, 100, 275}, [this] { sound(); hide({b, key}); show({d}); }, [this] { return selected(key); }}});
    spots(d, {{{240, 320, 200, 275}, [this] { sound(); hide({d}); show({e, key2}); }}});
    spots(e, {{{70, 250, 50, 280}, [this] { sound(); hide({e, key2}); show({f}); }, [this] { return selected(key2); }}});
    exitOn(f, Hotspot{90, 250, 70, 270}, {f});
  }

  // The way down shows the rod and the hook again after the Back key, but not once they have
  // become the hooked rod.
  void reveal(const ObjectPtr& part) {
    if (!joined) show({part});
  }

  // The selection toggle of the rod and the hook, counting: a selection counts one up and
  // putting the selected one down counts one down (the selection of another item counts
  // nothing). At two they join.
  void join(const ObjectPtr& part) {
    if (selected(part)) {
      --joinCount;
      deselectAll();
      return;
    }
    deselectAll();
    part->fields.selected = true;
    part->exposure = kSelectedExposure;
    ++joinCount;
    sound();
    if (joinCount == 2) {
      joined = true;
      hide({rod, hook});
      show({hookRod});
    }
  }
};

}  // namespace

GAME_ROOM(47, Level47);

}  // namespace game
