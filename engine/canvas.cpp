#include "engine/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>


namespace engine {

namespace {

Uint8 byte(double f) { return static_cast<Uint8>(std::clamp(std::lround(f * 255.0), 0L, 255L)); }

SDL_BlendMode sdlBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    case BlendMode::Normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Shapes land on whole device pixels plus a fraction kept to this many steps, so that a shape
// moved by a scroll or a slide finds its mask again after a few steps.
constexpr double kSubpixelSteps = 8;

// A whole pixel and the rest of `v`, the rest rounded to a step.
std::pair<int, double> splitPixel(double v) {
  double whole = std::floor(v);
  double rest = std::round((v - whole) * kSubpixelSteps) / kSubpixelSteps;
  if (rest >= 1) {
    whole += 1;
    rest = 0;
  }
  return {static_cast<int>(whole), rest};
}

std::vector<Point> transformed(const Affine& t, const std::vector<Point>& pts) {
  std::vector<Point> out;
  out.reserve(pts.size());
  for (const Point& p : pts) out.push_back(t.apply(p));
  return out;
}

// Device pixels are never narrower than one for an outline or a line, so a thin one stays seen.
double deviceWidth(double units, double scale) { return std::max(units * scale, 1.0); }

// Exposure multiplies the colour by 2^exposure, each channel held at 255; alpha stays.
void brighten(SDL_Surface* argb, double exposure) {
  const double gain = std::pow(2.0, exposure);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 p = row[x];
      auto ch = [gain](Uint32 v) { return static_cast<Uint32>(std::min(255.0, v * gain)); };
      row[x] = (p & 0xff000000u) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) | ch(p & 0xff);
    }
  }
  SDL_UnlockSurface(argb);
}

// Each colour times its alpha, for drawing multiplied (see Canvas::Picture::forMultiply).
void premultiply(SDL_Surface* argb) {
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 a = p >> 24;
      auto ch = [a](Uint32 v) { return (v * a + 127) / 255; };
      row[x] = (a << 24) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) | ch(p & 0xff);
    }
  }
  SDL_UnlockSurface(argb);
}

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, Engine& engine, std::uint32_t framePixels)
    : renderer_(renderer), engine_(engine) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The software renderer copies a picture in the frame's own format a row at a time; one of
  // another format (a JPEG's pixels have no alpha, the frame's do) it converts pixel by pixel,
  // at twice the time.
  if (software_ && framePixels != 0 && !SDL_ISPIXELFORMAT_INDEXED(framePixels)) opaqueFormat_ = framePixels;
  // The image library sets itself up on first use; done here, on this thread, before the
  // decoding thread can race it there.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

Canvas::~Canvas() {
  decoder_.reset();  // the thread stops before the pictures go
  for (auto& [key, p] : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.forMultiply && p.forMultiply != p.texture) SDL_DestroyTexture(p.forMultiply);
  }
  for (auto& [key, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (auto& [key, m] : shapes_) {
    if (m.texture) SDL_DestroyTexture(m.texture);
  }
}

void Canvas::preload(const std::string& file) { picture(file, 0); }

namespace {
std::pair<int, int> screenSize(const Screen& s) { return {s.pixelWidth(), s.pixelHeight()}; }
}  // namespace

bool Canvas::holds(const std::string& file) const {
  auto it = pictures_.find(std::make_pair(file, 0));
  return it != pictures_.end() && it->second.texture;
}

Canvas::Picture* Canvas::picture(const std::string& file, double exposure, const Backdrop* asBackdrop) {
  const int exposureKey = static_cast<int>(std::lround(exposure * 100));
  const auto key = std::make_pair(file, exposureKey);
  auto it = pictures_.find(key);
  // A backdrop cut for another screen, or a backdrop's file drawn as a picture, is decoded anew.
  if (it != pictures_.end() && it->second.cutFor != std::pair{0, 0} &&
      (!asBackdrop || it->second.cutFor != screenSize(engine_.screen()))) {
    evict(it);
    it = pictures_.end();
  }
  if (it != pictures_.end()) {
    it->second.lastUse = frameNumber_;
    if (it->second.ahead) {
      it->second.ahead = false;
      readyAhead_.push_back(file);
    }
    return it->second.texture ? &it->second : nullptr;
  }
  if (exposureKey != 0) return brightened(file, exposureKey);
  Picture& pic = pictures_[key];
  const std::string path = engine_.resolvePicture(file);
  SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str());
  if (!surface) {
    if (missing_.insert(file).second) {
      std::fprintf(stderr, "roomescape: missing picture %s%s%s\n", file.c_str(),
                   path.empty() ? "" : ": ", path.empty() ? "" : IMG_GetError());
    }
    return nullptr;
  }
  const bool opaque = opaqueSurface(surface);
  pic = upload(opaque ? inFormat(surface, opaqueFormat_) : surface, opaque, asBackdrop);
  pic.lastUse = frameNumber_;
  decoded_.push_back(path);
  return pic.texture ? &pic : nullptr;
}

