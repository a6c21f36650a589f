// Saving and loading tables: types survive, saves are whole or not at all, damage is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/json_store.h"

using engine::JsonStore;
namespace fs = std::filesystem;

namespace {

// Gives a test an empty directory of its own and deletes it at the end. It has to be created
// inside a running test, because its name is taken from current_test_info(), which is null outside
// one.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps test programs running side by side apart. Two of these alive at once in
    // the same test would share one path, and the second would empty the first.
    path = fs::temp_directory_path() /
           ("store-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a store reads it.
    std::ofstream(path / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(path / name, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look alike here.
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

}  // namespace

TEST(JsonStore, RoundTripKeepsTypesAndNesting) {
  TempDir dir;
  JsonStore store(dir.path);
  EXPECT_EQ(store.load("settings.json").status, JsonStore::Status::Absent);
  nlohmann::json record = {{"soundOn", false}, {"lastLevelOpened", 12}, {"text", "Find the way out"}};
  record["levelData"] = nlohmann::json::array();
  // Entries 0 to 24 are "free" and 25 to 99 "onreview", so entry 30, checked at the end, belongs
  // to the second kind.
  for (int i = 0; i < 100; ++i) record["levelData"].push_back({{"open", true}, {"type", i < 25 ? "free" : "onreview"}});
  ASSERT_TRUE(store.save("settings.json", record));
  const auto loaded = store.load("settings.json");
  ASSERT_EQ(loaded.status, JsonStore::Status::Ok);
  EXPECT_EQ(loaded.value, record);
  EXPECT_TRUE(loaded.value["soundOn"].is_boolean());
  // The equality above would not notice 12 coming back as 12.0, since the JSON library compares
  // numbers by value, so the type is checked separately.
  EXPECT_TRUE(loaded.value["lastLevelOpened"].is_number_integer());
  EXPECT_EQ(loaded.value["levelData"].size(), 100u);
  EXPECT_EQ(loaded.value["levelData"][30]["type"], "onreview");
}

TEST(JsonStore, SaveStoppedBeforeTheRenameLeavesTheOldFileWhole) {
  TempDir dir;
  JsonStore store(dir.path);
  ASSERT_TRUE(store.save("settings.json", {{"lastLevelOpened", 3}}));
  const std::string before = dir.read("settings.json");
  store.stopBeforeRenameForTest = true;
  EXPECT_FALSE(store.save("settings.json", {{"lastLevelOpened", 4}}));
  // Comparing the raw bytes also catches a rewrite that would still load as valid JSON.
  EXPECT_EQ(dir.read("settings.json"), before);
  EXPECT_EQ(store.load("settings.json").value["lastLevelOpened"], 3);
}

TEST(JsonStore, DamagedFilesAreReportedNotAbsent) {
  // The last two are well-formed JSON: 200 nested lists, and a string of kMaxFileBytes + 12 bytes
  // with its quotes. Only the limits on depth and size can make them Damaged.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut short", "{\"soundOn\": tr"},
      {"not JSON", "hello"},
      {"too deep", std::string(200, '[') + std::string(200, ']')},
      {"too large", "\"" + std::string(JsonStore::kMaxFileBytes + 10, 'a') + "\""},
  };
  for (const auto& [what, text] : cases) {
    // The previous round's directory is already gone here, so the same path can be used again for
    // each case.
    TempDir dir;
    dir.write("settings.json", text);
    const auto loaded = JsonStore(dir.path).load("settings.json");
    EXPECT_EQ(loaded.status, JsonStore::Status::Damaged) << what;
    EXPECT_FALSE(loaded.problem.empty()) << what;
  }
}

TEST(JsonStore, SetAsideNeverOverwritesAnEarlierDamagedFile) {
  TempDir dir;
  JsonStore store(dir.path);
  dir.write("settings.json", "first");
  auto first = store.setAside("settings.json");
  dir.write("settings.json", "second");
  auto second = store.setAside("settings.json");
  // Stops the test before an empty result would be dereferenced below.
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_FALSE(fs::exists(dir.path / "settings.json"));
  EXPECT_EQ(dir.read(first->filename().string()), "first");
  EXPECT_EQ(dir.read(second->filename().string()), "second");
}

TEST(JsonStore, KeptCopyStaysAsItWasWhenTheFileIsSavedOver) {
  TempDir dir;
  JsonStore store(dir.path);
  // Takes the first name a kept copy would get, so the copy has to move on to the "-2" suffix.
  dir.write("settings.json.damaged", "earlier");
  dir.write("settings.json", R"({"lastLevelOpened":"12"})");
  const auto kept = store.keepCopy("settings.json");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->filename(), "settings.json.damaged-2");
  ASSERT_TRUE(store.save("settings.json", nlohmann::json{{"lastLevelOpened", 1}}));
  EXPECT_EQ(dir.read("settings.json.damaged-2"), R"({"lastLevelOpened":"12"})");
  EXPECT_EQ(dir.read("settings.json.damaged"), "earlier");
  EXPECT_EQ(store.load("settings.json").value["lastLevelOpened"], 1);
}

TEST(JsonStore, TextsThatAreNotUtf8AreSavedNotRefused) {
  TempDir dir;
  JsonStore store(dir.path);
  // The bytes FF and FE never occur in UTF-8, and the JSON library by default throws when writing
  // such text. Only the success of saving and loading is checked, not what the bytes became.
  EXPECT_TRUE(store.save("settings.json", {{"latesthighlight", std::string("bad \xff\xfe bytes")}}));
  EXPECT_EQ(store.load("settings.json").status, JsonStore::Status::Ok);
}

// A browser keeps its storage in memory until told: every completed change says so, and a save
// that did not complete says nothing.
TEST(JsonStore, EveryCompletedChangeIsAnnounced) {
  TempDir dir;
  JsonStore store(dir.path);
  int changes = 0;
  store.onChanged = [&changes] { ++changes; };
  ASSERT_TRUE(store.save("settings.json", {{"a", 1}}));
  EXPECT_EQ(changes, 1);
  // Has to come before setAside, which moves the file away and would leave nothing to copy.
  ASSERT_TRUE(store.keepCopy("settings.json"));
  EXPECT_EQ(changes, 2);
  ASSERT_TRUE(store.setAside("settings.json"));
  EXPECT_EQ(changes, 3);
  store.stopBeforeRenameForTest = true;
  EXPECT_FALSE(store.save("settings.json", {{"a", 2}}));
  EXPECT_EQ(changes, 3);
}
