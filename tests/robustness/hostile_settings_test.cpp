// Damaged and hostile settings files: for each, the game starts, reaches the menu and the level
// select, level 1 is playable to its door, nothing crashes or hangs, the file as it was is kept
// aside byte for byte, and the next save writes a sound record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/process.h"
#include "settings_check.h"

namespace fs = std::filesystem;

namespace {

struct Hostile {
  const char* what;
  std::string text;
  bool keptAside;  // the file cannot be read as a record at all: moved aside, the defaults used
                   // (else what can be read is, and the file is copied aside first)
};

std::string record(const std::string& fields) {
  return "{\"soundOn\":true,\"lastLevelOpened\":3,\"ratedUsOnAppStore\":\"No\",\"ratedUsCount\":0" +
         (fields.empty() ? "" : "," + fields) + "}";
}

std::vector<Hostile> cases() {
  std::vector<Hostile> c = {
      {"empty", "", true},
      {"cut short", R"({"soundOn": true, "lastLev)", true},
      {"not JSON", "this is not a settings file", true},
      {"a list", "[1, 2, 3]", true},
      {"a number", "42", true},
      {"null", "null", true},
      {"bytes that are not UTF-8", std::string("{\"latesthighlight\":\"\xff\xfe\xfa\"}"), false},
      {"nested very deep", std::string(20000, '[') + std::string(20000, ']'), true},
      {"tens of megabytes", "{\"x\":\"" + std::string(20 << 20, 'a') + "\"}", false},
      {"tens of megabytes of a list", "[\"" + std::string(20 << 20, 'a') + "\"]", true},
      {"sound as a text", record("\"soundOn\":\"yes\""), false},
      {"level as a text", record("\"lastLevelOpened\":\"12\""), false},
      {"level zero", record("\"lastLevelOpened\":0"), false},
      {"level negative", record("\"lastLevelOpened\":-5"), false},
      {"level a fraction", record("\"lastLevelOpened\":12.5"), false},
      {"level 10^18", record("\"lastLevelOpened\":1000000000000000000"), false},
      {"level far beyond any integer", record("\"lastLevelOpened\":1e400"), false},
      {"count negative", record("\"ratedUsCount\":-3"), false},
      {"rating state a number", record("\"ratedUsOnAppStore\":7"), false},
      {"level data a record", record("\"levelData\":{}"), false},
      {"level data too short", record("\"levelData\":[{\"open\":true,\"type\":\"free\"}]"), false},
      {"highlight a number", record("\"latesthighlight\":5"), false},
      {"a very long text", record("\"latesthighlight\":\"" + std::string(200000, 'x') + "\""), false},
      {"every field missing", "{}", false},
  };
  return c;
}

}  // namespace

TEST(HostileSettings, GameStartsAndLevelOneIsPlayable) {
  const fs::path dir = fs::temp_directory_path() / ("hostile-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "level1.script";
  std::ofstream(script) << "tap 160 260\n"   // the play icon
                           "tap 55 135\n"    // level 1
                           "tap 270 130\n"   // the keypad box
                           "wait 400\n"
                           "tap 190 187\n"   // 3
                           "tap 212 355\n"   // Enter
                           "tap 160 150\n";  // the open door
  int tried = 0;
  for (const Hostile& h : cases()) {
    SCOPED_TRACE(h.what);
    const fs::path data = dir / ("data" + std::to_string(tried++));
    fs::create_directories(data);
    std::ofstream(data / "settings.json", std::ios::binary) << h.text;
    const auto [status, log] = testsupport::run({GAME_BINARY, "--headless", "--script", script.string(),
                                                 "--data-dir", data.string(), "--assets", ASSETS_ROOT}, true);
    EXPECT_EQ(status, 0);
    EXPECT_NE(log.find(R"("event":"scene","name":"levels")"), std::string::npos);
    EXPECT_NE(log.find(R"("event":"scene","name":"level2")"), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(testsupport::settingsProblem(data / "settings.json"), "");
    // Moved aside or, where only some fields were repaired, copied: the original is kept whole.
    std::ifstream kept(data / "settings.json.damaged", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_TRUE(text == h.text) << "the damaged file is kept as it was";
    if (h.keptAside) {  // played on from the first-run record: level 1 done opens level 2
      std::ifstream saved(data / "settings.json");
      EXPECT_EQ(nlohmann::json::parse(saved, nullptr, false).value("lastLevelOpened", 0), 2);
    }
  }
  std::printf("%d hostile files tried\n", tried);
  fs::remove_all(dir);
}
