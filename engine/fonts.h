// The game's one font ("the system font"), found through fontconfig, used both to measure texts
// (their hit area and logged size) and to draw them.
#pragma once

#include <map>
#include <string>

#include "engine/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontBook {
 public:
  static FontBook& instance();

  // Width and height of `text` at `size` content units; independent of the screen scale.
  Point measure(const std::string& text, double size);
  // The font at a size in device pixels, or null when no font file could be found.
  TTF_Font* font(int pixelSize);
  const std::string& path() const { return path_; }

 private:
  FontBook();
  ~FontBook();
  std::string path_;
  bool ready_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Point> measured_;
};

}  // namespace engine
