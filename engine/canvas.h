// Draws the engine's frame into an SDL renderer: the same code draws a window and an offscreen
// frame (a software renderer on a surface), so a screenshot shows what a player sees. Shapes are
// drawn from masks of their smooth edges made on the CPU (shape_coverage.h), copied one texel
// to a pixel, so that every renderer shows the same pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/shape_coverage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Canvas {
 public:
  Canvas(SDL_Renderer* renderer, Engine& engine);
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
  // Decoded pictures are kept across frames and scenes up to this many bytes; beyond it, the
  // ones drawn longest ago go (never one drawn in the frame just drawn).
  void setCacheBudget(std::size_t bytes) { budget_ = bytes; }
  // Pictures decoded since the last call (for the benchmarks' floor).
  std::vector<std::string> takeDecoded();

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUse = 0;
    bool opaque = false;  // no alpha channel (a JPEG): drawn without blending when it can be
  };
  const Picture* picture(const std::string& file, double exposure);
  const Picture* brightened(const std::string& file, int exposureKey);
  SDL_Surface* readBack(const Picture& picture);
  SDL_Texture* textTexture(const DisplayObject& o, int pixelSize, int* w, int* h);
  void drawBackdrop();
  void drawItem(const DrawItem& item);
  void drawImage(const DrawItem& item, const Affine& device);
  void drawText(const DrawItem& item, const Affine& device);
  void drawShape(const DrawItem& item, const Affine& device);
  void drawPlaceholder(const Affine& device, double w, double h);
  void drawDebugRects();
  bool offScreen(const DrawItem& item) const;
  void trimCache();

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
  std::map<std::tuple<std::string, int, std::uint32_t>, TextEntry> texts_;
  std::uint64_t frameNumber_ = 0;
  std::size_t cachedBytes_ = 0;
  std::size_t budget_ = 64u << 20;
  std::vector<std::string> decoded_;
  std::map<std::vector<double>, ShapeMask> shapes_;  // by what shapes the mask: see drawShapePart
  std::size_t shapeBytes_ = 0;
  std::size_t shapeBudget_ = 16u << 20;  // masks drawn longest ago go beyond this many bytes
  bool readBackFailed_ = false;  // said once
};

// Writes what the renderer drew into a PNG file; false with a message on failure.
bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::string& path);

}  // namespace engine