Canvas::Picture Canvas::upload(SDL_Surface* surface, bool opaque, const Backdrop* cutTo) {
  Picture pic;
  pic.opaque = opaque;
  pic.fileW = pic.w = surface->w;
  pic.fileH = pic.h = surface->h;
  // A backdrop keeps only what the screen can show of it: the pixels of that part are handed to
  // the renderer as a surface of their own over the same memory.
  const int bytesPerPixel = surface->format->BytesPerPixel;
  const std::optional<PixelBox> cut = cutTo && !surface->format->palette && bytesPerPixel >= 1 && !SDL_MUSTLOCK(surface)
                                          ? backdropCut(*cutTo, surface->w, surface->h)
                                          : std::nullopt;
  SDL_Surface* part = nullptr;
  if (cut) {
    part = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(cut->minY) * surface->pitch +
            static_cast<std::ptrdiff_t>(cut->minX) * bytesPerPixel,
        cut->maxX - cut->minX, cut->maxY - cut->minY, surface->format->BitsPerPixel, surface->pitch,
        surface->format->format);
  }
  if (part) {
    pic.partX = cut->minX;
    pic.partY = cut->minY;
    pic.w = part->w;
    pic.h = part->h;
    pic.cutFor = screenSize(engine_.screen());
    pic.texture = SDL_CreateTextureFromSurface(renderer_, part);
    SDL_FreeSurface(part);
  } else {
    pic.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  }
  SDL_FreeSurface(surface);
  if (pic.texture) cachedBytes_ += bytesOf(pic);
  return pic;
}

bool Canvas::backdropOneToOne(const Backdrop& backdrop, int fileW, int fileH) const {
  const Screen& screen = engine_.screen();
  const Point corner = screen.toDevice({kContentWidth / 2 - backdrop.width / 2, kContentHeight / 2 - backdrop.height / 2});
  auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  return std::abs(backdrop.width * screen.scale() - fileW) < 1e-6 &&
         std::abs(backdrop.height * screen.scale() - fileH) < 1e-6 && whole(corner.x) && whole(corner.y);
}

std::optional<PixelBox> Canvas::backdropCut(const Backdrop& backdrop, int fileW, int fileH) const {
  const std::optional<Box> part = backdropPart(backdrop, engine_.screen().visibleContent());
  if (!part || (software_ && !backdropOneToOne(backdrop, fileW, fileH))) return std::nullopt;
  // Whole pixels around the part, and one more on each side, which a renderer smoothing a scaled
  // copy reads at the part's edge.
  const PixelBox cut{std::max(0, static_cast<int>(std::floor(part->minX * fileW)) - 1),
                     std::max(0, static_cast<int>(std::floor(part->minY * fileH)) - 1),
                     std::min(fileW, static_cast<int>(std::ceil(part->maxX * fileW)) + 1),
                     std::min(fileH, static_cast<int>(std::ceil(part->maxY * fileH)) + 1)};
  if (cut.empty() || cut == PixelBox{0, 0, fileW, fileH}) return std::nullopt;
  return cut;
}

std::size_t Canvas::bytesOf(const Picture& picture) {
  const std::size_t one = static_cast<std::size_t>(picture.w) * static_cast<std::size_t>(picture.h) * 4;
  return picture.forMultiply && picture.forMultiply != picture.texture ? 2 * one : one;
}

// A brightened look (a selected item) is made from the plain picture as the cache holds it,
// decoded once; the file is not read again for it. It is a cache entry of its own, counted
// against the budget like any other.
Canvas::Picture* Canvas::brightened(const std::string& file, int exposureKey) {
  Picture* plain = picture(file, 0);
  if (!plain) return nullptr;
  SDL_Surface* pixels = readBack(*plain);
  if (!pixels) {
    if (!readBackFailed_) {
      std::fprintf(stderr, "roomescape: cannot brighten pictures here: %s; they are drawn as they are\n",
                   SDL_GetError());
      readBackFailed_ = true;
    }
    return plain;
  }
  brighten(pixels, exposureKey / 100.0);
  Picture& pic = pictures_[std::make_pair(file, exposureKey)];
  pic = upload(pixels, /*opaque=*/false);
  pic.lastUse = frameNumber_;
  return pic.texture ? &pic : nullptr;
}

