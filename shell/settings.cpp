#include "shell/settings.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/engine.h"

namespace game {

namespace {

bool isLevelData(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 100) return false;
  for (const auto& r : v) {
    if (!r.is_object() || !r.contains("open") || !r["open"].is_boolean() || !r.contains("type") ||
        !r["type"].is_string()) {
      return false;
    }
  }
  return true;
}

// A whole number written with a fraction part ("12.0", as some JSON writers put it) is the same
// number, and saved progress: it is taken, and kept from now on as 12.
bool wholeNumber(nlohmann::json& v) {
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9e15) return false;
    v = static_cast<std::int64_t>(d);
  }
  return v.is_number_integer();
}

nlohmann::json levelDataDefault() {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 1; i <= 100; ++i) {
    // Records 51 to 100 stand for levels that do not exist; they are marked as such.
    list.push_back({{"open", true}, {"type", i <= 25 ? "free" : i <= 50 ? "onreview" : "unused"}});
  }
  return list;
}

struct KnownField {
  const char* name;
  std::function<bool(nlohmann::json&)> accept;  // may tidy the value it accepts
  std::function<nlohmann::json()> fallback;
};

// Every field the game reads, how it must look, and its first-run value.
const std::vector<KnownField>& knownFields() {
  static const std::vector<KnownField> fields = {
      {"soundOn", [](const nlohmann::json& v) { return v.is_boolean(); }, [] { return nlohmann::json(true); }},
      // Level 1 is always open: a level below 1 would lock the whole game.
      {"lastLevelOpened",
       [](nlohmann::json& v) { return wholeNumber(v) && v.get<std::int64_t>() >= 1; },
       [] { return nlohmann::json(1); }},
      {"levelData", isLevelData, levelDataDefault},
      {"latesthighlight", [](const nlohmann::json& v) { return v.is_string(); },
       [] { return nlohmann::json("#ZadoVezido : Find the way out"); }},
      {"ratedUsOnAppStore", [](const nlohmann::json& v) { return v.is_string(); },
       [] { return nlohmann::json("No"); }},
      {"ratedUsCount", [](nlohmann::json& v) { return wholeNumber(v); },
       [] { return nlohmann::json(0); }},
  };
  return fields;
}

template <typename T>
T field(const nlohmann::json& record, const char* name, T fallback) {
  auto it = record.find(name);
  if (it == record.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    return fallback;
  }
}

}  // namespace

GameSettings& gamesettings() {
  static GameSettings settings;
  return settings;
}

bool GameSettings::soundOn() const { return field<bool>(record, "soundOn", true); }
std::int64_t GameSettings::lastLevelOpened() const {
  return field<std::int64_t>(record, "lastLevelOpened", 1);
}
std::string GameSettings::ratedUsOnAppStore() const {
  return field<std::string>(record, "ratedUsOnAppStore", "No");
}
std::int64_t GameSettings::ratedUsCount() const { return field<std::int64_t>(record, "ratedUsCount", 0); }

void GameSettings::save(engine::Engine& engine) const {
  if (!savingDisabled) engine.saveTable(kSettingsFile, record);
}

nlohmann::json firstRunSettings() {
  nlohmann::json record = nlohmann::json::object();
  for (const KnownField& f : knownFields()) record[f.name] = f.fallback();
  return record;
}

void loadSettings(engine::Engine& engine) {
  GameSettings& settings = gamesettings();
  settings = GameSettings{};
  engine.store().removeStaleTemporaries(kSettingsFile);
  engine::JsonStore::Loaded loaded = engine.loadTable(kSettingsFile);
  if (loaded.status == engine::JsonStore::Status::Ok && !loaded.value.is_object()) {
    loaded.status = engine::JsonStore::Status::Damaged;
    loaded.problem = "it does not hold a record";
  }
  if (loaded.status == engine::JsonStore::Status::Damaged) {
    const auto aside = engine.store().setAside(kSettingsFile);
    std::fprintf(stderr, "roomescape: %s cannot be used (%s); %s; starting from the first-run settings\n",
                 kSettingsFile, loaded.problem.c_str(),
                 aside ? ("the file was kept as " + aside->filename().string()).c_str()
                       : "the file could not be moved aside and is left as it is");
    if (!aside) {
      // Never write over a file we could not keep: play on without saving over it.
      settings.record = firstRunSettings();
      settings.savingDisabled = true;
      return;
    }
  }
  if (loaded.status != engine::JsonStore::Status::Ok) {
    settings.record = firstRunSettings();
    settings.save(engine);
    return;
  }
  settings.record = std::move(loaded.value);
  const std::vector<std::string> repaired = repairSettings(settings.record);
  if (!repaired.empty()) {
    std::string names;
    for (const std::string& field : repaired) names += (names.empty() ? "" : ", ") + field;
    // The next save writes the repaired record: the file as the player had it is kept beside it.
    const auto kept = engine.store().keepCopy(kSettingsFile);
    std::fprintf(stderr, "roomescape: %s: missing or not as expected, so given their first values: %s%s\n",
                 kSettingsFile, names.c_str(),
                 kept ? ("; the file as it was is kept as " + kept->filename().string()).c_str() : "");
  }
}

std::vector<std::string> repairSettings(nlohmann::json& record) {
  std::vector<std::string> repaired;
  if (!record.is_object()) record = nlohmann::json::object();
  for (const KnownField& f : knownFields()) {
    auto it = record.find(f.name);
    if (it != record.end() && f.accept(*it)) continue;
    record[f.name] = f.fallback();
    repaired.push_back(f.name);
  }
  return repaired;
}

}  // namespace game
