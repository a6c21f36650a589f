// Fuzz target: the script driver. Any text is either run or refused line by line with an error
// entry; no input crashes the driver or the engine beneath it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/backends/headless/headless.h"
#include "engine/engine.h"
#include "engine/script.h"

namespace {

// A scene with something to touch, a tap target that opens an alert, and a scroll view.
class Fixture : public engine::Scene {
  void create() override {
    auto button = engine::makeRect(100, 100, 80, 80);
    button->onTap = [this](const engine::TapEvent&) {
      engine().showAlert("T", "M", {"A", "B"}, [](std::optional<int>) {});
      return true;
    };
    insert(button);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // A shot would write files: keep those lines out.
  for (std::size_t at = text.find("shot"); at != std::string::npos; at = text.find("shot", at)) text[at] = 'x';
  engine::HeadlessBackend backend;
  engine::EngineConfig config;
  config.dataDir = "/nonexistent-fuzz-data";
  config.screenWidth = 640;
  config.screenHeight = 1136;
  engine::Engine engine(config, backend);
  engine.scenes().registerScene("fixture", [] { return std::make_unique<Fixture>(); });
  engine.gotoScene("fixture");
  engine.scenes().flush();
  engine::HeadlessHost host(engine);
  engine::ScriptRunner runner(host);
  std::istringstream in(text);
  const int status = runner.run(in);
  if (status != 0 && status != 1 && status != 2) __builtin_trap();
  return 0;
}
