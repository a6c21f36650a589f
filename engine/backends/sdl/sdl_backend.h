// The real platform behind the engine: the SDL mixer for sounds, the system's message box for
// alerts (shown by the window's loop once the handler that asked has returned), the system's
// handlers for pop-up addresses, and the status bar.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"

struct Mix_Chunk;

namespace engine {

struct DecodedAudio;

class SdlBackend : public Backend {
 public:
  // `platform` is what the game believes it runs on (store pages, Back key); `scripted` runs
  // keep alerts and pop-ups inside the engine for the script, as the headless run does.
  SdlBackend(Platform platform, bool scripted);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Sound.
  bool loadSound(int sound, const std::string& path) override;
  void reserveChannels(int count) override;
  void setVolume(int channel, double volume) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;

  // Dialogs and pop-ups.
  void showAlert(const AlertRequest& alert) override;
  void closeAlert(int id) override;
  void showPopup(const PopupRequest& popup) override;
  void hideStatusBar() override;
  void defaultBack() override;

  // The alert to show next (the latest one asked for: it is the topmost), taken off the queue.
  std::optional<AlertRequest> takeAlert();
  bool alertWaiting() const { return !pendingAlerts_.empty(); }

  void setWindow(SDL_Window* window) { window_ = window; }
  // The app went to the background (true) or came back.
  void pauseAudio(bool paused);

  // Opens an address; false with the reason. Tests put their own here.
  using Opener = std::function<bool(const std::string& address, std::string& error)>;
  void setOpener(Opener opener) { opener_ = std::move(opener); }

  bool audioOpen() const { return audio_; }
  // The mixer's output: samples per second, SDL audio format, channels.
  struct MixerFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
  };
  MixerFormat mixerFormat() const { return mixer_; }
  // The loaded sound in the mixer's format (tests); null when it is not loaded.
  const Mix_Chunk* chunk(int sound) const;
  bool statusBarHidden() const { return statusBarHidden_; }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> pcm;  // the samples of a decoded AAC file, owned here
  };
  void openAudio();
  void freeSound(Sound& s);
  bool loadAac(Sound& s, const std::string& path);
  int mixerChannel(int channel, bool grow);

  Platform platform_;
  bool scripted_;
  bool audio_ = false;
  MixerFormat mixer_;
  int allocated_ = 0;
  std::map<int, Sound> sounds_;
  std::map<int, int> loopingWithoutDevice_;  // isPlaying without an audio device
  std::deque<AlertRequest> pendingAlerts_;
  SDL_Window* window_ = nullptr;
  Opener opener_;
  bool statusBarHidden_ = false;
};

// Converts decoded samples to the given output format; empty with `error` set when SDL cannot.
std::vector<std::uint8_t> convertAudio(const DecodedAudio& in, int rate, std::uint16_t format,
                                       int channels, std::string& error);

}  // namespace engine
