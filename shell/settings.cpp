#include "shell/settings.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

#include "engine/engine.h"

namespace game {

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

std::optional<std::int64_t> wholeNumber(const nlohmann::json& v);

// A text that holds a number and nothing else ("20", " 20.5 "), read as that number.
std::optional<std::int64_t> wholeNumberInText(const std::string& text) {
  try {
    const nlohmann::json n = nlohmann::json::parse(text);
    if (!n.is_number()) return std::nullopt;
    return wholeNumber(n);
  } catch (const nlohmann::json::out_of_range&) {  // a number beyond any double ("1e400")
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '-' ? kLeast : kMost;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// A whole number as another writer may have put it: a number, or a text that holds one. A
// fraction is taken down to the whole number at or below it (20.5 is 20), and a number beyond
// what the game counts in (1e18 written as a fraction, 18446744073709551615, 1e308) as the
// largest it counts: progress beyond the last level stays beyond it.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    return n > static_cast<std::uint64_t>(kMost) ? kMost : static_cast<std::int64_t>(n);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = std::floor(v.get<double>());
    if (std::isnan(d)) return std::nullopt;
    if (d >= 0x1p63) return kMost;
    if (d < -0x1p63) return kLeast;
    return static_cast<std::int64_t>(d);
  }
  if (v.is_string()) return wholeNumberInText(v.get_ref<const std::string&>());
  return std::nullopt;
}

// The start of a value as the file has it, for messages.
std::string shown(const nlohmann::json& v) {
  const std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

nlohmann::json levelDataDefault() {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 1; i <= 100; ++i) {
    // Records 51 to 100 stand for levels that do not exist; they are marked as such.
    list.push_back({{"open", true}, {"type", i <= 25 ? "free" : i <= 50 ? "onreview" : "unused"}});
  }
  return list;
}

// How the game reads a field of the file: the value it takes (in the form it writes back), or
// nothing when the field holds nothing it can use.
using FieldReader = std::function<std::optional<nlohmann::json>(const nlohmann::json&)>;

struct KnownField {
  const char* name;
  FieldReader read;
  std::function<nlohmann::json()> fallback;
};

std::optional<nlohmann::json> ifBoolean(const nlohmann::json& v) {
  return v.is_boolean() ? std::optional(v) : std::nullopt;
}
std::optional<nlohmann::json> ifText(const nlohmann::json& v) {
  return v.is_string() ? std::optional(v) : std::nullopt;
}

// Every field the game knows, how it is read, and its first-run value.
const std::vector<KnownField>& knownFields() {
  static const std::vector<KnownField> fields = {
      {"soundOn", ifBoolean, [] { return nlohmann::json(true); }},
      // Level 1 is always open: a level below 1 would lock the whole game.
      {"lastLevelOpened",
       [](const nlohmann::json& v) -> std::optional<nlohmann::json> {
         const auto n = wholeNumber(v);
         if (!n || *n < 1) return std::nullopt;
         return *n;
       },
       [] { return nlohmann::json(1); }},
      // No screen reads it: whatever the file holds is kept as it is.
      {"levelData", [](const nlohmann::json& v) { return std::optional(v); }, levelDataDefault},
      {"latesthighlight", ifText, [] { return nlohmann::json("#ZadoVezido : Find the way out"); }},
      {"ratedUsOnAppStore", ifText, [] { return nlohmann::json("No"); }},
      {"ratedUsCount",
       [](const nlohmann::json& v) -> std::optional<nlohmann::json> {
         const auto n = wholeNumber(v);
         if (!n) return std::nullopt;
         return *n;
       },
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
  std::vector<std::string> notes = std::move(loaded.mended);
  for (std::string& note : repairSettings(settings.record)) notes.push_back(std::move(note));
  if (notes.empty()) return;
  std::string list;
  for (const std::string& note : notes) list += (list.empty() ? "" : "; ") + note;
  // The next save writes the repaired record: the file as the player had it is kept beside it,
  // or, where no copy can be made, never written over.
  const auto kept = engine.store().keepCopy(kSettingsFile);
  settings.savingDisabled = !kept;
  std::fprintf(stderr, "roomescape: %s was read with repairs: %s; %s\n", kSettingsFile, list.c_str(),
               kept ? ("the file as it was is kept as " + kept->filename().string()).c_str()
                    : "it could not be copied aside, so this run saves nothing over it");
}

std::vector<std::string> repairSettings(nlohmann::json& record) {
  std::vector<std::string> notes;
  if (!record.is_object()) record = nlohmann::json::object();
  for (const KnownField& f : knownFields()) {
    auto it = record.find(f.name);
    if (it == record.end()) {
      record[f.name] = f.fallback();
      notes.push_back(std::string(f.name) + " was missing and takes its first value");
      continue;
    }
    std::optional<nlohmann::json> value = f.read(*it);
    if (!value) {
      notes.push_back(std::string(f.name) + " " + shown(*it) + " takes its first value");
      *it = f.fallback();
      continue;
    }
    // 12.0 written back as 12 is the same number: not a repair.
    if (*value != *it) notes.push_back(std::string(f.name) + " " + shown(*it) + " is read as " + shown(*value));
    *it = std::move(*value);
  }
  return notes;
}

}  // namespace game
