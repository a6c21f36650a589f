#include "engine/fonts.h"

#include <SDL_ttf.h>
#if ROOMESCAPE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// Texts are measured at four times their size so that the result does not depend on rounding.
constexpr double kMeasureScale = 4.0;

std::string findFontFile() {
  std::string found;
#if ROOMESCAPE_FONTCONFIG
  if (FcInit()) {
    for (const char* family : {"DejaVu Sans", "sans-serif"}) {
      FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
          std::string path = reinterpret_cast<const char*>(file);
          const auto dot = path.rfind('.');
          const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
          if (ext == ".ttf" || ext == ".otf" || ext == ".TTF") found = path;
        }
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
      if (!found.empty()) break;
    }
    FcFini();  // the game asks fontconfig once; give back all it holds
  }
#endif
  if (found.empty()) {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/system/fonts/Roboto-Regular.ttf",
                          "/System/Library/Fonts/Helvetica.ttc"}) {
      std::error_code ec;
      if (std::filesystem::exists(p, ec)) {
        found = p;
        break;
      }
    }
  }
  return found;
}

}  // namespace

FontBook& FontBook::instance() {
  static FontBook book;
  return book;
}

FontBook::FontBook() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    std::fprintf(stderr, "roomescape: cannot start the font library: %s\n", TTF_GetError());
    return;
  }
  path_ = findFontFile();
  if (path_.empty()) {
    std::fprintf(stderr, "roomescape: no sans-serif font found; texts will not be drawn\n");
    return;
  }
  ready_ = true;
}

FontBook::~FontBook() {
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* FontBook::font(int pixelSize) {
  if (!ready_ || pixelSize <= 0) return nullptr;
  pixelSize = std::min(pixelSize, 1000);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!f) {
    std::fprintf(stderr, "roomescape: cannot open font %s: %s\n", path_.c_str(), TTF_GetError());
    ready_ = false;
    return nullptr;
  }
  fonts_[pixelSize] = f;
  return f;
}

Point FontBook::measure(const std::string& text, double size) {
  const int px = static_cast<int>(std::lround(size * kMeasureScale));
  auto key = std::make_pair(text, px);
  auto it = measured_.find(key);
  if (it != measured_.end()) return it->second;
  Point result{0.6 * size * static_cast<double>(text.size()), 1.2 * size};
  if (TTF_Font* f = font(px)) {
    int w = 0, h = 0;
    if (text.empty()) {
      h = TTF_FontHeight(f);
    } else if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
      w = 0;
      h = TTF_FontHeight(f);
    }
    result = {w / kMeasureScale, h / kMeasureScale};
  }
  if (measured_.size() > 4096) measured_.clear();
  measured_[key] = result;
  return result;
}

}  // namespace engine
