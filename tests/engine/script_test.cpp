// The script driver: its commands, its log and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/app.h"
#include "engine/script.h"
#include "fixture.h"

using namespace engine;
using enginetest::Fixture;
using enginetest::LambdaScene;

// Only the form of a line is judged here. A point off the screen or an answer with no alert open
// parses well and is refused when it runs, as BadLinesStopTheRunWithAnErrorEntry shows.
TEST(ScriptParse, GoodAndBadLines) {
  struct Case {
    const char* line;
    bool bad;
  };
  // Blank lines and comments are no error, and a path may hold spaces. Numbers must be finite
  // decimals: 1e999 overflows and 1e-999 would sink to zero, so both are refused rather than
  // rounded, and a comma does not pass as a decimal point.
  const Case cases[] = {
      {"", false},           {"   # a comment", false},  {"\v \v\f", false},
      {"\vtap 1 2\f", false}, {"tap 10 20", false},  {"tap 10.5 -20", false},
      {"drag 1 2 3 4", false}, {"back", false},         {"answer 2", false},   {"wait 0", false},
      {"shot out dir/a.png", false}, {"quit", false},   {"state", false},
      {"tap 10", true},      {"tap a b", true},         {"tap 1 2 3", true},   {"answer 0", true},
      {"answer 1.5", true},  {"wait -1", true},         {"wait nan", true},    {"shot", true},
      {"Tap 1 2", true},     {"back now", true},        {"jump", true},        {"tap 1e999 2", true},
      {"tap 1e-999 2", true}, {"tap 0x10 2", true},     {"tap inf 2", true},   {"tap 1,5 2", true},
  };
  for (const Case& c : cases) {
    const ParsedLine p = parseScriptLine(c.line);
    EXPECT_EQ(std::holds_alternative<ScriptError>(p), c.bad) << c.line;
  }
}

// Numbers read the same on every platform and in every locale: the exact double of the text.
TEST(ScriptParse, NumbersAreReadExactly) {
  // 1e-320 is below the smallest normal double but still not zero, so it is accepted where 1e-999
  // is not.
  const std::pair<const char*, double> cases[] = {
      {"240.5", 240.5}, {"+3", 3},        {".5", 0.5},     {"5.", 5},        {"-0.25", -0.25},
      {"1e2", 100},     {"2.5E-1", 0.25}, {"0.1", 0.1},    {"00012", 12},    {"1e-320", 1e-320},
  };
  for (const auto& [text, value] : cases) {
    // The second number is the text of the double that 0.1 + 0.2 gives, one step above 0.3, so a
    // reader that is off in the last place fails.
    const ParsedLine p = parseScriptLine(std::string("tap ") + text + " 0.30000000000000004");
    ASSERT_TRUE(std::holds_alternative<ScriptCommand>(p)) << text;
    EXPECT_EQ(std::get<ScriptCommand>(p).a.x, value) << text;
    EXPECT_EQ(std::get<ScriptCommand>(p).a.y, 0.1 + 0.2) << text;
  }
}

namespace {

// A fixture with a headless host and a record of its log entries. The host is built from f.engine,
// so f has to be declared before it.
struct Session {
  Fixture f;
  HeadlessHost host{f.engine};
  std::vector<LogFields> log;
  int status = -1;

