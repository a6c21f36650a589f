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

// Reads every known field of a loaded record as the game will use it, in the form it writes it
// back: a level or a count written as a text or a fraction is read as a whole number ("20" and
// 20.5 are 20), one beyond what the game counts in as the largest it counts, and a field that
// is missing or holds nothing usable (a level below 1, a sound setting that is not a boolean)
// takes its first-run value. Fields the game does not know, and `levelData`, which no screen
// reads, are left as they are. Returns a note for each field whose value changed.
std::vector<std::string> repairSettings(nlohmann::json& record);

// Start-up: loads "settings.json", or writes the first-run record when there is none. A file
// that cannot be read as a record at all is moved aside (never deleted) and the defaults are
// used. Any other file is read as far as it can be (see JsonStore and repairSettings); when
// anything had to be mended, the file as it was is first copied aside, and if that is not
// possible the run never saves over it.
void loadSettings(engine::Engine& engine);

}  // namespace game
