/*
 * Runs the game's clock, input, dialogs, sound and scene queries between the scenes and a backend.
 * Time moves in fixed frames, each updating transitions and then timers, and scene changes are
 * flushed by settle after these steps and after input has been delivered. Drawing and touch both
 * walk the same display trees with accumulated transforms and clips, one from the bottom up and
 * the other from the top down. Handlers may alter the trees, touches, listeners and alerts while
 * they run, so delivery works on copies and checks again before each call.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/scroll_view.h"

namespace engine {

namespace {

// Computed from the frame number rather than by adding a rounded step, so rounding does not build
// up: at 60 frames per second, frames 1, 2 and 3 fall at 16, 33 and 50 ms.
std::int64_t frameTime(std::int64_t frame) { return frame * 1000 / kFramesPerSecond; }

// Rounds to four decimals. A value such as -0.00001 rounds to negative zero, which compares equal
// to 0 and is returned as plain 0.
double tidy(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}

LogFields colorJson(const Color& c) { return {tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)}; }

// The object's box in its own coordinates, before position and rotation. It is centred on the
// origin for texts, circles and sized shapes, while a scroll view's window starts at the origin
// and extends right and down. A plain group has no extent of its own.
Box localBox(const DisplayObject& o, FontBook& fonts) {
  switch (o.type()) {
    case ObjectType::Text: {
      const Point size = fonts.measure(o.text, o.fontSize);
      return {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
    }
    case ObjectType::Circle:
      return {-o.radius, -o.radius, o.radius, o.radius};
    case ObjectType::Line:
    case ObjectType::Polygon: {
      if (o.points.empty()) return {};
      Box b{o.points[0].x, o.points[0].y, o.points[0].x, o.points[0].y};
      for (const Point& p : o.points) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
      }
      if (o.type() == ObjectType::Line) {
        // Half the stroke is added on all four sides, the ends included: points (-10, 0) and (10,
        // 0) with width 4 give a box from (-12, -2) to (12, 2).
        const double pad = o.strokeWidth / 2;
        b = {b.minX - pad, b.minY - pad, b.maxX + pad, b.maxY + pad};
      }
      return b;
    }
    case ObjectType::Group:
      if (static_cast<const Group&>(o).isScrollView()) {
        auto& sv = static_cast<const ScrollView&>(o);
        return {0, 0, sv.windowWidth(), sv.windowHeight()};
      }
      return {};
    default:
      return {-o.width / 2, -o.height / 2, o.width / 2, o.height / 2};
  }
}

// A short text is hard to hit with a finger ("I" is a few units wide): its touch area is at
// least this much of its size wide, whatever its letters.
constexpr double kTextMinTouchWidth = 0.8;

Box touchBox(const DisplayObject& o, FontBook& fonts) {
  Box b = localBox(o, fonts);
  if (o.type() == ObjectType::Text) {
    // At font size 20 a text measured 5 units wide gets max(5, 16) / 2 = 8 units on either side of
    // its centre. The height stays as measured.
    const double half = std::max(b.width(), kTextMinTouchWidth * o.fontSize) / 2;
    b.minX = std::min(b.minX, -half);
    b.maxX = std::max(b.maxX, half);
  }
  return b;
}

Box transformBox(const Affine& t, const Box& b) {
  // All four corners are needed because a rotation can make any of them the extreme. The result is
  // the upright box around the turned one: a 10 by 10 square turned by 45 degrees gives about 14.1
  // by 14.1, and touches and clips use that larger box.
  const Point corners[4] = {t.apply({b.minX, b.minY}), t.apply({b.maxX, b.minY}),
                            t.apply({b.minX, b.maxY}), t.apply({b.maxX, b.maxY})};
  Box out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners) {
    out.minX = std::min(out.minX, p.x);
    out.maxX = std::max(out.maxX, p.x);
    out.minY = std::min(out.minY, p.y);
    out.maxY = std::max(out.maxY, p.y);
  }
  return out;
}

}  // namespace

const char* toString(Platform platform) {
  switch (platform) {
    case Platform::Desktop: return "desktop";
    case Platform::Android: return "android";
    case Platform::Ios: return "ios";
  }
  return "desktop";
}

std::optional<Platform> parsePlatform(const std::string& name) {
  if (name == "desktop") return Platform::Desktop;
  if (name == "android") return Platform::Android;
  if (name == "ios") return Platform::Ios;
  return std::nullopt;
}

Platform hostPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return Platform::Ios;
#else
  return Platform::Desktop;
#endif
}

// The members after config_ read from config_, as the parameter has been moved from by then. This
// relies on config_ being declared before them, since members are initialised in order of
// declaration.
Engine::Engine(EngineConfig config, Backend& backend)
    : config_(std::move(config)),
      backend_(backend),
      screen_(config_.screenWidth, config_.screenHeight),
      store_(config_.dataDir),
      fonts_((std::filesystem::path(config_.assetsRoot) / kFontFile).string()),
      random_(config_.seed),
      scenes_(*this) {
  scenes_.onShown = [this](const Scene& scene) { log_.emit(now_, "scene", {{"name", scene.name()}}); };
  store_.onChanged = [this] { backend_.storageChanged(); };
}

// The scenes go first, while the timers, key listeners, sound channels and the log that their
// hide and destroy steps may use are all still there; then the overlay lets go of its handlers.
Engine::~Engine() {
  scenes_.shutDown();
  clearHandlers(*overlay_);
}

// ---- time ----

void Engine::advance(std::int64_t ms) { advanceTo(now_ + std::max<std::int64_t>(0, ms)); }

void Engine::advanceTo(std::int64_t t) {
  // Runs each frame that has fallen due, in order, with now_ at that frame's own time, so one long
  // step gives the same frame times as many short ones. At 60 frames per second, going from 0 to
  // 40 runs the frames at 16 and 33 and then leaves now_ at 40. An earlier time than now_ changes
  // nothing.
  while (frameTime(frame_ + 1) <= t) {
    ++frame_;
    now_ = frameTime(frame_);
    runFrame();
  }
  now_ = std::max(now_, t);
}

void Engine::runFrame() {
  // The flush between the two updates lets scene changes asked for by a transition's completion
  // take effect before the timers run.
  transitions_.update(now_);
  settle();
  timers_.update(now_);
  settle();
}

void Engine::settle() { scenes_.flush(); }

TransitionId Engine::animate(const ObjectPtr& object, TweenTargets to, double durationMs,
                             Easing easing, std::function<void()> onComplete) {
  if (previewing_) return 0;  // no such animation: cancelling it does nothing
  return transitions_.start(object, to, durationMs, easing, now_, std::move(onComplete));
}

TimerId Engine::startTimer(double delayMs, std::function<void()> fn, int iterations) {
  // A scene copy made only to list its pictures must not leave timers behind, so it gets 0 in
  // place of a timer.
  if (previewing_) return 0;
  return timers_.start(delayMs, std::move(fn), now_, iterations);
}

// ---- pictures ahead of need ----

void Engine::expectNext(Upcoming next) {
  // Only marks the list as out of date; picturesWanted builds it when next asked.
  upcoming_ = std::move(next);
  wantedResolved_ = false;
}

const std::vector<std::string>& Engine::picturesWanted() {
  if (wantedResolved_) return wanted_;
  // Set before the work, so the list is built once for each expectNext, even when decoding ahead
  // is off and it stays empty.
  wantedResolved_ = true;
  wanted_.clear();
  textsWanted_.clear();
  if (!config_.decodeAhead) return wanted_;
  // The order of the list is its urgency, so a file named twice keeps its earlier place.
  auto add = [this](const std::vector<std::string>& files) {
    for (const std::string& f : files) {
      if (std::find(wanted_.begin(), wanted_.end(), f) == wanted_.end()) wanted_.push_back(f);
    }
  };
  // A scene comes on screen with its backdrop, its own or the one behind every scene, which its
  // first frame draws before anything else.
  wantedBackdrops_.clear();
  // Adds what a scene needs for its first frame: the backdrop, then its first pictures and its
  // texts. The scene's own backdrop is also remembered in wantedBackdrops_, so that backdropFor
  // can find it before the scene is on screen.
  auto firstOf = [&](Scene& scene) {
    if (scene.backdrop()) {
      wantedBackdrops_.push_back(*scene.backdrop());
      add({scene.backdrop()->file});
    } else if (backdrop_) {
      add({backdrop_->file});
    }
    const ScenePictures p = scene.pictures();
    add(p.first);
    for (const TextLook& t : p.texts) {
      if (std::find(textsWanted_.begin(), textsWanted_.end(), t) == textsWanted_.end()) textsWanted_.push_back(t);
    }
  };
  for (const std::string& name : upcoming_.scenes) {
    Scene* shown = scenes_.current();
    // The scene on screen adds its later pictures as well, but neither its backdrop nor its texts.
    if (shown && shown->name() == name) {
      const ScenePictures p = shown->pictures();
      add(p.first);
      add(p.later);
    } else if (Scene* alive = scenes_.find(name)) {
      firstOf(*alive);  // built already (the menu behind the level select)
    } else {
      // A copy of the scene answers and goes; nothing of it is shown or kept.
      previewing_ = true;
      // The copy lives only as long as this if statement, so both its building and its destruction
      // happen while previewing_ is set and animate and startTimer start nothing.
      if (std::unique_ptr<Scene> copy = scenes_.makeScratch(name)) firstOf(*copy);
      previewing_ = false;
    }
  }
  // Pictures asked for by name come after those of the upcoming scenes and so are less urgent.
  add(upcoming_.pictures);
  return wanted_;
}

// ---- what is on screen ----

void Engine::collect(const Group& group, const Affine& parent, double alpha,
                     std::optional<Box> clip, std::vector<DrawItem>& out) const {
  // Children are visited in the order they were inserted, so later ones are drawn over earlier
  // ones. A hidden child takes its whole subtree with it. Alpha multiplies down the tree: a child
  // at 0.5 in a group at 0.5 comes out at 0.25.
  for (const ObjectPtr& child : group.children()) {
    if (!child->visible) continue;
    const Affine t = parent * ownTransform(*child);
    const double a = alpha * child->alpha;
    if (child->type() == ObjectType::Group) {
      auto& g = static_cast<const Group&>(*child);
      std::optional<Box> innerClip = clip;
      if (g.isScrollView()) {
        // The scroll view gets an entry for its area alone, ahead of its content and under the
        // outer clip, since its own window limits only what is inside it.
        DrawItem area{child.get(), t, a, clip, true};
        const Box window = transformBox(t, localBox(g, fonts_));
        out.push_back(area);
        if (clip) {
          // Nested windows intersect: an outer clip from x = 0 to 100 and a window from 50 to 150
          // leave 50 to 100 for the content.
          innerClip = Box{std::max(clip->minX, window.minX), std::max(clip->minY, window.minY),
                          std::min(clip->maxX, window.maxX), std::min(clip->maxY, window.maxY)};
        } else {
          innerClip = window;
        }
      }
      collect(g, t, a, innerClip, out);
    } else {
      out.push_back(DrawItem{child.get(), t, a, clip, false});
    }
  }
}

std::vector<DrawItem> Engine::drawList() const {
  // The scene goes first and the overlay last, which puts the overlay on top. The items hold raw
  // object pointers, so the list must not be used after the trees have changed.
  std::vector<DrawItem> out;
  if (Scene* s = scenes_.current()) {
    if (s->view().visible) collect(s->view(), ownTransform(s->view()), s->view().alpha, {}, out);
  }
  if (overlay_->visible) collect(*overlay_, ownTransform(*overlay_), overlay_->alpha, {}, out);
  return out;
}

Box Engine::boundsOf(const DrawItem& item) const {
  return transformBox(item.transform, localBox(*item.object, fonts_));
}

// Topmost first: children from the last inserted down, each group after everything in it that
// was hit, so a group lies beneath its own children and above what was drawn before it.
bool Engine::hitCollect(const Group& group, const Affine& parent, std::optional<Box> clip, Point p,
                        std::vector<ObjectPtr>& out) const {
  bool any = false;
  const auto& children = group.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const ObjectPtr& child = *it;
    if (!child->visible) continue;
    const Affine t = parent * ownTransform(*child);
    if (child->type() == ObjectType::Group) {
      auto& g = static_cast<const Group&>(*child);
      bool hit = false;
      if (g.isScrollView()) {
        const Box window = transformBox(t, localBox(g, fonts_));
        // The point must lie in this window and in the clip around it. That test lets the window
        // alone be passed down as the next clip, since the same point is tested at every level.
        const bool inWindow = window.contains(p) && (!clip || clip->contains(p));
        // Content outside the window is clipped away from touches as it is from sight.
        if (inWindow) {
          hitCollect(g, t, window, p, out);
          hit = true;  // the window itself is the scroll view's touch area
        }
      } else {
        hit = hitCollect(g, t, clip, p, out);
      }
      // Added after the recursion, so a group follows the descendants that were hit. A plain group
      // counts as hit only through them.
      if (hit) out.push_back(child);
      any = any || hit;
    } else {
      if (clip && !clip->contains(p)) continue;
      // Uses the widened touch box, not the drawn one. Handlers are not looked at here; an object
      // without one is listed too and skipped at delivery.
      if (!transformBox(t, touchBox(*child, fonts_)).contains(p)) continue;
      out.push_back(child);
      any = true;
    }
  }
  return any;
}

std::vector<ObjectPtr> Engine::receiversAt(Point p) const {
  std::vector<ObjectPtr> out;
  // The overlay is asked first because it is drawn last. A hit there does not hide the scene's
  // objects: they follow in the list and are reached unless a handler claims the event. The shared
  // pointers keep the receivers alive while handlers change the tree.
  if (overlay_->visible) {
    hitCollect(*overlay_, ownTransform(*overlay_), {}, p, out);
  }
  if (Scene* s = scenes_.current()) {
    Group& root = s->view();
    if (root.visible && hitCollect(root, ownTransform(root), {}, p, out)) {
      out.push_back(root.shared_from_this());
    }
  }
  return out;
}

bool Engine::reaches(const DisplayObject& object, Point content) const {
  // True for an object anywhere in the list, even if one above it would claim the event first.
  const std::vector<ObjectPtr> receivers = receiversAt(content);
  return std::any_of(receivers.begin(), receivers.end(), [&](const ObjectPtr& r) { return r.get() == &object; });
}

namespace {
// Shown, and in the tree of the scene on screen or the overlay.
bool onScreen(const DisplayObject& o, const Scene* current, const Group& overlay) {
  const DisplayObject* top = &o;
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->visible) return false;
    top = p;
  }
  // An object taken out of its tree climbs to some other top and fails here, even if it is still
  // visible.
  return top == &overlay || (current && top == &current->view());
}
}  // namespace

// ---- input ----

void Engine::touchAtPixel(TouchPhase phase, Point devicePixel, int id, bool mayTap) {
  touchAtContent(phase, screen_.toContent(devicePixel), id, mayTap);
}

void Engine::touchAtContent(TouchPhase phase, Point p, int id, bool mayTap) {
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  if (!alerts_.empty()) {  // an alert is modal: nothing beneath it is touched
    // The record still has to go when the finger lifts, or it would remain after the alert closes.
    if (ends) touches_.erase(id);
    return;
  }
  if (phase == TouchPhase::Began) {
    touches_[id] = TouchRecord{p, now_, 0, true, {}, {}};
  } else if (!touches_.count(id)) {
    // A touch whose start is not on record, for instance because an alert cleared touches_, gets a
    // fresh one with began false, so that it cannot end as a tap.
    touches_[id] = TouchRecord{p, now_, 0, false, {}, {}};
  }
  TouchRecord& rec = touches_[id];
  // Keeps the largest offset along either axis over the whole touch, so a finger that wandered off
  // and came back is no tap. An offset of 30 across and 5 down counts as 30.
  rec.maxDistance = std::max({rec.maxDistance, std::abs(p.x - rec.start.x), std::abs(p.y - rec.start.y)});

  TouchEvent event{phase, p.x, p.y, rec.start.x, rec.start.y, id, nullptr};
  // A tap goes to what was under the finger before the ended phase's handlers ran.
  std::vector<ObjectPtr> tapReceivers;
  if (phase == TouchPhase::Ended) tapReceivers = receiversAt(p);

  // A focused object gets the phases alone, wherever the finger is, and its handler's result is
  // ignored. Focus is a weak reference: if the object has gone, delivery falls back to what lies
  // under the finger.
  if (ObjectPtr focus = rec.focus.lock()) {
    TouchHandler handler = focus->onTouch;
    event.target = focus.get();
    if (handler) handler(event);
  } else {
    std::vector<ObjectPtr> receivers = receiversAt(p);
    std::vector<ObjectPtr> followers;
    // Followers no longer under the finger are put in front of the receivers, so they still hear
    // of moves and the end. Those still under it keep their usual place and are not called twice
    // for being in both lists.
    for (const auto& weak : rec.followers) {
      ObjectPtr f = weak.lock();
      if (f && std::find(receivers.begin(), receivers.end(), f) == receivers.end()) followers.push_back(f);
    }
    receivers.insert(receivers.begin(), followers.begin(), followers.end());
    for (const ObjectPtr& r : receivers) {
      if (scenes_.changePending()) break;  // the scene is leaving: its objects are done
      // Checked again for each receiver, since an earlier handler may have hidden or removed it.
      if (!r->onTouch || !onScreen(*r, scenes_.current(), *overlay_)) continue;
      TouchHandler handler = r->onTouch;  // the handler may detach itself
      event.target = r.get();
      if (handler(event)) break;
      // The handler may have opened an alert, which clears touches_, or set a focus. Counting
      // first keeps operator[] from creating a new record. From here on rec may refer to an erased
      // record, so the code below looks the touch up again.
      if (!touches_.count(id) || touches_[id].focus.lock()) break;  // taken over
    }
  }

  if (ends) {
    bool isTap = false;
    if (auto it = touches_.find(id); it != touches_.end()) {
      // A tap needs a seen start, a normal end, the caller's consent, and a duration and distance
      // within the limits, both limits included.
      isTap = phase == TouchPhase::Ended && mayTap && it->second.began &&
              now_ - it->second.startTime <= kTapMaxDurationMs &&
              it->second.maxDistance <= kTapMaxDistance;
      touches_.erase(it);
    }
    if (isTap && alerts_.empty()) {
      TapEvent tap{p.x, p.y, id, nullptr};
      // Taps go down the list like touches until a handler returns true. A focus does not redirect
      // them.
      for (const ObjectPtr& r : tapReceivers) {
        if (scenes_.changePending()) break;
        if (!r->onTap || !onScreen(*r, scenes_.current(), *overlay_)) continue;
        TapHandler handler = r->onTap;
        tap.target = r.get();
        if (handler(tap)) break;
      }
    }
  }
  settle();
}

void Engine::setFocus(DisplayObject* object, int id) {
  // An id with no touch in progress is ignored, and a null object releases the focus. The weak
  // reference does not keep the object alive.
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  if (object) {
    it->second.focus = object->weak_from_this();
  } else {
    it->second.focus.reset();
  }
}

void Engine::followTouch(DisplayObject* object, int id) {
  auto it = touches_.find(id);
  if (it == touches_.end() || !object) return;
  it->second.followers.push_back(object->weak_from_this());
}

int Engine::addKeyListener(KeyListener listener) {
  const int id = nextKeyListener_++;
  keyListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::removeKeyListener(int id) {
  std::erase_if(keyListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::key(const std::string& name, bool down) {
  if (name == "back") {
    // With an alert open, the Back key closes it, as on a phone, and goes no further.
    if (down && !alerts_.empty()) {
      // The release that follows this press is swallowed too, so listeners never get the second
      // half of a press they did not see.
      backDownSwallowed_ = true;
      answerAlert(std::nullopt);
      return;
    }
    if (!down && backDownSwallowed_) {
      backDownSwallowed_ = false;
      return;
    }
  }
  const KeyEvent event{name, down};
  bool claimed = false;
  // Works on a copy because a listener may add or remove listeners. One added now waits for the
  // next key, and one removed before its turn is skipped.
  const auto listeners = keyListeners_;
  for (const auto& [id, listener] : listeners) {
    const bool stillThere = std::any_of(keyListeners_.begin(), keyListeners_.end(),
                                        [id = id](const auto& e) { return e.first == id; });
    if (!stillThere) continue;
    if (listener(event)) {
      claimed = true;
      break;
    }
  }
  // The platform's own Back action runs only on the press, and only if no listener claimed it.
  if (!claimed && down && name == "back") backend_.defaultBack();
  settle();
}

// ---- dialogs ----

int Engine::showAlert(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons, AlertListener listener) {
  // The request is a local copy, and the alert is on the list before the backend hears of it. An
  // answer given during the backend call therefore finds it, and the id can still be returned
  // afterwards.
  AlertRequest request{nextAlert_++, title, message, buttons};
  alerts_.push_back(OpenAlert{request, std::move(listener)});
  log_.emit(now_, "alert", {{"title", title}, {"message", message}, {"buttons", buttons}});
  // A touch in progress when an alert opens gets no more phases.
  touches_.clear();
  backend_.showAlert(request);
  return request.id;
}

bool Engine::answerAlert(std::optional<int> button, int id) {
  if (alerts_.empty()) return false;
  // An id of 0 means the alert opened last. Buttons count from 1, so an alert with two accepts 1
  // and 2 and refuses 0 and 3, staying open; no button at all means it was closed without a
  // choice.
  auto it = alerts_.end() - 1;
  if (id != 0) {
    it = std::find_if(alerts_.begin(), alerts_.end(),
                      [id](const OpenAlert& a) { return a.request.id == id; });
    if (it == alerts_.end()) return false;
  }
  if (button && (*button < 1 || *button > static_cast<int>(it->request.buttons.size()))) {
    return false;
  }
  // Moved out and erased before the listener runs, so the listener may open another alert without
  // upsetting this one and no longer sees the answered one as open.
  OpenAlert answered = std::move(*it);
  alerts_.erase(it);
  log_.emit(now_, "answer", {{"button", button ? LogFields(*button) : LogFields(nullptr)}});
  backend_.closeAlert(answered.request.id);
  if (answered.listener) answered.listener(button);
  settle();
  return true;
}

std::vector<AlertRequest> Engine::openAlerts() const {
  std::vector<AlertRequest> out;
  for (const OpenAlert& a : alerts_) out.push_back(a.request);
  return out;
}

void Engine::showPopup(const PopupRequest& popup) {
  LogFields fields = {{"kind", popup.kind}};
  // Empty texts and an absent rectangle are left out of the log entry rather than written as
  // blanks.
  if (!popup.url.empty()) fields["url"] = popup.url;
  if (!popup.subject.empty()) fields["subject"] = popup.subject;
  if (!popup.body.empty()) fields["body"] = popup.body;
  if (!popup.iosAppId.empty()) fields["iosAppId"] = popup.iosAppId;
  if (!popup.androidPackage.empty()) fields["androidPackage"] = popup.androidPackage;
  if (popup.rect) {
    fields["rect"] = {{"x", tidy(popup.rect->minX)},
                      {"y", tidy(popup.rect->minY)},
                      {"w", tidy(popup.rect->width())},
                      {"h", tidy(popup.rect->height())}};
  }
  log_.emit(now_, "popup", fields);
  backend_.showPopup(popup);
}

// ---- sound ----

int Engine::loadSound(const std::string& name, const std::string& file) {
  // The id is the index into soundNames_ and soundFiles_, which must grow together. A sound that
  // fails to load keeps its id, so later ids do not shift and playing it is still logged.
  const int id = static_cast<int>(soundNames_.size());
  soundNames_.push_back(name);
  soundFiles_.push_back(file);
  const std::string path = resolveAsset(file);
  if (path.empty() || !backend_.loadSound(id, path)) {
    std::fprintf(stderr, "roomescape: cannot load the sound %s\n", file.c_str());
  }
  return id;
}

void Engine::play(int channel, int sound, bool loop) {
  // An id outside the loaded range is ignored without a log entry.
  if (sound < 0 || sound >= static_cast<int>(soundNames_.size())) return;
  channelSound_[channel] = sound;
  log_.emit(now_, "sound",
            {{"sound", soundNames_[sound]}, {"action", "play"}, {"file", soundFiles_[sound]}});
  backend_.play(channel, sound, loop);
}

void Engine::stop(int channel) {
  std::string name, file;
  // A channel that has played nothing logs empty names, and the backend is told to stop all the
  // same. The entry stays after a stop, so a second stop logs the same sound again.
  if (auto it = channelSound_.find(channel); it != channelSound_.end()) {
    name = soundNames_[it->second];
    file = soundFiles_[it->second];
  }
  log_.emit(now_, "sound", {{"sound", name}, {"action", "stop"}, {"file", file}});
  backend_.stop(channel);
}

// ---- storage ----

bool Engine::saveTable(const std::string& name, const nlohmann::json& value) {
  const bool ok = store_.save(name, value);
  // Only a save that succeeded is logged.
  if (ok) log_.emit(now_, "save", {{"file", name}});
  return ok;
}

// ---- files ----

std::string Engine::resolveAsset(const std::string& file) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path = fs::path(config_.assetsRoot) / file;
  // The error_code form reports failure as false instead of throwing, so a directory, an absent
  // file or an unreadable path gives an empty string.
  return fs::is_regular_file(path, ec) ? path.string() : std::string();
}

std::string Engine::resolvePicture(const std::string& file) const {
  const std::string suffix = screen_.variantSuffix();
  std::vector<std::string> candidates;
  // The closest variant is tried first and the plain file last: a screen with suffix @4x looks for
  // the @4x file, then @2x, then the name as given.
  if (suffix == std::string("@4x")) candidates = {withVariant(file, "@4x"), withVariant(file, "@2x")};
  if (suffix == std::string("@2x")) candidates = {withVariant(file, "@2x")};
  candidates.push_back(file);
  for (const std::string& c : candidates) {
    std::string path = resolveAsset(c);
    if (!path.empty()) return path;
  }
  return {};
}

const Backdrop* Engine::backdrop() const {
  // A scene's own backdrop takes the place of the shared one. The pointer refers to storage held
  // by the scene or the engine, so it should not be kept across changes.
  if (const Scene* s = scenes_.current(); s && s->backdrop()) return &*s->backdrop();
  return backdrop_ ? &*backdrop_ : nullptr;
}

const Backdrop* Engine::backdropFor(const std::string& file) const {
  // The backdrop in use wins when several name the same file, then the shared one, then those of
  // scenes expected next. A pointer into wantedBackdrops_ lasts only until picturesWanted rebuilds
  // that list.
  if (const Backdrop* now = backdrop(); now && now->file == file) return now;
  if (backdrop_ && backdrop_->file == file) return &*backdrop_;
  for (const Backdrop& b : wantedBackdrops_) {
    if (b.file == file) return &b;
  }
  return nullptr;
}

// ---- the state entry ----

LogFields Engine::stateFields() const {
  LogFields fields = LogFields::object();
  const Scene* s = scenes_.current();
  fields["scene"] = s ? s->name() : std::string();
  LogFields titles = LogFields::array();
  for (const OpenAlert& a : alerts_) titles.push_back(a.request.title);
  fields["alerts"] = titles;
  LogFields objects = LogFields::array();
  for (const DrawItem& item : drawList()) {
    // A scroll view's area is not an object to report; its content has entries of its own.
    if (item.areaOnly) continue;
    const DisplayObject& o = *item.object;
    const Box local = localBox(o, fonts_);
    const Point centre = item.transform.apply({0, 0});
    double rotation = 0;
    // Adds the angles up the parent chain without wrapping them: 350 degrees in a group turned by
    // 20 gives 370. The size below is that of the unturned box.
    for (const DisplayObject* p = &o; p; p = p->parent()) rotation += p->rotation;
    LogFields e = LogFields::object();
    e["type"] = toString(o.type());
    e["x"] = tidy(centre.x);
    e["y"] = tidy(centre.y);
    e["w"] = tidy(local.width());
    e["h"] = tidy(local.height());
    e["alpha"] = tidy(item.alpha);
    e["rotation"] = tidy(rotation);
    if (o.type() == ObjectType::Image) e["file"] = o.file;
    if (o.type() == ObjectType::Text) e["text"] = o.text;
    if (o.fill) e["fill"] = colorJson(*o.fill);
    if (o.stroke) e["stroke"] = colorJson(*o.stroke);
    e["blend"] = toString(o.blend);
    if (o.type() == ObjectType::Image) e["exposure"] = tidy(o.exposure);
    const GameFields& f = o.fields;
    if (f.name) e["name"] = *f.name;
    if (f.listPos) e["listPos"] = *f.listPos;
    if (f.ID) e["ID"] = *f.ID;
    if (f.Type) e["Type"] = *f.Type;
    if (f.side) e["side"] = *f.side;
    if (f.selected) e["selected"] = *f.selected;
    objects.push_back(std::move(e));
  }
  fields["objects"] = std::move(objects);
  return fields;
}

}  // namespace engine