  Session() {
    // The listener keeps this, so a session must stay where it was built.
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
    // The comma records the phase and then returns false, after which the gesture still goes on to
    // onTap.
    button->onTouch = [&](const TouchEvent& e) { return got.push_back(toString(e.phase)), false; };
    button->onTap = [&](const TapEvent&) {
      got.push_back("tap");
      r.f.engine.showAlert("Main Menu", "Leave?", {"No, Thanks", "Yes"}, [&](std::optional<int> b) {
        // Buttons count from 1, so 0 stands for an alert closed without a choice.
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
  // The drag ends without a tap; its two 16 ms steps give the two moves.
  EXPECT_EQ(got, (std::vector<std::string>{"began", "ended", "tap", "answer 2", "began", "moved",
                                           "moved", "ended"}));
  EXPECT_EQ(r.events(), (std::vector<std::string>{"alert", "state", "answer", "state"}));
  const LogFields& alert = r.log[0];
  // The tap takes 100 ms in all, and its handler raises the alert halfway, when the finger lifts.
  EXPECT_EQ(alert["t"], 50);
  EXPECT_EQ(alert["title"], "Main Menu");
  EXPECT_EQ(alert["buttons"], LogFields({"No, Thanks", "Yes"}));
  const LogFields& state = r.log[1];
  EXPECT_EQ(state["scene"], "fixture");
  EXPECT_EQ(state["alerts"], LogFields({"Main Menu"}));
  ASSERT_EQ(state["objects"].size(), 1u);
  EXPECT_EQ(state["objects"][0]["type"], "rect");
  EXPECT_EQ(state["objects"][0]["name"], "button");
  // Sizes are in content units: 40, not the 80 pixels the button takes at scale 2.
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
  // The move and the first release find no finger down. The first press gives began; the tap, the
  // drag and the second press come while that finger is still down; the last release gives ended.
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
  // The move, presses and releases take no time of their own.
  EXPECT_EQ(r.log[0]["t"], 100 + 32);
}

TEST(ScriptRun, QuitEndsTheRunAndShotWritesAPicture) {
  Session r;
  r.f.show("pic", [](LambdaScene& s) { s.insert(makeCircle(160, 240, 50)); });
  const auto file = std::filesystem::temp_directory_path() / ("shot-" + std::to_string(::getpid()) + ".png");
  // The line after quit would end the run with status 2 if it were read, so 0 shows that quit
  // stops before it.
  EXPECT_EQ(r.go("shot " + file.string() + "\nquit\nfly\n"), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  std::filesystem::remove(file);
}

TEST(ScriptRun, AShotThatCannotBeWrittenEndsTheRunWithStatusOne) {
  // /dev/full opens but refuses every write, while the missing folder already fails at opening, so
  // both ways to lose a picture are covered.
  for (const char* file : {"/dev/full", "/nonexistent-folder/a.png"}) {
    Session r;
    r.f.show("pic", [](LambdaScene& s) { s.insert(makeCircle(160, 240, 50)); });
    r.log.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.go(std::string("shot ") + file + "\nstate\n"), 1) << file;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("script line 1: the picture ") + file + " could not be written"),
              std::string::npos) << err;
    EXPECT_TRUE(r.log.empty()) << "the run stops at the shot";
  }
}

// A bad line megabytes long is quoted by its start only, once in the log and once on standard
// error.
TEST(ScriptRun, AnErrorQuotesOnlyTheStartOfALongLine) {
  const std::string numbers = "tap 1 " + std::string(300, '9');
  // The first line is one unknown word of 10 MiB. The second starts as a proper tap whose last
  // argument is the long part, so a complaint about a number must be cut short too.
  for (const std::string& line : {std::string(10 << 20, 'x'), numbers + std::string(10 << 20, 'y')}) {
    Session r;
    r.f.show("empty", [](LambdaScene&) {});
    r.log.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.go(line + "\n"), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.events(), (std::vector<std::string>{"error"}));
    const std::string message = r.log[0]["message"];
    EXPECT_LT(message.size(), 400u);
    EXPECT_LT(err.size(), 500u);
    EXPECT_NE(err.find(message), std::string::npos) << "standard error says what the log says";
    // The quote is the first 200 characters, then the full length: 10485760 bytes for the first
    // line, 306 more for the second.
    EXPECT_NE(message.find(line.substr(0, 200) + "... (" + std::to_string(line.size()) + " bytes in all)"),
              std::string::npos) << message;
  }
  // Cut between whole characters, never inside one.
  const std::string accents = "jump ";
  std::string line = accents;
  // Each accented letter takes two bytes in UTF-8. The cut falls after 200 characters, the 5 of
  // "jump " and 195 accents, which makes 395 bytes.
  for (int i = 0; i < 1000; ++i) line += "\xc3\xa9";
  Session r;
  r.f.show("empty", [](LambdaScene&) {});
  r.log.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(r.go(line + "\n"), 2);
  testing::internal::GetCapturedStderr();
  const std::string message = r.log.back()["message"];
  EXPECT_NE(message.find(line.substr(0, 5 + 2 * 195) + "..."), std::string::npos);
  // dump() throws on invalid UTF-8, so half a character at the cut would show here.
  EXPECT_NO_THROW(nlohmann::json(message).dump());
}

// A script that is a folder, or that cannot be read, is refused with status 2 and a message,
// never run as an empty script.
TEST(ScriptRun, AScriptThatCannotBeReadExitsWithStatusTwo) {
  // A folder that holds an (empty) assets/ folder, as the game asks.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("script-read-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "assets");
  const std::string folder = root.string();
  struct Case {
    std::string script;
    const char* says;
  };
  // The three fail at different points: a folder is turned down as such, a missing file cannot be
  // opened, and /proc/self/mem opens but its first read fails.
  for (const Case& c : {Case{folder, "is a folder"}, Case{"/nonexistent-folder/a.script", "cannot read the script"},
                        Case{"/proc/self/mem", "could not be read at line 1"}}) {
    const char* argv[] = {"roomescape", "--headless", "--script", c.script.c_str(), "--data-dir",
                          folder.c_str(), "--assets", folder.c_str()};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int status = runApp(8, argv, [](Engine&) {});
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << c.script;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  std::filesystem::remove_all(root);
}
