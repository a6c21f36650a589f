// The settings record, saved whole as "settings.json" after every change and read back once at
// start-up. It keeps every field of the file, also those the game does not know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kSettingsFile = "settings.json";

class GameSettings {
 public:
  nlohmann::json record = nlohmann::json::object();
  // Set when a damaged file could not be moved aside: the run then never writes over it.
  bool savingDisabled = false;

  bool soundOn() const;
  std::int64_t lastLevelOpened() const;
  std::string ratedUsOnAppStore() const;
  std::int64_t ratedUsCount() const;

  void setSoundOn(bool on) { record["soundOn"] = on; }
  void setLastLevelOpened(std::int64_t level) { record["lastLevelOpened"] = level; }
  void setRatedUsOnAppStore(const std::string& state) { record["ratedUsOnAppStore"] = state; }
  void setRatedUsCount(std::int64_t count) { record["ratedUsCount"] = count; }

  // Writes the whole record to "settings.json".
  void save(engine::Engine& engine) const;
};

// The one record of the run ("gamesettings").
GameSettings& gamesettings();

// The record a first run writes.
nlohmann::json firstRunSettings();

// Gives every known field that is missing or of the wrong type its first-run value; returns the
// names of the fields it changed. Fields the game does not know are left as they are.
std::vector<std::string> repairSettings(nlohmann::json& record);

// Start-up: loads "settings.json", or writes the first-run record when there is none. A file
// that cannot be read or parsed is moved aside (never deleted) and the defaults are used; a
// known field that is missing or of the wrong type takes its default for the run.
void loadSettings(engine::Engine& engine);

}  // namespace game
