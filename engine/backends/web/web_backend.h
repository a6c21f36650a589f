// The platform behind the engine in a browser: the SDL mixer and the alert queue of the SDL
// backend, with the page's own ways for the rest. Alerts are the page's dialog, pop-ups open as
// links (the guide in a frame over its rectangle of the canvas), saves are flushed to the
// browser's storage, and an unclaimed Back does what the browser's Back does.
#pragma once

#include <map>
#include <string>

#include "engine/backends/sdl/sdl_backend.h"

namespace engine {

class Engine;

class WebBackend : public SdlBackend {
 public:
  explicit WebBackend(Platform platform);

  // Sounds are decoded once the first frame is on screen and the page has their files (the
  // music's download and decoding took longer than all the rest of the start, and a browser
  // plays nothing before the first touch anyway); until then a sound asked to play is
  // remembered, and a looping one counts as playing.
  bool loadSound(int sound, const std::string& path) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;
  // Decodes the sounds loaded so far and starts those asked to play meanwhile.
  void decodeSounds();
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
  bool decodeNow_ = false;
  std::map<int, std::string> undecoded_;  // sound to file
  struct Waiting {
    int sound = 0;
    bool loop = false;
  };
  std::map<int, Waiting> waiting_;  // channel to what it was asked to play
  bool backFromHistory_ = false;
  bool backUnclaimed_ = false;
};

}  // namespace engine
