// Runs every script under tests/scenarios through the game binary (headless) and checks the log
// against the expectations written in the script's own comments:
//
//   #> {"event":"scene","name":"level2"}   the next log entry, after the last one matched, that
//                                          holds these fields; a "state" entry must be the very
//                                          next state entry
//   #no {"event":"sound"}                  no entry holds these fields between the last match and
//                                          the next one (or the end of the log)
//   #drawn {"file":"a.jpg"}                the state entry of the last `state` command above this
//                                          line draws such an object
//   #notdrawn {"file":"a.jpg"}             the same, drawing no such object
//   #given-settings {...}                  settings.json written before the run
//   #given-file NAME TEXT                  a file written into the data folder before the run
//   #settings {"lastLevelOpened":2}        settings.json holds these fields after the run
//   #args --platform android               more options for the run
//   #exit 2                                the expected exit status (0 when not given)
//   #file NAME                             the data folder holds a file NAME after the run
//
// Objects match when every field given is equal; a list of objects matches when each object
// given matches some object of the list; other lists must be equal.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool matches(const json& want, const json& got) {
  if (want.is_object()) {
    if (!got.is_object()) return false;
    for (auto it = want.begin(); it != want.end(); ++it) {
      if (!got.contains(it.key()) || !matches(it.value(), got[it.key()])) return false;
    }
    return true;
  }
  if (want.is_array() && !want.empty() && want[0].is_object()) {
    if (!got.is_array()) return false;
    for (const json& w : want) {
      bool found = false;
      for (const json& g : got) found = found || matches(w, g);
      if (!found) return false;
    }
    return true;
  }
  if (want.is_number() && got.is_number()) return std::abs(want.get<double>() - got.get<double>()) < 1e-6;
  return want == got;
}

struct Expectation {
  enum Kind { Next, None, Drawn, NotDrawn } kind;
  json fields;
  int line;
  int stateCommand = 0;  // how many `state` commands come before it in the script
};

struct Script {
  std::vector<Expectation> expectations;
  std::optional<json> givenSettings;
  std::vector<std::pair<std::string, std::string>> givenFiles;
  std::optional<json> settings;
  std::vector<std::string> args;
  std::vector<std::string> files;
  int exit = 0;
};

Script readScript(const fs::path& path) {
  Script s;
  std::ifstream in(path);
  std::string line;
  int number = 0;
  auto rest = [&](std::size_t n) { return line.substr(n); };
  int states = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("state", 0) == 0) ++states;
    if (line.rfind("#>", 0) == 0) s.expectations.push_back({Expectation::Next, json::parse(rest(2)), number});
    else if (line.rfind("#no ", 0) == 0) s.expectations.push_back({Expectation::None, json::parse(rest(4)), number});
    else if (line.rfind("#drawn ", 0) == 0) s.expectations.push_back({Expectation::Drawn, json::parse(rest(7)), number, states});
    else if (line.rfind("#notdrawn ", 0) == 0) s.expectations.push_back({Expectation::NotDrawn, json::parse(rest(10)), number, states});
    else if (line.rfind("#given-settings ", 0) == 0) s.givenSettings = json::parse(rest(16));
    else if (line.rfind("#given-file ", 0) == 0) {
      std::string r = rest(12);
      const auto space = r.find(' ');
      s.givenFiles.emplace_back(r.substr(0, space), space == std::string::npos ? "" : r.substr(space + 1));
    } else if (line.rfind("#settings ", 0) == 0) s.settings = json::parse(rest(10));
    else if (line.rfind("#args ", 0) == 0) {
      std::istringstream words(rest(6));
      std::string w;
      while (words >> w) s.args.push_back(w);
    } else if (line.rfind("#exit ", 0) == 0) s.exit = std::stoi(rest(6));
    else if (line.rfind("#file ", 0) == 0) s.files.push_back(rest(6));
  }
  return s;
}

