// The engine: scenes, the display tree, input delivery, the frame clock with its animations and
// timers, sound channels, the phone's dialogs, the JSON store and the event log. One thread runs
// it all: every handler, alert answer, animation end and timer runs after the one before.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/backdrop.h"
#include "engine/backend.h"
#include "engine/display.h"
#include "engine/event_log.h"
#include "engine/fonts.h"
#include "engine/json_store.h"
#include "engine/motion.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace engine {

// The tap rule: a touch is a tap when it ends within this time of its start and its finger never
// strayed further than this from where it began.
constexpr std::int64_t kTapMaxDurationMs = 600;
constexpr double kTapMaxDistance = 10;  // content units

struct EngineConfig {
  Platform platform = hostPlatform();
  int screenWidth = 640;
  int screenHeight = 960;
  std::string assetsRoot = ".";  // the folder that holds "assets/"
  std::string dataDir = ".";     // where the JSON store keeps its files
  std::uint64_t seed = 1;
  bool debugHotspots = false;
  // Pictures the game says it shows next are decoded between frames, before they are drawn.
  bool decodeAhead = true;
};

// What the game expects to show next, most urgent first. For the scene on screen, every picture
// it holds (its hidden views too); for another scene, the pictures it shows as it comes on screen.
struct Upcoming {
  std::vector<std::string> scenes = {};
  std::vector<std::string> pictures = {};  // files, as the game names them
};

struct KeyEvent {
  std::string key;  // "back"
  bool down = true;
};
using KeyListener = std::function<bool(const KeyEvent&)>;  // true claims the key
using AlertListener = std::function<void(std::optional<int> button)>;  // 1-based, or none

// One object as it is drawn: where it is in content units and how it looks.
struct DrawItem {
  DisplayObject* object = nullptr;
  Affine transform;           // its own coordinates to content
  double alpha = 1;           // with every group above it
  std::optional<Box> clip;    // a scroll view's window, in content units
  bool areaOnly = false;      // a scroll view's own touch area: not drawn
};

