// The script driver: commands in, one per line (see the automation notes in the README), fed
// through the same input path as a real finger; a log of what the game did comes out.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>

#include "engine/engine.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { Tap, Press, Move, Release, Drag, Back, Answer, Dismiss, Wait, State, Shot, Quit };
  Kind kind = Kind::Quit;
  Point a, b;           // points of touch commands
  int button = 0;       // answer
  double ms = 0;        // wait
  std::string file;     // shot
};

// A line is a command, nothing (blank or a comment), or a bad line with the reason.
struct ScriptError {
  std::string message;
};
using ParsedLine = std::variant<std::monostate, ScriptCommand, ScriptError>;
ParsedLine parseScriptLine(const std::string& line);

// How the commands reach the game: a headless engine on a virtual clock, or a real window that
// runs at real speed.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual Engine& engine() = 0;
  // Lets `ms` milliseconds pass.
  virtual void wait(double ms) = 0;
  // Renders the current frame into a PNG file.
  virtual bool shot(const std::string& file) = 0;
  // Tells whether the run should stop early (the window was closed).
  virtual bool stopped() { return false; }
};

class ScriptRunner {
 public:
  // Timing of the touch commands.
  static constexpr double kTapHoldMs = 50;
  static constexpr double kTapAfterMs = 50;
  static constexpr double kDragStepMs = 16;
  static constexpr double kDragStepUnits = 5;

  explicit ScriptRunner(ScriptHost& host) : host_(host) {}

  // Runs every line of `in`; returns the exit status: 0 at the end or at quit, 2 at a bad line
  // (after an `error` entry in the log), 1 for any other failure.
  int run(std::istream& in);
  // Runs one line; returns an exit status when the run must stop, else nothing.
  std::optional<int> runLine(const std::string& line, int number);

 private:
  std::optional<std::string> execute(const ScriptCommand& c);  // the reason a line is bad
  bool onScreen(Point content) const;
  void touch(TouchPhase phase, Point content, bool mayTap = true);
  static int dragSteps(Point from, Point to);  // moves of at most kDragStepUnits each

  ScriptHost& host_;
  int lineNumber_ = 0;  // the line being run, for messages
  bool fingerDown_ = false;
  bool failed_ = false;
};

}  // namespace engine
