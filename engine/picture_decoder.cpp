#include "engine/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

bool opaqueSurface(const SDL_Surface* surface) {
  return !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette;
}

SDL_Surface* inFormat(SDL_Surface* surface, std::uint32_t format) {
  if (!format || surface->format->format == format) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
  if (!converted) return surface;
  SDL_FreeSurface(surface);
  return converted;
}

DecodingThread::~DecodingThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (Decoded& d : finished_) {
    if (d.surface) SDL_FreeSurface(d.surface);
  }
}

void DecodingThread::request(const std::string& file, const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (!pending_.insert(file).second) return;
    queue_.emplace_back(file, path);
    if (!thread_.joinable()) {
#ifdef __GLIBC__
      // Threads take their memory from the one pool the event thread uses. Otherwise the C library
      // gives this thread a pool of its own, which keeps the memory of the pictures it decoded
      // after they are freed, and the game holds a few pictures' worth more.
      mallopt(M_ARENA_MAX, 1);
#endif
      thread_ = std::thread([this] { run(); });
    }
  }
  wake_.notify_one();
}

bool DecodingThread::pending(const std::string& file) const {
  std::lock_guard lock(mutex_);
  return pending_.count(file) != 0;
}

std::size_t DecodingThread::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

std::optional<PictureDecoder::Decoded> DecodingThread::take() {
  std::lock_guard lock(mutex_);
  if (finished_.empty()) return std::nullopt;
  Decoded d = finished_.front();
  finished_.pop_front();
  pending_.erase(d.file);
  return d;
}

void DecodingThread::finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !decoding_; });
}

void DecodingThread::run() {
  // Below the event thread: on one core it decodes only while the game has nothing to do.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    auto [file, path] = queue_.front();
    queue_.pop_front();
    decoding_ = true;
    lock.unlock();
    SDL_Surface* surface = IMG_Load(path.c_str());
    const bool opaque = surface && opaqueSurface(surface);
    if (opaque) surface = inFormat(surface, opaqueFormat_);
    lock.lock();
    decoding_ = false;
    finished_.push_back({file, surface, opaque});
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
