// Pictures decoded ahead by the browser's own decoder, off the page's thread: the page reads the
// file the game's file system holds (fetched ahead by the page), a worker of the page decodes it
// and hands back its pixels, and the canvas uploads them between frames as it does the desktop
// decoding thread's. A WebAssembly page has no threads of its own to decode on.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/picture_decoder.h"

namespace engine {

class BrowserDecoder final : public PictureDecoder {
 public:
  // None when this browser cannot decode off the page's thread (no workers, no offscreen canvas):
  // then pictures are decoded as they are drawn, as before.
  static std::unique_ptr<PictureDecoder> make();
  // What the page still decodes for it is dropped when it comes.
  ~BrowserDecoder() override;

  void request(const std::string& file, const std::string& path) override;
  bool pending(const std::string& file) const override { return pending_.count(file) != 0; }
  std::size_t pendingCount() const override { return pending_.size(); }
  std::optional<Decoded> take() override;
  // A page cannot wait: what is not decoded yet comes in a later frame.
  void finish() override {}

 private:
  BrowserDecoder() = default;
  std::map<int, std::string> jobs_;  // the page's job to the file it decodes
  std::set<std::string> pending_;
};

}  // namespace engine
