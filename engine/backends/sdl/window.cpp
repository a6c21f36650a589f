#include "engine/backends/sdl/window.h"

#include <cstdio>

namespace engine {

int runWindow(const Options&, const EngineConfig&, const GameStart&, std::istream*) {
  std::fprintf(stderr, "roomescape: the window is not built yet; use --headless\n");
  return 1;
}

}  // namespace engine
