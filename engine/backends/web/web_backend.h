// The platform behind the engine in a browser: the SDL mixer and the alert queue of the SDL
// backend, with the page's own ways for the rest. Alerts are the page's dialog, pop-ups open as
// links (the guide in a frame over its rectangle of the canvas), saves are flushed to the
// browser's storage, and an unclaimed Back does what the browser's Back does.
#pragma once

#include <string>

#include "engine/backends/sdl/sdl_backend.h"

namespace engine {

class Engine;

class WebBackend : public SdlBackend {
 public:
  explicit WebBackend(Platform platform);
  // The engine this backend serves (for the screen the pop-up rectangles are on).
  void serve(const Engine& engine) { engine_ = &engine; }

  void closeAlert(int id) override;
  void showPopup(const PopupRequest& popup) override;
  void defaultBack() override;
  void storageChanged() override;

  // A Back is about to be given to the game; `fromHistory` when it is the browser's Back.
  void beginBack(bool fromHistory);
  // After the game has had it: true when nobody claimed a Back from the browser's history, and
  // the page must go back as the browser would.
  bool endBack();

 private:
  Platform platform_;
  const Engine* engine_ = nullptr;
  bool backFromHistory_ = false;
  bool backUnclaimed_ = false;
};

}  // namespace engine
