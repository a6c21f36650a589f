// Named scenes and the director that moves between them. A scene change asked for inside a
// handler takes effect after that handler returns: the engine flushes pending changes once the
// event it is delivering has been handled.
#pragma once

#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backdrop.h"
#include "engine/display.h"

namespace engine {

class Engine;

// A text as it is drawn: what the canvas needs to render it before it is shown.
struct TextLook {
  std::string text;
  double fontSize = 0;  // content units
  Color fill = {1, 1, 1, 1};
  BlendMode blend = BlendMode::Normal;
  bool operator==(const TextLook&) const = default;
};

// The pictures a scene shows as it comes on screen, and those it may show later (hidden views,
// props), as the game names the files; and the texts it shows as it comes on screen.
struct ScenePictures {
  std::vector<std::string> first;
  std::vector<std::string> later;
  std::vector<TextLook> texts;
};

class Scene {
 public:
  // Everything the scene holds goes with it, handlers first (see clearHandlers).
  virtual ~Scene() { clearHandlers(*view_); }

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  // The scene's own group: everything inserted here belongs to the scene and dies with it.
  Group& view() const { return *view_; }
  void insert(const ObjectPtr& object) { view_->insert(object); }
  // A backdrop of the scene's own, drawn instead of the game's while the scene is on screen
  // (a background whose look must reach into the letterbox bands).
  void setBackdrop(std::optional<Backdrop> backdrop) { backdrop_ = std::move(backdrop); }
  const std::optional<Backdrop>& backdrop() const { return backdrop_; }

  // The lifecycle, in the order the director calls it.
  virtual void create() {}
  virtual void showBefore() {}  // about to come on screen
  virtual void showAfter() {}   // on screen
  virtual void hideBefore() {}  // about to go off screen
  virtual void hideAfter() {}   // off screen
  virtual void destroy() {}

  // The pictures of the scene, so that they can be decoded before they are needed. Asked of the
  // scene on screen, and of a fresh copy that is never shown (the room coming next), which must
  // answer without changing anything beyond itself. This one lists the pictures of the scene's
  // display tree, the shown ones first; a scene that builds its objects as it is shown builds
  // them for the answer.
  virtual ScenePictures pictures();

 private:
  friend class SceneDirector;
  std::string name_;
  Engine* engine_ = nullptr;
  GroupPtr view_ = makeGroup();
  std::optional<Backdrop> backdrop_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// The program-wide list of scene factories; game units add themselves at start-up.
class SceneRegistry {
 public:
  static SceneRegistry& global();
  void add(const std::string& name, SceneFactory factory);
  const SceneFactory* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, SceneFactory> factories_;
};

// Registers a scene from its own file: `static engine::SceneRegistration reg("menu", ...);`
struct SceneRegistration {
  SceneRegistration(const std::string& name, SceneFactory factory) {
    SceneRegistry::global().add(name, std::move(factory));
  }
};

class SceneDirector {
 public:
  explicit SceneDirector(Engine& engine);
  ~SceneDirector();

  // Scenes known to this engine only (test fixtures); they take precedence over the registry.
  void registerScene(const std::string& name, SceneFactory factory);
  bool knows(const std::string& name) const;

  // Asks for a change of scene; see flush().
  void gotoScene(const std::string& name);
  bool changePending() const { return !pending_.empty(); }
  // Carries out the pending changes: the old scene hides (before, after), the new one is
  // created if it does not exist and shows (before, after). Lifecycle handlers may ask again.
  void flush();
  // Destroys every scene that is not on screen.
  void removeHidden();
  // The end of the run: the scene on screen hides, then every scene is destroyed. The engine
  // calls it first thing as it goes away, while everything a scene may still call (timers, key
  // listeners, sound channels) lives. Scene changes asked for from here on are dropped.
  void shutDown();

  // A copy of the scene `name`, made as the director makes it but never created or shown (to ask
  // it what it would show); null when there is no such scene.
  std::unique_ptr<Scene> makeScratch(const std::string& name) { return make(name); }

  Scene* current() const { return current_; }
  Scene* find(const std::string& name) const;
  std::vector<std::string> alive() const;
  // Called after a scene has come on screen (the log listens).
  std::function<void(const Scene&)> onShown;

 private:
  void change(const std::string& name);
  std::unique_ptr<Scene> make(const std::string& name);

  Engine& engine_;
  std::map<std::string, SceneFactory> local_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  Scene* current_ = nullptr;
  Scene* incoming_ = nullptr;
  std::vector<std::string> pending_;
  bool flushing_ = false;
  bool closed_ = false;
};

}  // namespace engine
