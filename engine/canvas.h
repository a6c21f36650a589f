// Draws the engine's frame into an SDL renderer: the same code draws a window and an offscreen
// frame (a software renderer on a surface), so a screenshot shows what a player sees. Shapes are
// drawn from masks of their smooth edges made on the CPU (shape_coverage.h), copied one texel
// to a pixel, so that every renderer shows the same pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/picture_decoder.h"
#include "engine/shape_coverage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_FRect;

namespace engine {

class Canvas {
 public:
  // `framePixels`, an SDL pixel format, is that of the memory the software renderer draws into
  // where it is known (offscreen frames): opaque pictures are held in it, so that drawing one is
  // a plain copy.
  Canvas(SDL_Renderer* renderer, Engine& engine, std::uint32_t framePixels = 0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Draws the backdrop over the whole screen (black where there is none), every shown object
  // over it, then the debug rectangles if asked for.
  void drawFrame();
  // Decodes a picture ahead of need (the same cache that drawing uses).
  void preload(const std::string& file);
  std::size_t cachedPictures() const { return pictures_.size(); }
  std::size_t cachedBytes() const { return cachedBytes_; }
  // Whether the picture is decoded and held, in its plain look.
  bool holds(const std::string& file) const;
  // Decoded pictures are kept across frames and scenes up to this many bytes. Beyond it, what was
  // decoded ahead and not drawn goes first (what is no longer wanted, then the least urgent),
  // then the pictures drawn longest ago; never one drawn in the frame just drawn.
  void setCacheBudget(std::size_t bytes) { budget_ = bytes; }
  // Pictures decoded as they were drawn, since the last call (for the benchmarks' floor).
  std::vector<std::string> takeDecoded();
  // Pictures decoded ahead that have been drawn since the last call: ready before they were
  // needed (for the benchmarks).
  std::vector<std::string> takeReadyAhead();
  // Texts rendered in the font as they were drawn (not ahead), since the last call.
  std::vector<std::string> takeTextsRendered();

  // Between frames: the pictures the engine says are wanted next go to the decoding thread, and
  // the ones it has finished are uploaded while `haveTime` says the next frame is far enough off
  // (one upload each time it is asked). A picture decoded ahead takes room in the cache only
  // from pictures not on screen and less wanted than itself; when none is left to give, the
  // less urgent ones wait until the wanted list changes.
  void decodeAhead(const std::function<bool()>& haveTime);
  // Waits for the decoding thread and uploads all it finishes, until every wanted picture that
  // fits is held (tests and benchmarks: the seconds a player spends in a room).
  void finishDecodingAhead();
  // Pictures wanted next are decoded by `decoder` instead of a thread of the canvas's own (the
  // browser's decoder; a page has no threads).
  void useDecoder(std::unique_ptr<PictureDecoder> decoder) { decoder_ = std::move(decoder); }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    // Renderers multiply as dst * src + dst * (1 - srcA), which brightens what lies under a
    // transparent pixel; a picture drawn multiplying uses a copy whose colours are multiplied by
    // their alpha, made when first needed (an opaque picture is its own).
    SDL_Texture* forMultiply = nullptr;
    int w = 0, h = 0;
    // A backdrop's texture holds only the part of the file's picture (fileW x fileH) that the
    // screen (of cutFor's size) can show: w x h pixels from (partX, partY). Other pictures are
    // held whole, cutFor {0, 0}.
    int fileW = 0, fileH = 0, partX = 0, partY = 0;
    std::pair<int, int> cutFor{0, 0};
    std::uint64_t lastUse = 0;
    bool opaque = false;  // no alpha channel (a JPEG): drawn without blending when it can be
    bool ahead = false;   // decoded ahead and not drawn since
  };
  // The picture held for the file, decoded now if it is not; `asBackdrop` when it is drawn as
  // that backdrop (and may be cut to the screen).
  Picture* picture(const std::string& file, double exposure, const Backdrop* asBackdrop = nullptr);
  Picture* brightened(const std::string& file, int exposureKey);
  // The picture made from decoded pixels (which it frees), counted in the cache; a backdrop
  // (`cutTo`) is cut to what the screen can show of it.
  Picture upload(SDL_Surface* surface, bool opaque, const Backdrop* cutTo = nullptr);
  // The part of a backdrop's picture (fileW x fileH pixels) to keep, when it is worth cutting.
  std::optional<PixelBox> backdropCut(const Backdrop& backdrop, int fileW, int fileH) const;
  // Whether the backdrop is copied one texel to a device pixel on this screen.
  bool backdropOneToOne(const Backdrop& backdrop, int fileW, int fileH) const;
  SDL_Texture* multiplyTexture(Picture& picture);
  SDL_Surface* readBack(const Picture& picture);
  // The text rendered in the font at `pixelSize` (kept, by what it says and looks like).
  SDL_Texture* textTexture(const std::string& text, int pixelSize, const Color& fill, bool multiply, int* w, int* h,
                           bool ahead = false);
  int textPixels(double fontSize) const;
  // Draws the backdrop where no opaque picture of the frame covers it (`covers`, device pixels).
  void drawBackdrop(const std::vector<PixelBox>& covers);
  // Which items of the frame need not be drawn, since an opaque picture drawn later covers them
  // whole, and the device pixels such pictures cover.
  std::vector<bool> coveredItems(const std::vector<DrawItem>& items, std::vector<PixelBox>& covers);
  // The pixels a picture drawn as `item` sets whatever lies beneath, if it does so over a whole
  // box (opaque, unturned, unblended, at full alpha).
  std::optional<PixelBox> opaqueCover(const DrawItem& item);
  // A picture drawn as `item` is kept as if drawn, though it is covered.
  void keepCovered(const DrawItem& item);
  SDL_FRect imageRect(const DrawItem& item, const Affine& device) const;
  Affine deviceTransform(const DrawItem& item) const;
  void drawItem(const DrawItem& item);
  void drawImage(const DrawItem& item, const Affine& device);
  void drawText(const DrawItem& item, const Affine& device);
  void drawShape(const DrawItem& item, const Affine& device);
  void drawPlaceholder(const Affine& device, double w, double h);
  void drawDebugRects();
  bool offScreen(const DrawItem& item) const;
  void trimCache();
  // Between frames, after a large picture has left the cache: its memory goes back to the system.
  void returnMemory(const std::function<bool()>& haveTime);
  static constexpr std::size_t kReturnedBytes = 1u << 20;
  // Evicts until `bytes` more fit in the budget; false when they cannot. Making room for a
  // picture decoded ahead (`forRank`, its place in the wanted list), only what is not wanted or
  // less urgent may go.
  bool makeRoom(std::size_t bytes, std::optional<std::size_t> forRank);
  static std::size_t bytesOf(const Picture& picture);
  void evict(std::map<std::pair<std::string, int>, Picture>::iterator it);
  void admit(PictureDecoder::Decoded decoded);
  std::optional<std::size_t> wantedRank(const std::pair<std::string, int>& key) const;