// Runs the game; returns its exit status and what it printed on standard output.
std::pair<int, std::string> runGame(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {-1, ""};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[65536];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  if (rc != 0) return {-1, text};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

std::vector<std::string> scriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(SCENARIO_DIR)) {
    if (entry.path().extension() == ".script") {
      names.push_back(fs::relative(entry.path(), SCENARIO_DIR).replace_extension().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, LogMeetsExpectations) {
  const fs::path path = fs::path(SCENARIO_DIR) / (GetParam() + ".script");
  const Script script = readScript(path);
  std::string safe = GetParam();
  std::replace(safe.begin(), safe.end(), '/', '_');
  const fs::path data = fs::temp_directory_path() / ("scenario-" + std::to_string(getpid()) + "-" + safe);
  fs::remove_all(data);
  fs::create_directories(data);
  if (script.givenSettings) std::ofstream(data / "settings.json") << script.givenSettings->dump();
  for (const auto& [name, text] : script.givenFiles) std::ofstream(data / name) << text;

  std::vector<std::string> args = {GAME_BINARY, "--headless", "--script", path.string(),
                                   "--data-dir", data.string(), "--assets", ASSETS_ROOT};
  args.insert(args.end(), script.args.begin(), script.args.end());
  const auto [status, output] = runGame(args);
  EXPECT_EQ(status, script.exit) << output;

  std::vector<json> log;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    json entry = json::parse(line, nullptr, false);
    ASSERT_FALSE(entry.is_discarded()) << "not a JSON line: " << line;
    ASSERT_TRUE(entry.contains("t") && entry.contains("event")) << line;
    log.push_back(entry);
  }

  std::size_t pos = 0;  // the log entries from here on are still to be matched
  std::vector<const Expectation*> pendingNone;
  auto checkNone = [&](std::size_t from, std::size_t to) {
    for (const Expectation* none : pendingNone) {
      for (std::size_t i = from; i < to && i < log.size(); ++i) {
        EXPECT_FALSE(matches(none->fields, log[i]))
            << path.filename() << " line " << none->line << ": unexpected " << log[i].dump();
      }
    }
    pendingNone.clear();
  };
  std::vector<std::size_t> stateEntries;  // where each state command's entry is in the log
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i]["event"] == "state") stateEntries.push_back(i);
  }
  for (const Expectation& e : script.expectations) {
    if (e.kind == Expectation::None) {
      pendingNone.push_back(&e);
      continue;
    }
    if (e.kind == Expectation::Drawn || e.kind == Expectation::NotDrawn) {
      ASSERT_GT(e.stateCommand, 0) << path.filename() << " line " << e.line << ": no state command above";
      ASSERT_LE(static_cast<std::size_t>(e.stateCommand), stateEntries.size())
          << path.filename() << " line " << e.line << ": the run stopped before that state\nlog:\n" << output;
      const std::size_t i = stateEntries[e.stateCommand - 1];
      bool drawn = false;
      for (const json& o : log[i]["objects"]) drawn = drawn || matches(e.fields, o);
      EXPECT_EQ(drawn, e.kind == Expectation::Drawn)
          << path.filename() << " line " << e.line << ": " << e.fields.dump() << " in the state at t "
          << log[i]["t"];
      if (i >= pos) {  // the state entry is where the script now stands
        checkNone(pos, i);
        pos = i + 1;
      }
      continue;
    }
    const bool state = e.fields.value("event", "") == "state";
    std::size_t i = pos;
    while (i < log.size() && !(state ? log[i]["event"] == "state" : matches(e.fields, log[i]))) ++i;
    ASSERT_LT(i, log.size()) << path.filename() << " line " << e.line << ": nothing matches "
                             << e.fields.dump() << "\nlog:\n" << output;
    EXPECT_TRUE(matches(e.fields, log[i])) << path.filename() << " line " << e.line << ": "
                                           << log[i].dump();
    checkNone(pos, i);
    pos = i + 1;
  }
  checkNone(pos, log.size());

  for (const std::string& name : script.files) {
    EXPECT_TRUE(fs::exists(data / name)) << name << " is not in the data folder";
  }
  if (script.settings) {
    std::ifstream in(data / "settings.json");
    json saved = json::parse(in, nullptr, false);
    EXPECT_TRUE(matches(*script.settings, saved)) << "settings.json: " << saved.dump();
  }
  if (!HasFailure()) fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