SDL_Texture* Canvas::multiplyTexture(Picture& picture) {
  if (picture.opaque) return picture.texture;  // every alpha is whole: its colours are as they are
  if (picture.forMultiply) return picture.forMultiply;
  SDL_Surface* pixels = readBack(picture);
  if (!pixels) {
    if (!readBackFailed_) {
      std::fprintf(stderr, "roomescape: cannot read pictures back here: %s; multiplied ones are drawn as they are\n",
                   SDL_GetError());
      readBackFailed_ = true;
    }
    return picture.texture;
  }
  premultiply(pixels);
  cachedBytes_ -= bytesOf(picture);
  picture.forMultiply = SDL_CreateTextureFromSurface(renderer_, pixels);
  SDL_FreeSurface(pixels);
  cachedBytes_ += bytesOf(picture);
  return picture.forMultiply ? picture.forMultiply : picture.texture;
}

// The picture's pixels, as ARGB: it is copied as it is onto a texture the renderer draws into,
// and read back from there. The renderer's own target (the frame being drawn, its clip) is put
// back afterwards.
SDL_Surface* Canvas::readBack(const Picture& picture) {
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, picture.w, picture.h);
  if (!target) return nullptr;
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = out && SDL_SetRenderTarget(renderer_, target) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    ok = SDL_RenderCopy(renderer_, picture.texture, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
    SDL_SetRenderTarget(renderer_, frame);
  }
  SDL_DestroyTexture(target);
  if (!ok && out) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  return out;
}

int Canvas::textPixels(double fontSize) const {
  return std::max(1, static_cast<int>(std::lround(fontSize * engine_.screen().scale())));
}

SDL_Texture* Canvas::textTexture(const std::string& text, int pixelSize, const Color& c, bool multiply, int* w,
                                 int* h, bool ahead) {
  const std::uint32_t rgb = (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
  const auto key = std::make_tuple(text, pixelSize, rgb, multiply);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUse = frameNumber_;
    *w = it->second.w;
    *h = it->second.h;
    return it->second.texture;
  }
  TTF_Font* font = engine_.fonts().font(pixelSize);
  if (!font || text.empty()) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{byte(c.r), byte(c.g), byte(c.b), 255});
  if (!s) return nullptr;
  if (multiply) premultiply(s);
  if (!ahead) textsRendered_.push_back(text);
  TextEntry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
  entry.w = s->w;
  entry.h = s->h;
  entry.lastUse = frameNumber_;
  SDL_FreeSurface(s);
  // Texts that have not been drawn for a while go, so a changing readout does not pile up.
  if (texts_.size() > 512) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (frameNumber_ - it->second.lastUse > 2) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
  texts_[key] = entry;
  *w = entry.w;
  *h = entry.h;
  return entry.texture;
}

void Canvas::drawFrame() {
  ++frameNumber_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const std::vector<DrawItem> items = engine_.drawList();
  std::vector<PixelBox> covers;
  const std::vector<bool> covered = coveredItems(items, covers);
  drawBackdrop(covers);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.areaOnly || offScreen(item)) continue;  // the keypad waiting beyond the right edge
    if (covered[i]) {
      keepCovered(item);
      continue;
    }
    drawItem(item);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (engine_.config().debugHotspots) drawDebugRects();
  trimCache();
  trimShapes();
}

