#include "engine/backends/web/browser_decoder.h"

#include <SDL.h>

#include <cstdio>

#include "engine/backends/web/picture_page.h"

namespace engine {

std::unique_ptr<PictureDecoder> BrowserDecoder::make() {
  if (!web_pictures_available()) return nullptr;
  return std::unique_ptr<PictureDecoder>(new BrowserDecoder());
}

BrowserDecoder::~BrowserDecoder() {
  for (const auto& [job, file] : jobs_) web_picture_forget(job);
}

void BrowserDecoder::request(const std::string& file, const std::string& path) {
  if (pending_.count(file)) return;
  const int job = web_picture_decode(path.c_str());
  pending_.insert(file);
  jobs_[job] = file;
}

std::optional<PictureDecoder::Decoded> BrowserDecoder::take() {
  int job = 0, w = 0, h = 0, opaque = 0;
  // The page's jobs finish in any order; one of another decoder (a canvas renewed since) is
  // let go.
  while (web_picture_done(&job, &w, &h, &opaque)) {
    auto it = jobs_.find(job);
    if (it == jobs_.end()) {
      web_picture_forget(job);
      continue;
    }
    Decoded d;
    d.file = it->second;
    jobs_.erase(it);
    pending_.erase(d.file);
    if (w > 0 && h > 0) {
      // The page gives rows of red, green, blue and alpha bytes; an opaque picture's alpha is
      // left out of its format, so that it is drawn without blending and covers what is beneath.
      d.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, opaque ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_ABGR8888);
      if (d.surface && !web_picture_copy(job, d.surface->pixels, d.surface->pitch)) {
        SDL_FreeSurface(d.surface);
        d.surface = nullptr;
      }
      d.opaque = d.surface && opaque;
    }
    // Without pixels the picture is decoded as it is drawn, which says what is wrong with it.
    web_picture_forget(job);
    return d;
  }
  return std::nullopt;
}

}  // namespace engine
