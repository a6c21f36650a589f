/*
 * Measures texts and hands out open fonts by pixel size. A measurement missing from the cache asks
 * font(), which has ready() start the library and load the file, then reuses or opens the size. A
 * failed start, read or open marks nothing as done, so the next call repeats that step.
 * Measurements outlive the closing of their font.
 */
#include "engine/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Texts are measured at four times their size so that the result does not depend on rounding.
constexpr double kMeasureScale = 4.0;
constexpr int kLargestPixelSize = 1000;

}  // namespace

FontBook::FontBook(std::string path) : path_(std::move(path)) {}

FontBook::~FontBook() {
  // Fonts must be closed before TTF_Quit, and while data_, which they read from, still exists.
  for (const OpenSize& o : open_) TTF_CloseFont(o.font);
  open_.clear();
  if (started_) TTF_Quit();
}

void FontBook::complain(const std::string& message) {
  if (complained_) return;
  complained_ = true;
  std::fprintf(stderr, "roomescape: %s; texts are not drawn until it can be\n", message.c_str());
}

bool FontBook::ready() {
  if (!started_) {
    if (TTF_Init() != 0) {
      complain(std::string("cannot start the font library: ") + TTF_GetError());
      return false;
    }
    started_ = true;
  }
  if (data_.empty()) {
    std::ifstream in(path_, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
      complain("cannot read the font " + path_);
      return false;
    }
    data_ = std::move(bytes);
  }
  return true;
}

TTF_Font* FontBook::font(int pixelSize) {
  if (pixelSize <= 0 || !ready()) return nullptr;
  pixelSize = std::min(pixelSize, kLargestPixelSize);
  const auto it = std::find_if(open_.begin(), open_.end(),
                               [pixelSize](const OpenSize& o) { return o.pixelSize == pixelSize; });
  if (it != open_.end()) {
    // Splicing moves the node without copying it, so `it` stays valid for the return.
    open_.splice(open_.begin(), open_, it);
    return it->font;
  }
  // The source points into data_ without copying, so data_ must not change while a size is open.
  // The 1 below makes the library free the source, even when opening fails.
  SDL_RWops* source = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  TTF_Font* f = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
  if (!f) {
    complain("cannot open the font " + path_ + " at " + std::to_string(pixelSize) + " pixels: " + TTF_GetError());
    return nullptr;
  }
  complained_ = false;
  open_.push_front({pixelSize, f});
  // The new font is at the front, so it is never the one closed here; pointers to the closed one
  // become invalid.
  while (open_.size() > kKeptSizes) {
    TTF_CloseFont(open_.back().font);
    open_.pop_back();
  }
  return f;
}

Point FontBook::measure(const std::string& text, double size) {
  // For example, size 15.3 gives 61.2, so 61 pixels; a width of 50 there comes back as 12.5.
  const int px = static_cast<int>(std::lround(size * kMeasureScale));
  const auto key = std::make_pair(text, px);
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  TTF_Font* f = font(px);
  // Without the font, an estimate; it is not kept, so the font is asked for again next time.
  if (!f) return {0.6 * size * static_cast<double>(text.size()), 1.2 * size};
  int w = 0, h = 0;
  if (text.empty()) {
    h = TTF_FontHeight(f);
  } else if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
    w = 0;
    h = TTF_FontHeight(f);
  }
  const Point result{w / kMeasureScale, h / kMeasureScale};
  if (measured_.size() > 4096) measured_.clear();
  measured_[key] = result;
  return result;
}

}  // namespace engine