void Canvas::drawBackdrop(const std::vector<PixelBox>& covers) {
  const Backdrop* backdrop = engine_.backdrop();
  if (!backdrop) return;
  const Screen& screen = engine_.screen();
  const PixelBox whole{0, 0, screen.pixelWidth(), screen.pixelHeight()};
  std::vector<PixelBox> bands = uncoveredParts(whole, covers);
  if (bands.empty()) {
    // Covered whole (the menu's background on a screen of the content's shape): not even decoded.
    if (auto it = pictures_.find({backdrop->file, 0}); it != pictures_.end()) it->second.lastUse = frameNumber_;
    return;
  }
  // A missing backdrop is named on standard error once, and the screen stays black behind.
  const Picture* pic = picture(backdrop->file, 0, backdrop);
  if (!pic) return;
  if (software_ && !backdropOneToOne(*backdrop, pic->fileW, pic->fileH)) bands = {whole};
  SDL_SetTextureBlendMode(pic->texture, pic->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(pic->texture, 255);
  SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
  const std::vector<Box> tiles = backdropTiles(*backdrop, screen.visibleContent());
  for (const PixelBox& band : bands) {
    const SDL_Rect clip{band.minX, band.minY, band.maxX - band.minX, band.maxY - band.minY};
    SDL_RenderSetClipRect(renderer_, band == whole ? nullptr : &clip);
    for (const Box& tile : tiles) {
      const Point a = screen.toDevice({tile.minX, tile.minY});
      const Point b = screen.toDevice({tile.maxX, tile.maxY});
      // The texture holds the part of the picture from (partX, partY): it goes where that part of
      // the whole picture would.
      const double kx = (b.x - a.x) / pic->fileW, ky = (b.y - a.y) / pic->fileH;
      const SDL_FRect dst{static_cast<float>(a.x + pic->partX * kx), static_cast<float>(a.y + pic->partY * ky),
                          static_cast<float>(pic->w * kx), static_cast<float>(pic->h * ky)};
      SDL_RenderCopyF(renderer_, pic->texture, nullptr, &dst);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// A cover must be worth the bands it cuts the backdrop into: at least this share of the screen.
constexpr double kCoverShare = 1.0 / 16;

std::vector<bool> Canvas::coveredItems(const std::vector<DrawItem>& items, std::vector<PixelBox>& covers) {
  std::vector<bool> covered(items.size(), false);
  const Screen& screen = engine_.screen();
  const double screenPixels = static_cast<double>(screen.pixelWidth()) * screen.pixelHeight();
  // From the top down: an item lies under the covers of the items drawn after it.
  for (std::size_t i = items.size(); i-- > 0;) {
    const DrawItem& item = items[i];
    if (item.areaOnly || offScreen(item)) continue;
    // Everything the item may touch, smooth edges, outlines and the font's overhang included.
    const DisplayObject& o = *item.object;
    const Box b = engine_.boundsOf(item);
    Point lo = screen.toDevice({b.minX, b.minY}), hi = screen.toDevice({b.maxX, b.maxY});
    if (o.type() == ObjectType::Image) {
      const SDL_FRect r = imageRect(item, deviceTransform(item));
      const double reach = std::hypot(r.w, r.h) / 2;  // turned any way about its centre
      const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0;
      lo = {std::min(lo.x, cx - reach), std::min(lo.y, cy - reach)};
      hi = {std::max(hi.x, cx + reach), std::max(hi.y, cy + reach)};
    }
    const double margin = 2 + (o.strokeWidth + o.fontSize / 2) * screen.scale();
    const PixelBox reach{static_cast<int>(std::floor(lo.x - margin)), static_cast<int>(std::floor(lo.y - margin)),
                         static_cast<int>(std::ceil(hi.x + margin)), static_cast<int>(std::ceil(hi.y + margin))};
    if (std::any_of(covers.begin(), covers.end(), [&](const PixelBox& c) { return c.contains(reach); })) {
      covered[i] = true;
      continue;
    }
    if (const std::optional<PixelBox> cover = opaqueCover(item)) {
      const double pixels = static_cast<double>(cover->maxX - cover->minX) * (cover->maxY - cover->minY);
      if (pixels >= kCoverShare * screenPixels) covers.push_back(*cover);
    }
  }
  return covered;
}

std::optional<PixelBox> Canvas::opaqueCover(const DrawItem& item) {
  const DisplayObject& o = *item.object;
  if (o.type() != ObjectType::Image || o.blend != BlendMode::Normal || byte(item.alpha) != 255) return std::nullopt;
  const Affine device = deviceTransform(item);
  if (std::abs(device.angle()) >= 1e-9) return std::nullopt;
  const Picture* pic = picture(o.file, o.exposure);
  if (!pic || !pic->opaque) return std::nullopt;
  // The pixels wholly inside the copy, less one at the far edges, which a renderer that cuts the
  // copy to whole pixels may leave out.
  const SDL_FRect r = imageRect(item, device);
  const Screen& screen = engine_.screen();
  PixelBox cover{std::max(0, static_cast<int>(std::ceil(r.x))), std::max(0, static_cast<int>(std::ceil(r.y))),
                 std::min(screen.pixelWidth(), static_cast<int>(std::floor(r.x + r.w)) - 1),
                 std::min(screen.pixelHeight(), static_cast<int>(std::floor(r.y + r.h)) - 1)};
  if (item.clip) {
    const Point a = screen.toDevice({item.clip->minX, item.clip->minY});
    const Point b = screen.toDevice({item.clip->maxX, item.clip->maxY});
    cover = {std::max(cover.minX, static_cast<int>(std::ceil(a.x))), std::max(cover.minY, static_cast<int>(std::ceil(a.y))),
             std::min(cover.maxX, static_cast<int>(std::floor(b.x))), std::min(cover.maxY, static_cast<int>(std::floor(b.y)))};
  }
  if (cover.empty()) return std::nullopt;
  return cover;
}

void Canvas::keepCovered(const DrawItem& item) {
  const DisplayObject& o = *item.object;
  if (o.type() != ObjectType::Image) return;
  const auto key = std::make_pair(o.file, static_cast<int>(std::lround(o.exposure * 100)));
  if (auto it = pictures_.find(key); it != pictures_.end()) it->second.lastUse = frameNumber_;
}

bool Canvas::offScreen(const DrawItem& item) const {
  const Box b = engine_.boundsOf(item);
  const Box screen = engine_.screen().visibleContent();
  Box shown = screen;
  if (item.clip) {
    shown = {std::max(screen.minX, item.clip->minX), std::max(screen.minY, item.clip->minY),
             std::min(screen.maxX, item.clip->maxX), std::min(screen.maxY, item.clip->maxY)};
  }
  return b.maxX < shown.minX || b.minX > shown.maxX || b.maxY < shown.minY || b.minY > shown.maxY;
}

void Canvas::trimCache() { makeRoom(0, std::nullopt); }

void Canvas::returnMemory(const std::function<bool()>& haveTime) {
  if (!memoryToReturn_ || !haveTime()) return;
  memoryToReturn_ = false;
#ifdef __GLIBC__
  // The C library keeps the pages of freed pictures for the next ones, but a picture of another
  // size rarely fits the hole another left, and the pages stay the game's; handed back between
  // frames they cost the next picture a fresh page only.
  malloc_trim(0);
#endif
}

std::optional<std::size_t> Canvas::wantedRank(const std::pair<std::string, int>& key) const {
  if (key.second != 0) return std::nullopt;
  auto it = wantedRank_.find(key.first);
  if (it == wantedRank_.end()) return std::nullopt;
  return it->second;
}

bool Canvas::makeRoom(std::size_t bytes, std::optional<std::size_t> forRank) {
  // Which picture goes first: the lowest (tier, order). A frame that needs room takes it first
  // from what was decoded ahead and not drawn, the unwanted then the least urgent, and then from
  // the pictures drawn longest ago. A picture decoded ahead takes it from what was decoded ahead
  // and is no longer wanted, then from the pictures drawn longest ago that are not wanted, then
  // from wanted ones less urgent than itself.
  using Order = std::pair<int, double>;
  auto order = [&](const auto& entry) -> std::optional<Order> {
    const Picture& p = entry.second;
    if (!p.texture || p.lastUse >= frameNumber_) return std::nullopt;  // on screen
    const std::optional<std::size_t> rank = wantedRank(entry.first);
    const double lessUrgent = rank ? -static_cast<double>(*rank) : 0;
    if (!forRank) {
      if (p.ahead) return Order{rank ? 1 : 0, lessUrgent};
      return Order{2, static_cast<double>(p.lastUse)};
    }
    if (rank && *rank <= *forRank) return std::nullopt;  // as wanted as the newcomer, or more
    if (rank) return Order{2, lessUrgent};
    if (p.ahead) return Order{0, 0};
    return Order{1, static_cast<double>(p.lastUse)};
  };
  while (cachedBytes_ + bytes > budget_) {
    auto first = pictures_.end();
    std::optional<Order> best;
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
      const std::optional<Order> o = order(*it);
      if (o && (!best || *o < *best)) {
        best = o;
        first = it;
      }
    }
    if (first == pictures_.end()) return false;  // what is left is on screen, or wanted more
    evict(first);
  }
  return true;
}

void Canvas::evict(std::map<std::pair<std::string, int>, Picture>::iterator it) {
  Picture& p = it->second;
  const std::size_t bytes = bytesOf(p);
  cachedBytes_ -= bytes;
  if (bytes >= kReturnedBytes) memoryToReturn_ = true;
  if (p.forMultiply && p.forMultiply != p.texture) SDL_DestroyTexture(p.forMultiply);
  SDL_DestroyTexture(p.texture);
  pictures_.erase(it);
}

std::vector<std::string> Canvas::takeDecoded() {
  std::vector<std::string> out;
  out.swap(decoded_);
  return out;
}

std::vector<std::string> Canvas::takeReadyAhead() {
  std::vector<std::string> out;
  out.swap(readyAhead_);
  return out;
}

std::vector<std::string> Canvas::takeTextsRendered() {
  std::vector<std::string> out;
  out.swap(textsRendered_);
  return out;
}

// ---- decoding ahead ----

// One picture at a time on the decoding thread: decoded pixels wait for the next idle step to be
// uploaded, and the decoding ahead adds no more than one picture's pixels to memory, as decoding
// a picture as it is drawn does. One a frame is still far more than a room needs.
constexpr std::size_t kAheadInFlight = 1;

void Canvas::decodeAhead(const std::function<bool()>& haveTime) {
  returnMemory(haveTime);
  const std::vector<std::string>& wanted = engine_.picturesWanted();
  if (wanted != wanted_) {
    wanted_ = wanted;
    wantedRank_.clear();
    for (std::size_t i = 0; i < wanted_.size(); ++i) wantedRank_.emplace(wanted_[i], i);
    notAhead_.clear();
  }
  while (decoder_ && haveTime()) {
    std::optional<PictureDecoder::Decoded> done = decoder_->take();
    if (!done) break;
    admit(std::move(*done));
  }
  // The texts the next scene shows at first are rendered too, one each time there is time: the
  // font's rendering is a good part of a first frame that has its pictures.
  for (const TextLook& t : engine_.textsWanted()) {
    if (!haveTime()) break;
    int w = 0, h = 0;
    textTexture(t.text, textPixels(t.fontSize), t.fill, t.blend == BlendMode::Multiply, &w, &h, /*ahead=*/true);
  }
#ifdef __EMSCRIPTEN__
  // The page has no threads to decode on: pictures are decoded ahead only by the browser's
  // decoder, when the page gives one (useDecoder).
  if (!decoder_) return;
#endif
  for (const std::string& file : wanted_) {
    if (decoder_ && decoder_->pendingCount() >= kAheadInFlight) break;
    if (notAhead_.count(file) || pictures_.count({file, 0}) || (decoder_ && decoder_->pending(file))) continue;
    const std::string path = engine_.resolvePicture(file);
    if (path.empty()) {
      notAhead_.insert(file);  // drawing it says it is missing
      continue;
    }
    if (!decoder_) decoder_ = std::make_unique<DecodingThread>(opaqueFormat_);
    decoder_->request(file, path);
  }
}

void Canvas::admit(PictureDecoder::Decoded done) {
  const auto key = std::make_pair(done.file, 0);
  const std::optional<std::size_t> rank = wantedRank(key);
  if (!done.surface || pictures_.count(key) || !rank) {
    if (!done.surface) notAhead_.insert(done.file);  // drawing it tells why
    if (done.surface) SDL_FreeSurface(done.surface);  // drawn meanwhile, or no longer wanted
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(done.surface->w) * static_cast<std::size_t>(done.surface->h) * 4;
  if (!makeRoom(bytes, rank)) {
    // No room without taking it from the screen or from more urgent pictures: this one and the
    // ones after it wait for the next list.
    for (std::size_t i = *rank; i < wanted_.size(); ++i) notAhead_.insert(wanted_[i]);
    SDL_FreeSurface(done.surface);
    return;
  }
  Picture pic = upload(done.surface, done.opaque, engine_.backdropFor(done.file));
  if (!pic.texture) return;
  pic.ahead = true;
  pictures_[key] = pic;
}

void Canvas::finishDecodingAhead() {
  const auto always = [] { return true; };
  decodeAhead(always);
  while (decoder_ && decoder_->pendingCount() > 0) {
    decoder_->finish();
    decodeAhead(always);
  }
}

Affine Canvas::deviceTransform(const DrawItem& item) const {
  const Screen& screen = engine_.screen();
  const Affine toDevice{screen.scale(), 0, 0, screen.scale(), screen.offsetX(), screen.offsetY()};
  return toDevice * item.transform;
}

SDL_FRect Canvas::imageRect(const DrawItem& item, const Affine& device) const {
  const DisplayObject& o = *item.object;
  const double scale = engine_.screen().scale();
  const Point c = device.apply({0, 0});
  const double w = o.width * scale, h = o.height * scale;
  return {static_cast<float>(c.x - w / 2), static_cast<float>(c.y - h / 2), static_cast<float>(w),
          static_cast<float>(h)};
}

void Canvas::drawItem(const DrawItem& item) {
  const Screen& screen = engine_.screen();
  const Affine device = deviceTransform(item);
  if (item.clip) {
    const Point a = screen.toDevice({item.clip->minX, item.clip->minY});
    const Point b = screen.toDevice({item.clip->maxX, item.clip->maxY});
    SDL_Rect clip{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                  static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
    SDL_RenderSetClipRect(renderer_, &clip);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  switch (item.object->type()) {
    case ObjectType::Image: drawImage(item, device); break;
    case ObjectType::Text: drawText(item, device); break;
    default: drawShape(item, device); break;
  }
}

void Canvas::drawImage(const DrawItem& item, const Affine& device) {
  const DisplayObject& o = *item.object;
  Picture* pic = picture(o.file, o.exposure);
  if (!pic) {
    drawPlaceholder(device, o.width, o.height);
    return;
  }
  const SDL_FRect dst = imageRect(item, device);
  // An opaque picture drawn whole needs no blending, which the software renderer does slowly.
  const bool copy = pic->opaque && o.blend == BlendMode::Normal && byte(item.alpha) == 255;
  // Multiplying, the colours carry the alpha (the picture's own, and the object's through the
  // colour), so a transparent pixel leaves what is beneath as it was.
  const bool multiply = o.blend == BlendMode::Multiply;
  SDL_Texture* texture = multiply ? multiplyTexture(*pic) : pic->texture;
  const Uint8 alpha = byte(item.alpha);
  const Uint8 tint = multiply ? alpha : 255;
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : sdlBlend(o.blend));
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_SetTextureColorMod(texture, tint, tint, tint);
  const double angle = device.angle();
  if (std::abs(angle) < 1e-9) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  }
}

void Canvas::drawText(const DrawItem& item, const Affine& device) {
  const DisplayObject& o = *item.object;
  int tw = 0, th = 0;
  SDL_Texture* tex = textTexture(o.text, textPixels(o.fontSize), o.fill.value_or(Color{1, 1, 1, 1}),
                                 o.blend == BlendMode::Multiply, &tw, &th);
  if (!tex) return;
  const Point c = device.apply({0, 0});
  const SDL_FRect dst{static_cast<float>(c.x - tw / 2.0), static_cast<float>(c.y - th / 2.0),
                      static_cast<float>(tw), static_cast<float>(th)};
  const Color col = o.fill.value_or(Color{1, 1, 1, 1});
  const Uint8 alpha = byte(item.alpha * col.a);
  // Multiplying, the texture's colours carry its alpha and the colour carries the object's.
  const Uint8 tint = o.blend == BlendMode::Multiply ? alpha : 255;
  SDL_SetTextureBlendMode(tex, sdlBlend(o.blend));
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureColorMod(tex, tint, tint, tint);
  const double angle = device.angle();
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

void Canvas::drawShape(const DrawItem& item, const Affine& device) {
  const DisplayObject& o = *item.object;
  if (o.type() == ObjectType::Line) {
    if (o.stroke && o.points.size() >= 2 && o.strokeWidth > 0) drawShapePart(item, device, ShapePart::Line, *o.stroke);
    return;
  }
  if (o.fill) drawShapePart(item, device, ShapePart::Fill, *o.fill);
  if (o.stroke && o.strokeWidth > 0) drawShapePart(item, device, ShapePart::Outline, *o.stroke);
}

void Canvas::drawShapePart(const DrawItem& item, const Affine& device, ShapePart part, const Color& color) {
  const DisplayObject& o = *item.object;
  const double scale = engine_.screen().scale();
  // The mask is made for the shape's turn and size and for where it falls within a pixel, so the
  // same shape anywhere on whole pixels shares it.
  const auto [px, fx] = splitPixel(device.tx);
  const auto [py, fy] = splitPixel(device.ty);
  Affine local = device;
  local.tx = fx;
  local.ty = fy;
  std::vector<double> key = {static_cast<double>(part), static_cast<double>(o.type()), o.width, o.height,
                             o.cornerRadius, o.radius, part == ShapePart::Fill ? 0.0 : o.strokeWidth * scale,
                             local.a, local.b, local.c, local.d, fx, fy, o.blend == BlendMode::Multiply ? 1.0 : 0.0};
  for (const Point& p : o.points) key.insert(key.end(), {p.x, p.y});
  // A shape reaching past the screen is cut to it, and that cut mask fits only where it was made.
  const Box reach = engine_.boundsOf(item);
  const double pad = o.strokeWidth + 2 / scale;
  const Point lo = engine_.screen().toDevice({reach.minX - pad, reach.minY - pad});
  const Point hi = engine_.screen().toDevice({reach.maxX + pad, reach.maxY + pad});
  const Box target = targetBox();
  Box limit{-1e9, -1e9, 1e9, 1e9};
  if (lo.x < target.minX || lo.y < target.minY || hi.x > target.maxX || hi.y > target.maxY) {
    limit = {target.minX - px, target.minY - py, target.maxX - px, target.maxY - py};
    key.insert(key.end(), {static_cast<double>(px), static_cast<double>(py)});
  }
  const ShapeMask& mask = shapeMask(key, [&]() -> std::vector<Contour> {
    if (part == ShapePart::Line) return {lineBand(transformed(local, o.points), deviceWidth(o.strokeWidth, scale))};
    const Contour outline = transformed(local, shapeOutline(o, scale));
    if (part == ShapePart::Fill) return {outline};
    return strokeBand(outline, deviceWidth(o.strokeWidth, scale));
  }, limit, o.blend == BlendMode::Multiply);
  drawMask(mask, px, py, color, item.alpha, o.blend);
}

const Canvas::ShapeMask& Canvas::shapeMask(const std::vector<double>& key,
                                           const std::function<std::vector<Contour>()>& contours, const Box& limit,
                                           bool forMultiply) {
  if (auto it = shapes_.find(key); it != shapes_.end()) {
    it->second.lastUse = frameNumber_;
    return it->second;
  }
  ShapeMask& m = shapes_[key];
  m.lastUse = frameNumber_;
  const CoverageMask cover = coverage(contours(), limit);
  if (cover.w <= 0 || cover.h <= 0) return m;
  std::vector<Uint32> pixels(cover.alpha.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Uint32 a = cover.alpha[i];
    pixels[i] = (a << 24) | (forMultiply ? a << 16 | a << 8 | a : 0xffffffu);
  }
  m.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, cover.w, cover.h);
  if (!m.texture) return m;
  SDL_UpdateTexture(m.texture, nullptr, pixels.data(), cover.w * 4);
  m.x = cover.x;
  m.y = cover.y;
  m.w = cover.w;
  m.h = cover.h;
  shapeBytes_ += pixels.size() * 4;
  return m;
}

void Canvas::drawMask(const ShapeMask& mask, int x, int y, const Color& color, double alpha, BlendMode blend) {
  if (!mask.texture) return;
  // Whole pixels, one texel to a pixel: every renderer copies the mask as it is.
  const SDL_Rect dst{x + mask.x, y + mask.y, mask.w, mask.h};
  SDL_SetTextureBlendMode(mask.texture, sdlBlend(blend));
  // Multiplying, the colour carries the alpha as the mask's colour carries the share covered:
  // what is beneath becomes dst * (1 - k + k * colour), k the share times the alpha.
  const double tint = blend == BlendMode::Multiply ? color.a * alpha : 1;
  SDL_SetTextureColorMod(mask.texture, byte(color.r * tint), byte(color.g * tint), byte(color.b * tint));
  SDL_SetTextureAlphaMod(mask.texture, byte(color.a * alpha));
  SDL_RenderCopy(renderer_, mask.texture, nullptr, &dst);
}

Box Canvas::targetBox() const {
  const Screen& s = engine_.screen();
  return {0, 0, static_cast<double>(s.pixelWidth()), static_cast<double>(s.pixelHeight())};
}

void Canvas::trimShapes() {
  if (shapeBytes_ <= shapeBudget_) return;
  // The masks drawn longest ago go first; none drawn in the frame just drawn.
  std::vector<decltype(shapes_)::iterator> old;
  for (auto it = shapes_.begin(); it != shapes_.end(); ++it) {
    if (it->second.lastUse < frameNumber_) old.push_back(it);
  }
  std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
  for (auto it : old) {
    if (shapeBytes_ <= shapeBudget_) break;
    if (it->second.texture) {
      SDL_DestroyTexture(it->second.texture);
      shapeBytes_ -= static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4;
    }
    shapes_.erase(it);
  }
}

void Canvas::drawPlaceholder(const Affine& device, double w, double h) {
  // A missing picture shows as a magenta card with a cross, so it cannot go unnoticed.
  const Contour box = {device.apply({-w / 2, -h / 2}), device.apply({w / 2, -h / 2}), device.apply({w / 2, h / 2}),
                       device.apply({-w / 2, h / 2})};
  const double width = std::max(2.0, engine_.screen().scale());
  std::vector<double> key = {-1, width};
  for (const Point& p : box) key.insert(key.end(), {p.x, p.y});
  drawMask(shapeMask(key, [&] { return std::vector<Contour>{box}; }, targetBox()), 0, 0, {1, 0, 1, 160 / 255.0}, 1,
           BlendMode::Normal);
  key[0] = -2;
  drawMask(shapeMask(key, [&] {
             std::vector<Contour> lines = strokeBand(box, width);
             lines.push_back(lineBand({box[0], box[2]}, width));
             lines.push_back(lineBand({box[1], box[3]}, width));
             return lines;
           }, targetBox()),
           0, 0, {40 / 255.0, 0, 40 / 255.0, 1}, 1, BlendMode::Normal);
}

void Canvas::drawDebugRects() {
  if (!engine_.debugRects) return;
  const Screen& screen = engine_.screen();
  const double width = std::max(2.0, screen.scale());
  for (const Box& b : engine_.debugRects()) {
    const Contour box = {screen.toDevice({b.minX, b.minY}), screen.toDevice({b.maxX, b.minY}),
                         screen.toDevice({b.maxX, b.maxY}), screen.toDevice({b.minX, b.maxY})};
    std::vector<double> key = {-3, width, box[0].x, box[0].y, box[2].x, box[2].y};
    drawMask(shapeMask(key, [&] { return std::vector<Contour>{box}; }, targetBox()), 0, 0,
             {1, 0, 200 / 255.0, 60 / 255.0}, 1, BlendMode::Normal);
    key[0] = -4;
    drawMask(shapeMask(key, [&] { return strokeBand(box, width); }, targetBox()), 0, 0,
             {1, 0, 200 / 255.0, 230 / 255.0}, 1, BlendMode::Normal);
  }
}

bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  // Closed here, not by the writer, whose close does not report a write that failed (a full disk).
  SDL_RWops* out = ok ? SDL_RWFromFile(path.c_str(), "wb") : nullptr;
  ok = out && IMG_SavePNG_RW(shot, out, 0) == 0;
  if (out && SDL_RWclose(out) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "roomescape: cannot write the picture %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
