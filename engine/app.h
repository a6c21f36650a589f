// The program's entry: command-line options, then either a headless run on a virtual clock or
// the real window, with the game started inside.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/engine.h"

namespace engine {

struct Options {
  bool headless = false;
  std::optional<std::string> script;  // "-" is standard input
  std::optional<std::string> dataDir;
  std::optional<std::string> assetsDir;
  std::optional<Platform> platform;
  int screenWidth = 640;
  int screenHeight = 960;
  bool screenGiven = false;
  std::uint64_t seed = 1;
  bool fullscreen = false;
  bool debugHotspots = false;
  bool drawFrames = false;  // headless: draw every frame offscreen, as a device would
  std::optional<long> monkeyEvents;  // a random-input run of this many events
  bool help = false;
  bool version = false;
};

// Options, or the reason they are bad.
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv);
std::string usageText();
std::string versionText();  // "roomescape 1.2.3" and a newline

// The folders used when the options do not say.
std::string defaultAssetsDir();
std::string defaultDataDir();

// Why the game cannot read its pictures and sounds under `root` (no assets/ folder there, or one
// that cannot be read), or nothing when it can.
std::optional<std::string> assetsFolderProblem(const std::string& root);

using GameStart = std::function<void(Engine&)>;

// Runs the whole program; returns its exit status.
int runApp(int argc, const char* const* argv, const GameStart& start);

}  // namespace engine
