// The game's one font, DejaVu Sans, shipped in the assets tree (kFontFile) so that texts measure
// and look the same wherever the game runs: a text's touch area is its measured size. The file
// is read into memory once; each pixel size is opened from that copy, and only the sizes used
// last stay open. Nothing here gives up for good: a font that cannot be had is said once on
// standard error, texts are given an estimated size and are not drawn meanwhile, and the next
// ask tries again.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where the font lies in the folder that holds "assets/".
inline constexpr const char* kFontFile = "assets/fonts/DejaVuSans.ttf";

class FontBook {
 public:
  // How many pixel sizes stay open at once: the game's few text sizes, each measured and drawn.
  static constexpr std::size_t kKeptSizes = 8;

  // `path`: the font file on disk; nothing is read until a text asks.
  explicit FontBook(std::string path);
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  // Width and height of `text` at `size` content units; independent of the screen scale.
  Point measure(const std::string& text, double size);
  // The font at a size in device pixels, or null when it cannot be had just now. It stays open
  // at least until the next call.
  TTF_Font* font(int pixelSize);
  std::size_t openSizes() const { return open_.size(); }

 private:
  struct OpenSize {
    int pixelSize;
    TTF_Font* font;
  };
  // The font library started and the file read.
  bool ready();
  void complain(const std::string& message);

  std::string path_;
  bool started_ = false;
  std::vector<unsigned char> data_;  // the whole file; every open size reads from it
  std::list<OpenSize> open_;         // the most recently used first
  std::map<std::pair<std::string, int>, Point> measured_;
  bool complained_ = false;  // since the last success
};

}  // namespace engine
