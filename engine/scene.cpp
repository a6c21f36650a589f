#include "engine/scene.h"

#include <cstdio>

namespace engine {

namespace {
void listPictures(const Group& group, bool shown, ScenePictures& out) {
  for (const ObjectPtr& o : group.children()) {
    const bool seen = shown && o->visible;
    if (o->type() == ObjectType::Group) {
      listPictures(static_cast<const Group&>(*o), seen, out);
    } else if (o->type() == ObjectType::Image && !o->file.empty()) {
      (seen ? out.first : out.later).push_back(o->file);
    } else if (o->type() == ObjectType::Text && seen && !o->text.empty()) {
      out.texts.push_back({o->text, o->fontSize, o->fill.value_or(Color{1, 1, 1, 1}), o->blend});
    }
  }
}
}  // namespace

ScenePictures Scene::pictures() {
  ScenePictures out;
  listPictures(*view_, view_->visible, out);
  return out;
}

SceneRegistry& SceneRegistry::global() {
  static SceneRegistry registry;
  return registry;
}

void SceneRegistry::add(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

const SceneFactory* SceneRegistry::find(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [name, f] : factories_) out.push_back(name);
  return out;
}

SceneDirector::SceneDirector(Engine& engine) : engine_(engine) {}

// The engine has shut the scenes down already; this only covers a director used on its own.
SceneDirector::~SceneDirector() { shutDown(); }

void SceneDirector::shutDown() {
  closed_ = true;
  pending_.clear();
  if (Scene* shown = current_) {
    shown->hideBefore();
    current_ = nullptr;
    shown->hideAfter();
  }
  while (!scenes_.empty()) {
    // As in removeHidden: the scene leaves the list, then its destroy handler runs.
    std::unique_ptr<Scene> gone = std::move(scenes_.begin()->second);
    scenes_.erase(scenes_.begin());
    gone->destroy();
  }
}

void SceneDirector::registerScene(const std::string& name, SceneFactory factory) {
  local_[name] = std::move(factory);
}

bool SceneDirector::knows(const std::string& name) const {
  return local_.count(name) || SceneRegistry::global().find(name);
}

void SceneDirector::gotoScene(const std::string& name) {
  if (!closed_) pending_.push_back(name);
}

Scene* SceneDirector::find(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneDirector::alive() const {
  std::vector<std::string> out;
  for (auto& [name, s] : scenes_) out.push_back(name);
  return out;
}

std::unique_ptr<Scene> SceneDirector::make(const std::string& name) {
  const SceneFactory* factory = nullptr;
  if (auto it = local_.find(name); it != local_.end()) factory = &it->second;
  if (!factory) factory = SceneRegistry::global().find(name);
  if (!factory) return nullptr;
  std::unique_ptr<Scene> scene = (*factory)();
  if (!scene) return nullptr;
  scene->name_ = name;
  scene->engine_ = &engine_;
  return scene;
}

void SceneDirector::flush() {
  if (flushing_) return;  // a lifecycle handler asked again: the loop below takes it
  flushing_ = true;
  // A scene that goes to itself on every showing would loop for ever; such a chain is a fault.
  int guard = 0;
  while (!pending_.empty() && guard++ < 64) {
    const std::string name = pending_.front();
    pending_.erase(pending_.begin());
    change(name);
  }
  if (!pending_.empty()) {
    std::fprintf(stderr, "roomescape: scene changes keep asking for more; stopped\n");
    pending_.clear();
  }
  flushing_ = false;
}

void SceneDirector::change(const std::string& name) {
  if (current_ && current_->name() == name) return;
  if (!find(name) && !knows(name)) {
    std::fprintf(stderr, "roomescape: there is no scene named \"%s\"\n", name.c_str());
    return;
  }
  if (Scene* old = current_) {
    old->hideBefore();
    current_ = nullptr;
    old->hideAfter();
  }
  Scene* scene = find(name);
  if (!scene) {
    std::unique_ptr<Scene> made = make(name);
    if (!made) return;
    scene = made.get();
    scenes_[name] = std::move(made);
    scene->create();
  }
  incoming_ = scene;  // a scene that clears hidden scenes before it is on screen keeps itself
  scene->showBefore();
  incoming_ = nullptr;
  current_ = scene;
  scene->showAfter();
  if (current_ == scene && onShown) onShown(*scene);
}

void SceneDirector::removeHidden() {
  for (auto it = scenes_.begin(); it != scenes_.end();) {
    if (it->second.get() == current_ || it->second.get() == incoming_) {
      ++it;
      continue;
    }
    // Keep the scene alive while its destroy handler runs, then drop it with its objects.
    std::unique_ptr<Scene> gone = std::move(it->second);
    it = scenes_.erase(it);
    gone->destroy();
  }
}

}  // namespace engine
