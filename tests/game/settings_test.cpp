// Odd settings files, as other writers and old versions leave them: what can be read is read,
// what is not the game's to judge is kept, and whenever anything was repaired the file as it
// was is kept beside the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "engine/backends/headless/headless.h"
#include "engine/engine.h"
#include "shell/settings.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A record as a later run would find it, written member by member from raw JSON text so that
// a case can put anything in any field; an empty text leaves the field out.
std::string file(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> members = {
      {"soundOn", "false"},
      {"lastLevelOpened", "12"},
      {"levelData", game::firstRunSettings()["levelData"].dump()},
      {"latesthighlight", "\"shared once\""},
      {"ratedUsOnAppStore", "\"Never\""},
      {"ratedUsCount", "5"},
      {"ourOwnField", R"({"kept":[1,2]})"},
  };
  for (const auto& [name, raw] : changes) members[name] = raw;
  std::string text = "{";
  for (const auto& [name, raw] : members) {
    if (raw.empty()) continue;
    text += (text.size() > 1 ? ",\n\"" : "\"") + name + "\": " + raw;  // names as they are, bad bytes too
  }
  return text + "}";
}

struct Odd {
  const char* what;
  std::string text;
  json expect;     // what the running game reads and what the next save writes, field by field
  bool keptAside;  // the file as it was is kept as settings.json.damaged
};

