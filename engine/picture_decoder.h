// Decodes picture files into pixels away from the event thread, so that the event thread only
// has to upload them. The event thread hands in files and takes what is finished; it never waits
// for a picture, but in finish(), which tests and benchmarks use to stand for the seconds a player
// spends in a room. The canvas makes a DecodingThread unless its platform gives a decoder of its
// own (the browser's, which decodes off the page's thread).
#pragma once

#include <condition_variable>
#include <cstdint>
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
    // No pixel of the picture lets what is beneath show through, whatever its surface's format
    // says (an opaque picture may be handed over with an alpha channel, in the frame's format).
    bool opaque = false;
  };

  PictureDecoder() = default;
  virtual ~PictureDecoder() = default;
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Decodes `path` for `file`; asking again for a file still pending does nothing.
  virtual void request(const std::string& file, const std::string& path) = 0;
  // Asked for and not yet taken.
  virtual bool pending(const std::string& file) const = 0;
  virtual std::size_t pendingCount() const = 0;
  // A finished picture, if there is one.
  virtual std::optional<Decoded> take() = 0;
  // Waits until every picture asked for is decoded (where waiting is possible at all).
  virtual void finish() = 0;
};

// Decodes on a thread of its own, at low priority, with the image library the canvas draws with,
// so that a picture decoded ahead has the very pixels it would have had decoded as it was drawn.
class DecodingThread final : public PictureDecoder {
 public:
  // An opaque picture is handed over in `opaqueFormat` when one is given (an SDL pixel format):
  // the frame's own, which the software renderer copies without converting each pixel.
  explicit DecodingThread(std::uint32_t opaqueFormat = 0) : opaqueFormat_(opaqueFormat) {}
  // Stops the thread once the picture it is decoding is done; what was not taken is freed.
  ~DecodingThread() override;

  // The thread starts with the first request.
  void request(const std::string& file, const std::string& path) override;
  bool pending(const std::string& file) const override;
  std::size_t pendingCount() const override;
  std::optional<Decoded> take() override;
  void finish() override;

 private:
  void run();

  const std::uint32_t opaqueFormat_;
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

// Whether a decoded surface lets nothing beneath show through: no alpha channel and no palette.
bool opaqueSurface(const SDL_Surface* surface);

// An opaque surface in `format` (it is freed when converted); as it was when no format is given,
// it is in that format already, or the conversion fails.
SDL_Surface* inFormat(SDL_Surface* surface, std::uint32_t format);

}  // namespace engine
