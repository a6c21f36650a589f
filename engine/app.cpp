/*
 * Turns the command line into one run of the game. The arguments are parsed into options first,
 * then missing folders are filled in from SDL, the assets and data folders are checked, and the
 * script is opened, all before an engine exists. Control then passes to the browser loop, the
 * window, or a headless engine driven by a script or random input. Bad options or an unusable
 * script end with status 2 and an unusable assets folder with 1; otherwise the chosen run decides
 * the status.
 */
#include "engine/app.h"

#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/backends/headless/headless.h"
#include "engine/backends/sdl/window.h"
#if defined(__EMSCRIPTEN__)
#include "engine/backends/web/browser.h"
#endif
#include "engine/monkey.h"
#include "engine/script.h"

namespace engine {

namespace fs = std::filesystem;

std::string usageText() {
  return "usage: roomescape [options]\n"
         "\n"
         "  --headless           no window and no audio device; time is virtual and moves only\n"
         "                       as the script says\n"
         "  --script FILE        read commands from FILE (- for standard input), one per line\n"
         "  --data-dir DIR       where settings.json is kept (created if missing)\n"
         "  --assets DIR         the folder that holds assets/\n"
         "  --platform NAME      desktop, android or ios: what the game believes it runs on\n"
         "  --screen WxH         the screen in device pixels (default 640x960)\n"
         "  --seed N             seed of the random numbers (random-input runs)\n"
         "  --fullscreen         fill the display (window only)\n"
         "  --debug-hotspots     draw the live hotspot rectangles over every frame\n"
         "  --draw-frames        headless: draw every frame offscreen, as a device would\n"
         "  --monkey N           send N random touches, keys and alert answers (headless)\n"
         "  --version            print the version\n"
         "  --help               print this text\n";
}

std::string versionText() { return std::string("roomescape ") + ROOMESCAPE_VERSION + "\n"; }

namespace {

// Succeeds only if the number takes up the whole text. std::from_chars stops at the first
// character it cannot use, so "12x" leaves its end pointer before the "x" and is refused, as are
// an empty text, a leading space or plus sign, and a number too large for T. For an unsigned T a
// minus sign is refused too.
template <typename T>
bool parseWhole(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Stops at the first bad argument and returns the reason as the string alternative. Rules that
// involve two options wait until after the loop, so the order in which options are given does not
// matter to them. A repeated option overwrites its earlier value.
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument as the option's value and moves `i` past it, so the loop does
    // not read it again as an option. False means the command line ended first.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--debug-hotspots") {
      o.debugHotspots = true;
    } else if (arg == "--draw-frames") {
      o.drawFrames = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--script") {
      if (!value(v) || v.empty()) return "--script needs a file name";
      o.script = v;
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (arg == "--assets") {
      if (!value(v) || v.empty()) return "--assets needs a folder";
      o.assetsDir = v;
    } else if (arg == "--platform") {
      if (!value(v)) return "--platform needs a name";
      o.platform = parsePlatform(v);
      if (!o.platform) return "--platform must be desktop, android or ios, not \"" + v + "\"";
    } else if (arg == "--screen") {
      if (!value(v)) return "--screen needs a size such as 640x960";
      const auto x = v.find('x');
      int w = 0, h = 0;
      // The tests run left to right, so the sizes are compared only once both have parsed.
      // "640x960" splits at index 3 into 640 and 960; "640x960x2" fails because the second half,
      // "960x2", is not wholly a number.
      if (x == std::string::npos || !parseWhole(v.substr(0, x), w) || !parseWhole(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 16384 || h > 16384) {
        return "--screen must be WxH in pixels, each from 16 to 16384, not \"" + v + "\"";
      }
      o.screenWidth = w;
      o.screenHeight = h;
      o.screenGiven = true;
    } else if (arg == "--seed") {
      if (!value(v) || !parseWhole(v, o.seed)) return "--seed needs a whole number";
    } else if (arg == "--monkey") {
      long n = 0;
      if (!value(v) || !parseWhole(v, n) || n < 0) return "--monkey needs a number of events";
      o.monkeyEvents = n;
    } else {
      return "unknown option \"" + arg + "\"";
    }
  }
  // This tests whether the option was given, not its count: "--monkey 0" also needs --headless.
  if (o.monkeyEvents && !o.headless) return "--monkey runs only with --headless";
  if (o.monkeyEvents && o.script) return "--monkey and --script cannot be used together";
  return o;
}

std::string defaultAssetsDir() {
  std::error_code ec;
  if (char* base = SDL_GetBasePath()) {
    const fs::path dir = base;
    SDL_free(base);
    // The assets may lie beside the program or in an installed layout: a program in /usr/bin/ also
    // looks in /usr/bin/../share/roomescape, which is returned as /usr/share/roomescape.
    for (const fs::path& candidate : {dir, dir / ".." / "share" / "roomescape"}) {
      if (fs::is_directory(candidate / "assets", ec)) return candidate.lexically_normal().string();
    }
    // Returned even though neither place holds assets/, so that the message from
    // assetsFolderProblem can name a real folder.
    return dir.string();
  }
  return ".";
}

std::optional<std::string> assetsFolderProblem(const std::string& root) {
  const fs::path assets = fs::path(root) / "assets";
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) {
    return "no assets/ folder in " + root +
           ", so no pictures or sounds (--assets DIR names the folder that holds it)";
  }
  // Opening the listing is the test itself: a folder can exist and still refuse to be read, which
  // is_directory does not tell.
  fs::directory_iterator listing(assets, ec);
  if (ec) return "cannot read the assets folder " + assets.string() + ": " + ec.message();
  return std::nullopt;
}

// SDL allocates the path, so it is copied before being freed. The current folder serves when SDL
// has none to offer.
std::string defaultDataDir() {
  if (char* pref = SDL_GetPrefPath("roomescape", "roomescape")) {
    std::string dir = pref;
    SDL_free(pref);
    return dir;
  }
  return ".";
}

int runApp(int argc, const char* const* argv, const GameStart& start) {
  auto parsed = parseOptions(argc, argv);
  if (auto* bad = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "roomescape: %s\n\n%s", bad->c_str(), usageText().c_str());
    return 2;
  }
  const Options& o = std::get<Options>(parsed);
  if (o.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }

