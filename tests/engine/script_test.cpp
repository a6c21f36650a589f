// The script driver: its commands, its log and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/script.h"
#include "fixture.h"

using namespace engine;
using enginetest::Fixture;
using enginetest::LambdaScene;

TEST(ScriptParse, GoodAndBadLines) {
  struct Case {
    const char* line;
    bool bad;
  };
  const Case cases[] = {
      {"", false},           {"   # a comment", false},  {"\v \v\f", false},
      {"\vtap 1 2\f", false}, {"tap 10 20", false},  {"tap 10.5 -20", false},
      {"drag 1 2 3 4", false}, {"back", false},         {"answer 2", false},   {"wait 0", false},
      {"shot out dir/a.png", false}, {"quit", false},   {"state", false},
      {"tap 10", true},      {"tap a b", true},         {"tap 1 2 3", true},   {"answer 0", true},
      {"answer 1.5", true},  {"wait -1", true},         {"wait nan", true},    {"shot", true},
      {"Tap 1 2", true},     {"back now", true},        {"jump", true},        {"tap 1e999 2", true},
      // Numbers are decimal: a plus sign and a bare point are fine, hexadecimal and words are not.
      {"tap +1 .5", false},  {"tap 1e1 2.", false},     {"tap 0x10 2", true},  {"tap 1e 2", true},
      {"tap inf 2", true},   {"wait infinity", true},   {"tap 1,5 2", true},
  };
  for (const Case& c : cases) {
    const ParsedLine p = parseScriptLine(c.line);
    EXPECT_EQ(std::holds_alternative<ScriptError>(p), c.bad) << c.line;
  }
}

namespace {

struct Session {
  Fixture f;
  HeadlessHost host{f.engine};
  std::vector<LogFields> log;
  int status = -1;

  Session() {
    f.engine.log().listen([this](const LogFields& e) { log.push_back(e); });
  }
  int go(const std::string& text) {
    std::istringstream in(text);
    ScriptRunner runner(host);
    return status = runner.run(in);
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (auto& e : log) out.push_back(e["event"]);
    return out;
  }
};

}  // namespace

TEST(ScriptRun, DrivesAFixtureSceneAndLogsWhatHappened) {
  Session r;
  std::vector<std::string> got;
  r.f.show("fixture", [&](LambdaScene& s) {
    auto button = makeRect(100, 100, 40, 40);
    button->fields.name = "button";
    button->onTouch = [&](const TouchEvent& e) { return got.push_back(toString(e.phase)), false; };
    button->onTap = [&](const TapEvent&) {
      got.push_back("tap");
      r.f.engine.showAlert("Main Menu", "Leave?", {"No, Thanks", "Yes"}, [&](std::optional<int> b) {
        got.push_back("answer " + std::to_string(b.value_or(0)));
      });
      return true;
    };
    s.insert(button);
  });
  ASSERT_EQ(r.events(), (std::vector<std::string>{"scene"}));
  r.log.clear();
  const int status = r.go(
      "# a tap, its alert and the answer\n"
      "tap 100 100\n"
      "state\n"
      "answer 2\n"
      "drag 100 100 110 100\n"
      "wait 1000\n"
      "state\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got, (std::vector<std::string>{"began", "ended", "tap", "answer 2", "began", "moved",
                                           "moved", "ended"}));
  EXPECT_EQ(r.events(), (std::vector<std::string>{"alert", "state", "answer", "state"}));
  const LogFields& alert = r.log[0];
  EXPECT_EQ(alert["t"], 50);
  EXPECT_EQ(alert["title"], "Main Menu");
  EXPECT_EQ(alert["buttons"], LogFields({"No, Thanks", "Yes"}));
  const LogFields& state = r.log[1];
  EXPECT_EQ(state["scene"], "fixture");
  EXPECT_EQ(state["alerts"], LogFields({"Main Menu"}));
  ASSERT_EQ(state["objects"].size(), 1u);
  EXPECT_EQ(state["objects"][0]["type"], "rect");
  EXPECT_EQ(state["objects"][0]["name"], "button");
  EXPECT_EQ(state["objects"][0]["w"], 40);
  EXPECT_EQ(r.log[2]["button"], 2);
  // tap (100 ms) + drag (two 16 ms steps) + wait 1000
  EXPECT_EQ(r.log[3]["t"], 100 + 32 + 1000);
}

TEST(ScriptRun, BadLinesStopTheRunWithAnErrorEntry) {
  struct Case {
    const char* script;
    int errorLine;
  };
  const Case cases[] = {
      {"wait 10\nfly 1 2\nwait 10\n", 2},
      {"answer 1\n", 1},                   // no alert was ever shown
      {"dismiss\n", 1},
      {"tap 400 100\n", 1},                // off a 640x960 screen: beyond x 320
      {"tap 100 -20\n", 1},                // no band above the content on a 2:3 screen
  };
  for (const Case& c : cases) {
    Session r;
    r.f.show("empty", [](LambdaScene&) {});
    EXPECT_EQ(r.go(c.script), 2) << c.script;
    ASSERT_FALSE(r.log.empty()) << c.script;
    EXPECT_EQ(r.log.back()["event"], "error") << c.script;
    EXPECT_EQ(r.log.back()["line"], c.errorLine) << c.script;
  }
}

// The game follows one finger, as on the phone: a touch command that the finger cannot make (a
// second finger, a move or lift with none down) reaches nothing, but its time passes and the
// run goes on.
TEST(ScriptRun, TouchesTheOneFingerCannotMakeReachNothing) {
  Session r;
  std::vector<std::string> got;
  r.f.show("fixture", [&](LambdaScene& s) {
    auto button = makeRect(100, 100, 40, 40);
    button->onTouch = [&](const TouchEvent& e) { return got.push_back(toString(e.phase)), true; };
    s.insert(button);
  });
  r.log.clear();
  EXPECT_EQ(r.go("move 100 100\n"
                 "release 100 100\n"
                 "press 100 100\n"
                 "tap 100 100\n"          // a second finger: 100 ms pass
                 "drag 100 100 110 100\n" // two 16 ms steps pass
                 "press 100 100\n"
                 "release 100 100\n"
                 "state\n"),
            0);
  EXPECT_EQ(got, (std::vector<std::string>{"began", "ended"}));
  ASSERT_EQ(r.events(), (std::vector<std::string>{"state"}));
  EXPECT_EQ(r.log[0]["t"], 100 + 32);
}

TEST(ScriptRun, QuitEndsTheRunAndShotWritesAPicture) {
  Session r;
  r.f.show("pic", [](LambdaScene& s) { s.insert(makeCircle(160, 240, 50)); });
  const auto file = std::filesystem::temp_directory_path() / ("shot-" + std::to_string(::getpid()) + ".png");
  EXPECT_EQ(r.go("shot " + file.string() + "\nquit\nfly\n"), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  std::filesystem::remove(file);
}
