// Decodes picture files into pixels on a thread of its own, at low priority, so that the event
// thread only has to upload them. The event thread hands in files and takes what is finished; it
// never waits on the thread, but for finish(), which tests and benchmarks use to stand for the
// seconds a player spends in a room.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

struct SDL_Surface;

namespace engine {

class PictureDecoder {
 public:
  struct Decoded {
    std::string file;                // as the game names it
    SDL_Surface* surface = nullptr;  // the taker's to free; none when the file could not be read
  };

  PictureDecoder() = default;
  // Stops the thread once the picture it is decoding is done; what was not taken is freed.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Decodes `path` (on disk) for `file`. The thread starts with the first request.
  void request(const std::string& file, const std::string& path);
  // Asked for and not yet taken.
  bool pending(const std::string& file) const;
  std::size_t pendingCount() const;
  // A finished picture, if there is one.
  std::optional<Decoded> take();
  // Waits until every picture asked for is decoded.
  void finish();

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a request, or the end
  std::condition_variable idle_;  // the queue ran dry
  std::deque<std::pair<std::string, std::string>> queue_;
  std::deque<Decoded> finished_;
  std::set<std::string> pending_;
  bool decoding_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