class Engine {
 public:
  Engine(EngineConfig config, Backend& backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Platform platform() const { return config_.platform; }
  const Screen& screen() const { return screen_; }
  // The screen changed size (a window resized or turned): the content area is letterboxed anew.
  void resize(int pixelWidth, int pixelHeight) {
    screen_ = Screen(pixelWidth, pixelHeight);
    config_.screenWidth = screen_.pixelWidth();
    config_.screenHeight = screen_.pixelHeight();
  }
  Backend& backend() { return backend_; }
  EventLog& log() { return log_; }
  JsonStore& store() { return store_; }
  std::mt19937_64& random() { return random_; }
  // The game's font, from the assets tree: texts are measured and drawn with it.
  FontBook& fonts() const { return fonts_; }

  // ---- scenes ----
  SceneDirector& scenes() { return scenes_; }
  void gotoScene(const std::string& name) { scenes_.gotoScene(name); }
  void removeHiddenScenes() { scenes_.removeHidden(); }
  // Objects drawn above every scene, belonging to none (a pop-up's close button).
  Group& overlay() { return *overlay_; }
  // The picture drawn behind every scene, filling the whole screen (none: black). A scene may
  // name one of its own, which is drawn instead while it is on screen.
  void setBackdrop(std::optional<Backdrop> backdrop) { backdrop_ = std::move(backdrop); }
  // What is drawn behind the frame now: the current scene's own backdrop, else the game's.
  const Backdrop* backdrop() const;
  // The backdrop drawn from this picture file: the one behind the frame now, the game's, or that
  // of a scene whose pictures are wanted next. None when the file is no backdrop.
  const Backdrop* backdropFor(const std::string& file) const;

  // ---- time ----
  std::int64_t now() const { return now_; }
  // Lets `ms` milliseconds pass: frames run at 30 per second, animations move, timers fire.
  void advance(std::int64_t ms);
  // Runs every frame due up to `t` (the real loop calls this with the wall clock).
  void advanceTo(std::int64_t t);
  std::int64_t frameCount() const { return frame_; }
  // When the next frame runs.
  std::int64_t nextFrameTime() const { return (frame_ + 1) * 1000 / kFramesPerSecond; }

  TransitionId animate(const ObjectPtr& object, TweenTargets to, double durationMs,
                       Easing easing = Easing::Linear, std::function<void()> onComplete = {});
  void cancelAnimation(TransitionId id) { transitions_.cancel(id); }
  bool animating(TransitionId id) const { return transitions_.running(id); }
  TimerId startTimer(double delayMs, std::function<void()> fn, int iterations = 1);
  void cancelTimer(TimerId id) { timers_.cancel(id); }

  // ---- pictures ahead of need ----
  // The game says what comes next, so that its pictures are decoded in the idle time between
  // frames and no touch waits on them. Replaces what was said before.
  void expectNext(Upcoming next);
  // The picture files wanted next, most urgent first, each once; the scenes named are asked for
  // their pictures the first time this is called after expectNext (between frames, not on the
  // touch that said it). Empty when decoding ahead is off. The canvas decodes from it; a backend
  // that fetches and decodes pictures its own way (the browser's) reads the same list.
  const std::vector<std::string>& picturesWanted();
  // The texts the scenes coming next show as they come on screen, as picturesWanted last found
  // them: the canvas renders them ahead as well.
  const std::vector<TextLook>& textsWanted() const { return textsWanted_; }
  // While a scene is asked for its pictures on a copy that is never shown: animations and timers
  // started then do nothing.
  bool previewing() const { return previewing_; }

  // ---- input, pushed in by a backend or the script driver ----
  void touchAtPixel(TouchPhase phase, Point devicePixel, int id = 0, bool mayTap = true);
  void touchAtContent(TouchPhase phase, Point content, int id = 0, bool mayTap = true);
  void key(const std::string& name, bool down);
  // The rest of touch `id` goes to `object` alone (null gives it back to hit testing).
  void setFocus(DisplayObject* object, int id);
  // The rest of touch `id` also reaches `object` wherever the finger goes, first, besides what
  // lies under the finger (a dragged piece that a quick finger may leave behind).
  void followTouch(DisplayObject* object, int id);
  bool touchDown(int id = 0) const { return touches_.count(id) != 0; }
  // Whether a touch at this content point would reach the object (shown, under the point, not
  // clipped away by a scroll view).
  bool reaches(const DisplayObject& object, Point content) const;

  int addKeyListener(KeyListener listener);
  void removeKeyListener(int id);

  // ---- the phone's dialogs ----
  int showAlert(const std::string& title, const std::string& message,
                const std::vector<std::string>& buttons, AlertListener listener);
  // Answers alert `id` (or the topmost when id is 0) with a 1-based button, or dismisses it.
  // False when there is no such alert or no such button.
  bool answerAlert(std::optional<int> button, int id = 0);
  bool alertOpen() const { return !alerts_.empty(); }
  std::vector<AlertRequest> openAlerts() const;
  void showPopup(const PopupRequest& popup);

  // ---- sound ----
  int loadSound(const std::string& name, const std::string& file);
  void reserveChannels(int count) { backend_.reserveChannels(count); }
  void setVolume(int channel, double volume) { backend_.setVolume(channel, volume); }
  void play(int channel, int sound, bool loop);
  void stop(int channel);
  bool isPlaying(int channel) const { return backend_.isPlaying(channel); }

  // ---- storage ----
  JsonStore::Loaded loadTable(const std::string& name) { return store_.load(name); }
  bool saveTable(const std::string& name, const nlohmann::json& value);

  void hideStatusBar() { backend_.hideStatusBar(); }

  // ---- what is on screen ----
  // Every drawn object in drawing order, bottom first (scroll views' touch areas included,
  // flagged areaOnly).
  std::vector<DrawItem> drawList() const;
  // The object's box in content units.
  Box boundsOf(const DrawItem& item) const;
  // The `state` log entry's fields: scene, alerts and objects.
  LogFields stateFields() const;
  // Rectangles the debug overlay draws over the frame (the game supplies them).
  std::function<std::vector<Box>()> debugRects;

  // The path of a picture file on disk for this screen, "@2x"/"@4x" when it exists.
  std::string resolvePicture(const std::string& file) const;
  std::string resolveAsset(const std::string& file) const;

 private:
  struct TouchRecord {
    Point start;
    std::int64_t startTime = 0;
    double maxDistance = 0;
    bool began = false;
    std::weak_ptr<DisplayObject> focus;
    std::vector<std::weak_ptr<DisplayObject>> followers;
  };
  struct OpenAlert {
    AlertRequest request;
    AlertListener listener;
  };

  void runFrame();
  void settle();  // after every event: carry out the scene changes it asked for
  std::vector<ObjectPtr> receiversAt(Point p) const;
  bool hitCollect(const Group& group, const Affine& parent, std::optional<Box> clip, Point p,
                  std::vector<ObjectPtr>& out) const;
  void collect(const Group& group, const Affine& parent, double alpha, std::optional<Box> clip,
               std::vector<DrawItem>& out) const;

  EngineConfig config_;
  Backend& backend_;
  Screen screen_;
  EventLog log_;
  JsonStore store_;
  mutable FontBook fonts_;  // measuring a text only fills its caches
  std::mt19937_64 random_;
  SceneDirector scenes_;  // shut down by ~Engine before any member is destroyed
  GroupPtr overlay_ = makeGroup();
  std::optional<Backdrop> backdrop_;
  Transitions transitions_;
  Timers timers_;
  std::int64_t now_ = 0;
  std::int64_t frame_ = 0;
  std::map<int, TouchRecord> touches_;
  std::vector<std::pair<int, KeyListener>> keyListeners_;
  int nextKeyListener_ = 1;
  std::vector<OpenAlert> alerts_;
  int nextAlert_ = 1;
  std::vector<std::string> soundNames_;
  std::vector<std::string> soundFiles_;
  std::map<int, int> channelSound_;
  bool backDownSwallowed_ = false;
  Upcoming upcoming_;
  std::vector<std::string> wanted_;
  std::vector<TextLook> textsWanted_;
  std::vector<Backdrop> wantedBackdrops_;  // of the scenes named in upcoming_
  bool wantedResolved_ = true;
  bool previewing_ = false;
};

}  // namespace engine
