// The skeleton every room scene shares: its lifecycle, the views and their geometry, the hotspot
// test, the exit that opens the next room, the Back key and the restart through "dummyscene".
// A room states only what is its own: it builds and stacks its objects in build() and attaches
// its handlers in listen(). Every showing starts from an empty room, and hiding it detaches the
// handlers of everything in it.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "framework/inventory.h"
#include "framework/panel.h"

namespace game {

using engine::GroupPtr;
using engine::ObjectPtr;

// A rectangle of the content area, written (x a-b, y c-d). A point lies in it when
// a < x < b and c < y < d: every bound is exclusive, so a touch on an edge misses.
struct Hotspot {
  double a = 0, b = 0, c = 0, d = 0;
  bool contains(double x, double y) const { return a < x && x < b && c < y && y < d; }
};

// One rectangle of a view's chain and what a touch ending in it does. `when`, if given, must
// hold too (an item selected, a flag set); otherwise the chain goes on to the next rectangle.
struct Spot {
  Hotspot rect;
  std::function<void()> act;
  std::function<bool()> when = {};
};

// Views are full-room pictures of 384x402 with their bottom edge at y 360, centred on x 160.
inline constexpr double kViewWidth = 384;
inline constexpr double kViewHeight = 402;
inline constexpr double kViewCentreX = 160;
inline constexpr double kViewCentreY = 360 - kViewHeight / 2;

// A view picture; hidden unless `shown`.
ObjectPtr makeView(const std::string& file, bool shown = false);

// The two forms of a panel's check button.
enum class CheckForm {
  Standard,  // touch sound; the panel closes; if solved, `success`
  Quiet,     // if solved: touch sound, the panel closes, `success`; else it closes silently
};

class Room : public engine::Scene {
 public:
  explicit Room(int level) : level_(level) {}
  int level() const { return level_; }

  void create() final;
  void showBefore() final;
  void showAfter() final;
  void hideAfter() final;
  void destroy() final;

  // The room's pictures, so that they are decoded before they are needed. On screen the room's
  // own objects answer; a copy never shown builds them for the answer (see room.cpp).
  engine::ScenePictures pictures() override;

  // The rectangles of the shown views, for the debug overlay.
  std::vector<engine::Box> liveHotspots() const;

 protected:
  // Show, before on screen: build the room's objects and insert them, bottom first. The room is
  // empty then; what a visit counts starts again here too.
  virtual void build() = 0;
  // Show, after on screen: attach the room's handlers.
  virtual void listen() = 0;

  // ---- building ----
  // Inserts the objects in this order, each above the ones before.
  void stack(std::initializer_list<ObjectPtr> objects);
  void stack(const std::vector<ObjectPtr>& objects);
  // The home key with the level label (every room has one).
  GroupPtr homeKey();

  static void show(std::initializer_list<ObjectPtr> objects);
  static void hide(std::initializer_list<ObjectPtr> objects);
  static void hide(const std::vector<ObjectPtr>& objects);
  static bool shown(const ObjectPtr& object) { return object && object->visible; }

  // ---- input ----
  bool inputEnabled() const { return inputEnabled_; }
  // Acts on a touch that ends on `object` while the room's input is enabled.
  void onEnded(const ObjectPtr& object, std::function<void(double x, double y)> action);
  // A view's rectangles, tried in order on a touch ended on it: the first hit acts.
  void spots(const ObjectPtr& view, std::vector<Spot> chain);
  // Every phase of every touch on `object`, whatever the input flag (the room decides).
  void onTouch(const ObjectPtr& object, engine::TouchHandler handler);
  void onTap(const ObjectPtr& object, engine::TapHandler handler);
  // Takes the room's handler off `object` until it is attached again.
  void detach(const ObjectPtr& object);

  // ---- leaving ----
  // The door: on a touch ended inside `rect` (anywhere when none) while input is enabled,
  // plays the touch sound, hides `hides` and advances to the next room.
  void exitOn(const ObjectPtr& door, std::optional<Hotspot> rect, std::vector<ObjectPtr> hides);
  // levelInPlay + 1, lastLevelOpened raised to it, settings saved, next room.
  void advance();
  // Starts this room again from scratch through the empty scene "dummyscene".
  void reload();

  // ---- the Back key ----
  // Back released with the main view hidden: touch sound, the hide-all list hidden, the main
  // view shown. With the main view shown: the menu.
  ObjectPtr mainView;
  std::vector<ObjectPtr> hideAll;

  // ---- items ----
  // The selection toggle on every item: selecting plays the touch sound and shows the item's
  // clue overlay; touching the selected item hides its overlay and deselects it, silently.
  void items(std::vector<Selection::Entry> entries);
  static bool selected(const ObjectPtr& item) { return isSelected(item); }
  void deselectAll() const { selection_.deselectAll(); }

  // ---- keypad ----
  // Touch sound, and the keypad slides in from the right (it moves nothing when already in).
  void slideIn(const GroupPtr& keypad);

  // ---- puzzle panels ----
  // The check button's handler, on a touch ended on it while input is enabled; `failure`, if
  // given, runs after a press that closed the panel unsolved.
  void checkButton(const panel::Panel& panel, CheckForm form, std::function<void()> success,
                   std::function<void()> failure = {});
  void openPanel(const panel::Panel& panel);
  static void closePanel(const panel::Panel& panel);
  static bool solved(const panel::Panel& panel);

  // ---- shared state and sound ----
  void sound();
  engine::Engine& eng() const { return engine(); }

 private:
  void detachAll();
  bool backKey(const engine::KeyEvent& key);

  int level_;
  bool inputEnabled_ = false;
  Selection selection_;
  int keyListener_ = 0;
  std::vector<std::weak_ptr<engine::DisplayObject>> attached_;
  std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, std::vector<Hotspot>>> chains_;
};

// "level7" for 7.
std::string roomSceneName(int level);

// Registers a room from its own file:  GAME_ROOM(7, Level7);
#define GAME_ROOM(number, Type)                                         \
  static const ::engine::SceneRegistration registration_level##number(  \
      ::game::roomSceneName(number), [] { return std::make_unique<Type>(); })

}  // namespace game