std::vector<Odd> cases() {
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const std::string big = "\"" + std::string(2 << 20, 'x') + "\"";
  return {
      {"as the game writes it", file({}),
       {{"soundOn", false}, {"lastLevelOpened", 12}, {"ratedUsCount", 5}, {"ourOwnField", {{"kept", {1, 2}}}}}, false},
      // Progress written in other forms is the same progress.
      {"level as a text", file({{"lastLevelOpened", "\"20\""}}), {{"lastLevelOpened", 20}}, true},
      {"level as a text with a fraction", file({{"lastLevelOpened", "\" 20.5 \""}}), {{"lastLevelOpened", 20}}, true},
      {"level a fraction", file({{"lastLevelOpened", "20.5"}}), {{"lastLevelOpened", 20}}, true},
      {"level 50.0", file({{"lastLevelOpened", "50.0"}}), {{"lastLevelOpened", 50}}, false},
      {"level 1e16", file({{"lastLevelOpened", "1e16"}}), {{"lastLevelOpened", 10000000000000000}}, false},
      // Beyond the last level, however far, every level stays open.
      {"level 1e18", file({{"lastLevelOpened", "1e18"}}), {{"lastLevelOpened", 1000000000000000000}}, false},
      {"level beyond 64 bits", file({{"lastLevelOpened", "18446744073709551615"}}), {{"lastLevelOpened", kMost}}, true},
      {"level 1e308", file({{"lastLevelOpened", "1e308"}}), {{"lastLevelOpened", kMost}}, true},
      {"level of 30 digits", file({{"lastLevelOpened", "123456789012345678901234567890"}}),
       {{"lastLevelOpened", kMost}}, true},
      {"level beyond any double", file({{"lastLevelOpened", "1e400"}}), {{"lastLevelOpened", kMost}, {"soundOn", false}},
       true},
      {"level 1e400 as a text", file({{"lastLevelOpened", "\"1e400\""}}), {{"lastLevelOpened", kMost}}, true},
      // Only a level that holds no number, or one below 1, starts again from level 1.
      {"level zero", file({{"lastLevelOpened", "0"}}), {{"lastLevelOpened", 1}, {"soundOn", false}}, true},
      {"level below 1", file({{"lastLevelOpened", "0.5"}}), {{"lastLevelOpened", 1}}, true},
      {"level a word", file({{"lastLevelOpened", "\"twelve\""}}), {{"lastLevelOpened", 1}}, true},
      {"level a boolean", file({{"lastLevelOpened", "true"}}), {{"lastLevelOpened", 1}}, true},
      {"level missing", file({{"lastLevelOpened", ""}}), {{"lastLevelOpened", 1}, {"ratedUsCount", 5}}, true},
      // The rating count reads the same way; one that cannot be read starts again.
      {"count as a text", file({{"ratedUsCount", "\"7\""}}), {{"ratedUsCount", 7}}, true},
      {"count a fraction", file({{"ratedUsCount", "7.9"}}), {{"ratedUsCount", 7}}, true},
      {"count huge", file({{"ratedUsCount", "1e30"}}), {{"ratedUsCount", kMost}}, true},
      {"count negative", file({{"ratedUsCount", "-3"}}), {{"ratedUsCount", -3}}, false},
      {"count a word", file({{"ratedUsCount", "\"lots\""}}), {{"ratedUsCount", 0}, {"lastLevelOpened", 12}}, true},
      // A bad character in a text costs nothing else.
      {"half a surrogate pair", file({{"latesthighlight", R"("\ud83d")"}}),
       {{"latesthighlight", "\xEF\xBF\xBD"}, {"soundOn", false}, {"lastLevelOpened", 12}, {"ratedUsCount", 5},
        {"ratedUsOnAppStore", "Never"}, {"ourOwnField", {{"kept", {1, 2}}}}},
       true},
      {"bytes that are not UTF-8", file({{"latesthighlight", "\"a\xff\xfe b \xC3\xA9\""}, {"odd\xC0", "\"\xE2\x82\""}}),
       {{"latesthighlight", "a\xEF\xBF\xBD\xEF\xBF\xBD b \xC3\xA9"}, {"odd\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"lastLevelOpened", 12}, {"ratedUsOnAppStore", "Never"}, {"ourOwnField", {{"kept", {1, 2}}}}},
       true},
      // No screen reads the level data: whatever the file holds is written back as it was.
      {"level data a record", file({{"levelData", "{}"}}), {{"levelData", json::object()}}, false},
      {"level data too short", file({{"levelData", R"([{"open":true,"type":"free"}])"}}),
       {{"levelData", {{{"open", true}, {"type", "free"}}}}}, false},
      {"level data with odd records", file({{"levelData", "[1, null, \"x\"]"}}), {{"levelData", {1, nullptr, "x"}}},
       false},
      {"level data missing", file({{"levelData", ""}}), {{"levelData", game::firstRunSettings()["levelData"]}}, true},
      // Too large or too deep to read whole: every field that fits is still read.
      {"larger than the limit", file({{"a big field", big}, {"lastLevelOpened", "30"}, {"zz", "[1]"}}),
       {{"lastLevelOpened", 30}, {"soundOn", false}, {"ratedUsCount", 5}, {"zz", {1}},
        {"ourOwnField", {{"kept", {1, 2}}}}},
       true},
      {"nested deeper than the limit", file({{"a deep field", deep}, {"lastLevelOpened", "30"}}),
       {{"lastLevelOpened", 30}, {"soundOn", false}, {"ratedUsOnAppStore", "Never"}, {"ourOwnField", {{"kept", {1, 2}}}}},
       true},
  };
}

}  // namespace

TEST(OddSettings, WhatCanBeReadIsReadAndTheOriginalIsKept) {
  const fs::path dir = fs::temp_directory_path() / ("odd-settings-" + std::to_string(::getpid()));
  int n = 0;
  for (const Odd& c : cases()) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / std::to_string(n++);
    fs::create_directories(data);
    std::ofstream(data / "settings.json", std::ios::binary) << c.text;
    engine::HeadlessBackend backend;
    engine::EngineConfig config;
    config.dataDir = data.string();
    engine::Engine engine(config, backend);
    testing::internal::CaptureStderr();
    game::loadSettings(engine);
    const std::string err = testing::internal::GetCapturedStderr();

    // What the running game reads.
    const game::GameSettings& s = game::gamesettings();
    const json reads = {{"soundOn", s.soundOn()},
                        {"lastLevelOpened", s.lastLevelOpened()},
                        {"ratedUsOnAppStore", s.ratedUsOnAppStore()},
                        {"ratedUsCount", s.ratedUsCount()}};
    // What the next save writes.
    s.save(engine);
    const json written = json::parse(readFile(data / "settings.json"));
    for (const auto& [field, value] : c.expect.items()) {
      if (reads.contains(field)) {
        EXPECT_EQ(reads[field], value) << field;
      }
      EXPECT_EQ(written.value(field, json()), value) << field;
    }
    json again = written;
    EXPECT_EQ(game::repairSettings(again), std::vector<std::string>{}) << "what is written back reads as it is";

    if (c.keptAside) {
      EXPECT_EQ(readFile(data / "settings.json.damaged"), c.text) << "kept as it was";
      EXPECT_NE(err.find("kept as settings.json.damaged"), std::string::npos) << err;
    } else {
      EXPECT_FALSE(fs::exists(data / "settings.json.damaged"));
      EXPECT_EQ(err, "");
    }
  }
  fs::remove_all(dir);
}
