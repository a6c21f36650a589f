// The whole game started headless in this process, for benchmarks.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>
#include <memory>
#include <string>

#include "engine/backends/headless/headless.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "framework/room.h"
#include "shell/globals.h"
#include "shell/start.h"

namespace bench {

struct GameRun {
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessHost> host;

  // Whether pictures are decoded ahead in the runs made from now on (roomescape_figures --no-decode-ahead).
  static inline bool decodeAhead = true;

  GameRun(int width, int height, const std::string& settings = R"({"lastLevelOpened":51})") {
    const auto data = std::filesystem::temp_directory_path() / ("bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    if (!settings.empty()) std::ofstream(data / "settings.json") << settings;
    engine::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    config.dataDir = data.string();
    config.assetsRoot = ASSETS_ROOT;
    config.decodeAhead = decodeAhead;
    engine = std::make_unique<engine::Engine>(config, backend);
    game::start(*engine);
    host = std::make_unique<engine::HeadlessHost>(*engine);
  }

  // Goes to room `level` as its door would (the previous scene is destroyed once it is on screen).
  void enter(int level) {
    game::globals().levelInPlay = level;
    engine->gotoScene(game::roomSceneName(level));
    engine->scenes().flush();
  }
  void frame() { host->render(); }
};

inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Every picture file of a display tree, hidden ones too.
inline void picturesOf(const engine::Group& g, std::vector<std::string>& out) {
  for (const auto& o : g.children()) {
    if (o->type() == engine::ObjectType::Group) picturesOf(static_cast<const engine::Group&>(*o), out);
    else if (o->type() == engine::ObjectType::Image) out.push_back(o->file);
  }
}

}  // namespace bench