  // A shape's coverage as a white texture whose alpha is the share of each pixel covered; tinted
  // and blended when drawn. `x` and `y` place it relative to the whole pixel it was made for.
  // Renderers multiply as dst * src + dst * (1 - srcA), which brightens what lies under a pixel
  // left uncovered; a mask for multiplying holds its share in the colour too, so that such a pixel
  // multiplies by black and leaves what is beneath as it was.
  struct ShapeMask {
    SDL_Texture* texture = nullptr;  // none when the shape covers no pixel
    int x = 0, y = 0, w = 0, h = 0;
    std::uint64_t lastUse = 0;
  };
  enum class ShapePart { Fill, Outline, Line };
  void drawShapePart(const DrawItem& item, const Affine& device, ShapePart part, const Color& color);
  // The mask kept under `key`, made from `contours` (in device pixels, cut to `limit`) when there is none.
  const ShapeMask& shapeMask(const std::vector<double>& key, const std::function<std::vector<Contour>()>& contours,
                             const Box& limit, bool forMultiply = false);
  void drawMask(const ShapeMask& mask, int x, int y, const Color& color, double alpha, BlendMode blend);
  Box targetBox() const;
  void trimShapes();

  SDL_Renderer* renderer_;
  Engine& engine_;
  std::map<std::pair<std::string, int>, Picture> pictures_;  // by file and exposure in 1/100
  std::set<std::string> missing_;
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUse = 0;
    bool opaque = false;  // no alpha channel (a JPEG): drawn without blending when it can be
  };
  // By text, size, colour and whether it multiplies (then its colours carry its alpha).
  std::map<std::tuple<std::string, int, std::uint32_t, bool>, TextEntry> texts_;
  std::uint64_t frameNumber_ = 0;
  std::size_t cachedBytes_ = 0;
  std::size_t budget_ = 64u << 20;
  std::vector<std::string> decoded_;
  std::vector<std::string> readyAhead_;
  std::vector<std::string> textsRendered_;
  // Decoding ahead: the thread (made when first needed), the wanted list as last seen with each
  // file's place in it, and the files not to try again until it changes (missing, unreadable, or
  // too big for the room left).
  std::unique_ptr<PictureDecoder> decoder_;
  std::vector<std::string> wanted_;
  std::map<std::string, std::size_t> wantedRank_;
  std::set<std::string> notAhead_;
  std::map<std::vector<double>, ShapeMask> shapes_;  // by what shapes the mask: see drawShapePart
  std::size_t shapeBytes_ = 0;
  std::size_t shapeBudget_ = 16u << 20;  // masks drawn longest ago go beyond this many bytes
  bool readBackFailed_ = false;  // said once
  bool memoryToReturn_ = false;
  // The software renderer copies a part of a scaled picture from a rounded part of its texture, so
  // that a backdrop cut or drawn in bands would land a fraction of a pixel off; there it is cut
  // and banded only where it is copied one texel to a pixel.
  bool software_ = false;
  std::uint32_t opaqueFormat_ = 0;  // what opaque pictures are held in (none: as decoded)
};

// Writes what the renderer drew into a PNG file; false with a message on failure.
bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::string& path);

}  // namespace engine