  EngineConfig config;
  config.platform = o.platform.value_or(hostPlatform());
  config.screenWidth = o.screenWidth;
  config.screenHeight = o.screenHeight;
  // Asked for only when the options do not say: looking up the per-user folder creates it.
  config.assetsRoot = o.assetsDir ? *o.assetsDir : defaultAssetsDir();
  config.dataDir = o.dataDir ? *o.dataDir : defaultDataDir();
  config.seed = o.seed;
  config.debugHotspots = o.debugHotspots;
  // Checked before the data folder is made, so a run that cannot start leaves no new --data-dir
  // folder behind.
  if (const auto problem = assetsFolderProblem(config.assetsRoot)) {
    std::fprintf(stderr, "roomescape: %s\n", problem->c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(config.dataDir, ec);
  // Only a warning: the game goes on without the folder.
  if (ec) {
    std::fprintf(stderr, "roomescape: cannot make the data folder %s: %s\n", config.dataDir.c_str(),
                 ec.message().c_str());
  }

  // Declared out here because `script` may point to it until the run ends.
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (o.script) {
    if (*o.script == "-") {
      script = &std::cin;
    } else {
      // A folder opens like a file but reads as nothing: it would run as an empty script.
      if (fs::is_directory(*o.script, ec)) {
        std::fprintf(stderr, "roomescape: the script %s is a folder, not a file\n", o.script->c_str());
        return 2;
      }
      scriptFile.open(*o.script);
      if (!scriptFile) {
        std::fprintf(stderr, "roomescape: cannot read the script %s: %s\n", o.script->c_str(),
                     std::strerror(errno));
        return 2;
      }
      script = &scriptFile;
    }
  }

#if defined(__EMSCRIPTEN__)
  // In the browser the page's canvas is the window; its loop returns to the browser each frame.
  if (!o.headless) return runBrowser(o, config, start);
#endif
  if (!o.headless) return runWindow(o, config, start, script);

  // SDL is told that the program supplies its own main, since no window code has prepared it on
  // this path.
  SDL_SetMainReady();
  HeadlessBackend backend;
  int status = 0;
  {
    // The inner block destroys the host first and then the engine, both while the backend they use
    // still exists.
    Engine engine(config, backend);
    // Connected before the game starts, so that what it logs while starting is written as well.
    if (script) engine.log().writeTo(stdout);
    start(engine);
    HeadlessHost host(engine);
    host.setDrawEveryFrame(o.drawFrames);
    // With neither a script nor random input, the game is started and torn down again, and the
    // status stays 0.
    if (script) {
      ScriptRunner runner(host);
      status = runner.run(*script);
    } else if (o.monkeyEvents) {
      status = runMonkey(host, *o.monkeyEvents, o.seed);
    }
  }
  return status;
}

}  // namespace engine
