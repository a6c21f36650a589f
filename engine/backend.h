// The narrow interface between the engine and a platform: sound, the phone's dialogs and
// pop-ups, the status bar. Input and time are pushed into the engine by the backend's loop;
// frames are drawn by the engine's canvas into the backend's renderer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

enum class Platform { Desktop, Android, Ios };
const char* toString(Platform platform);
std::optional<Platform> parsePlatform(const std::string& name);
Platform hostPlatform();

struct AlertRequest {
  int id = 0;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
};

// A native pop-up. `kind` is one of "rating", "store", "email", "sms", "web", "web-close".
struct PopupRequest {
  std::string kind;
  std::string url;
  std::string subject;
  std::string body;
  std::string iosAppId;
  std::string androidPackage;
  std::optional<Box> rect;  // the web pop-up's place, in content units
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Sound. Sounds are numbered by the engine; channels count from 1.
  virtual bool loadSound(int sound, const std::string& path) = 0;
  virtual void reserveChannels(int count) = 0;
  virtual void setVolume(int channel, double volume) = 0;
  virtual void play(int channel, int sound, bool loop) = 0;
  virtual void stop(int channel) = 0;
  virtual bool isPlaying(int channel) const = 0;

  // An alert; the backend reports the answer later through Engine::answerAlert.
  virtual void showAlert(const AlertRequest& alert) = 0;
  // The alert was answered or dismissed from elsewhere (a script); close it if it is shown.
  virtual void closeAlert(int /*id*/) {}
  virtual void showPopup(const PopupRequest& popup) = 0;
  virtual void hideStatusBar() = 0;
  // What the platform does with a Back key that the game did not claim.
  virtual void defaultBack() {}
  // A file of the app's own storage was written, replaced or moved (a browser keeps its
  // storage in memory until it is flushed).
  virtual void storageChanged() {}
};

}  // namespace engine
