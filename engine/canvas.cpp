#include "engine/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/fonts.h"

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

SDL_Color sdlColor(const Color& c, double alpha) {
  return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Points of a closed outline, in the object's own coordinates.
std::vector<Point> outline(const DisplayObject& o, double devicePixelsPerUnit) {
  std::vector<Point> pts;
  const double w = o.width / 2, h = o.height / 2;
  switch (o.type()) {
    case ObjectType::Rect:
      pts = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
      break;
    case ObjectType::RoundRect: {
      const double r = std::clamp(o.cornerRadius, 0.0, std::min(w, h));
      const int steps = std::clamp(static_cast<int>(r * devicePixelsPerUnit / 2), 3, 24);
      const Point centres[4] = {{w - r, -h + r}, {w - r, h - r}, {-w + r, h - r}, {-w + r, -h + r}};
      for (int c = 0; c < 4; ++c) {
        const double start = -90 + 90 * c;
        for (int i = 0; i <= steps; ++i) {
          const double a = (start + 90.0 * i / steps) * kPi / 180;
          pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
      }
      break;
    }
    case ObjectType::Circle: {
      const int steps = std::clamp(static_cast<int>(o.radius * devicePixelsPerUnit), 16, 128);
      for (int i = 0; i < steps; ++i) {
        const double a = 2 * kPi * i / steps;
        pts.push_back({o.radius * std::cos(a), o.radius * std::sin(a)});
      }
      break;
    }
    case ObjectType::Polygon:
      pts = o.points;
      break;
    default:
      break;
  }
  return pts;
}

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inTriangle(Point p, Point a, Point b, Point c) {
  const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping: triangles (as index triples) covering a simple polygon, convex or not.
std::vector<int> triangulate(const std::vector<Point>& poly) {
  std::vector<int> out;
  const int n = static_cast<int>(poly.size());
  if (n < 3) return out;
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = area > 0 ? i : n - 1 - i;
  int guard = 0;
  while (idx.size() > 3 && guard++ < 4 * n * n) {
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const Point a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool empty = true;
      for (int j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        if (inTriangle(poly[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: draw what is left as a fan
  }
  for (std::size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
  return out;
}

void fillPolygon(SDL_Renderer* r, const std::vector<Point>& devicePts, SDL_Color color) {
  std::vector<SDL_Vertex> verts;
  verts.reserve(devicePts.size());
  for (const Point& p : devicePts) {
    verts.push_back(SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}});
  }
  const std::vector<int> tris = triangulate(devicePts);
  if (!tris.empty()) {
    SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), tris.data(),
                       static_cast<int>(tris.size()));
  }
}

void quad(std::vector<SDL_Vertex>& v, std::vector<int>& idx, Point a, Point b, Point c, Point d,
          SDL_Color color) {
  const int base = static_cast<int>(v.size());
  for (const Point& p : {a, b, c, d}) {
    v.push_back(SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}});
  }
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A band of `width` device pixels centred on the outline (closed) or polyline (open).
void strokePath(SDL_Renderer* r, const std::vector<Point>& pts, bool closed, double width,
                SDL_Color color) {
  const std::size_t n = pts.size();
  if (n < 2 || width <= 0) return;
  const double half = std::max(width, 1.0) / 2;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  const std::size_t edges = closed ? n : n - 1;
  for (std::size_t i = 0; i < edges; ++i) {
    const Point a = pts[i], b = pts[(i + 1) % n];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0) continue;
    const double nx = -dy / len * half, ny = dx / len * half;
    // Extend each edge by half the width so that corners close.
    const double ex = closed ? dx / len * half : 0, ey = closed ? dy / len * half : 0;
    quad(v, idx, {a.x - ex + nx, a.y - ey + ny}, {b.x + ex + nx, b.y + ey + ny},
         {b.x + ex - nx, b.y + ey - ny}, {a.x - ex - nx, a.y - ey - ny}, color);
  }
  if (!idx.empty()) {
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
  }
}

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, Engine& engine) : renderer_(renderer), engine_(engine) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

Canvas::~Canvas() {
  for (auto& [key, p] : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
  }
  for (auto& [key, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
}

void Canvas::preload(const std::string& file) { picture(file, 0); }

const Canvas::Picture* Canvas::picture(const std::string& file, double exposure) {
  const int exposureKey = static_cast<int>(std::lround(exposure * 100));
  const auto key = std::make_pair(file, exposureKey);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastUse = frameNumber_;
    return it->second.texture ? &it->second : nullptr;
  }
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
  if (exposureKey != 0) {
    // Exposure multiplies the colour by 2^exposure; bake it into a texture of its own.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = rgba;
    if (surface) {
      const double gain = std::pow(2.0, exposure);
      SDL_LockSurface(surface);
      for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
          const Uint32 p = row[x];
          auto ch = [gain](Uint32 v) { return static_cast<Uint32>(std::min(255.0, v * gain)); };
          row[x] = (p & 0xff000000u) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) |
                   ch(p & 0xff);
        }
      }
      SDL_UnlockSurface(surface);
    }
  }
  if (!surface) return nullptr;
  pic.opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette;
  pic.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  pic.w = surface->w;
  pic.h = surface->h;
  pic.lastUse = frameNumber_;
  SDL_FreeSurface(surface);
  if (pic.texture) cachedBytes_ += static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) * 4;
  decoded_.push_back(path);
  return pic.texture ? &pic : nullptr;
}

SDL_Texture* Canvas::textTexture(const DisplayObject& o, int pixelSize, int* w, int* h) {
  const Color c = o.fill.value_or(Color{1, 1, 1, 1});
  const std::uint32_t rgb = (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
  const auto key = std::make_tuple(o.text, pixelSize, rgb);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUse = frameNumber_;
    *w = it->second.w;
    *h = it->second.h;
    return it->second.texture;
  }
  TTF_Font* font = FontBook::instance().font(pixelSize);
  if (!font || o.text.empty()) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, o.text.c_str(), SDL_Color{byte(c.r), byte(c.g), byte(c.b), 255});
  if (!s) return nullptr;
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
  drawBackdrop();
  for (const DrawItem& item : engine_.drawList()) {
    if (item.areaOnly || offScreen(item)) continue;  // the keypad waiting beyond the right edge
    drawItem(item);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (engine_.config().debugHotspots) drawDebugRects();
  trimCache();
}

void Canvas::drawBackdrop() {
  const Backdrop* backdrop = engine_.backdrop();
  if (!backdrop) return;
  // A missing backdrop is named on standard error once, and the screen stays black behind.
  const Picture* pic = picture(backdrop->file, 0);
  if (!pic) return;
  SDL_SetTextureBlendMode(pic->texture, pic->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(pic->texture, 255);
  SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
  const Screen& screen = engine_.screen();
  for (const Box& tile : backdropTiles(*backdrop, screen.visibleContent())) {
    const Point a = screen.toDevice({tile.minX, tile.minY});
    const Point b = screen.toDevice({tile.maxX, tile.maxY});
    const SDL_FRect dst{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x - a.x),
                        static_cast<float>(b.y - a.y)};
    SDL_RenderCopyF(renderer_, pic->texture, nullptr, &dst);
  }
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

void Canvas::trimCache() {
  while (cachedBytes_ > budget_) {
    auto oldest = pictures_.end();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
      if (!it->second.texture || it->second.lastUse >= frameNumber_) continue;
      if (oldest == pictures_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == pictures_.end()) return;  // everything left was drawn in this frame
    SDL_DestroyTexture(oldest->second.texture);
    cachedBytes_ -= static_cast<std::size_t>(oldest->second.w) * static_cast<std::size_t>(oldest->second.h) * 4;
    pictures_.erase(oldest);
  }
}

std::vector<std::string> Canvas::takeDecoded() {
  std::vector<std::string> out;
  out.swap(decoded_);
  return out;
}

void Canvas::drawItem(const DrawItem& item) {
  const Screen& screen = engine_.screen();
  const Affine toDevice{screen.scale(), 0, 0, screen.scale(), screen.offsetX(), screen.offsetY()};
  const Affine device = toDevice * item.transform;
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
  const Picture* pic = picture(o.file, o.exposure);
  if (!pic) {
    drawPlaceholder(device, o.width, o.height);
    return;
  }
  const double scale = engine_.screen().scale();
  const Point c = device.apply({0, 0});
  const double w = o.width * scale, h = o.height * scale;
  const SDL_FRect dst{static_cast<float>(c.x - w / 2), static_cast<float>(c.y - h / 2),
                      static_cast<float>(w), static_cast<float>(h)};
  // An opaque picture drawn whole needs no blending, which the software renderer does slowly.
  const bool copy = pic->opaque && o.blend == BlendMode::Normal && byte(item.alpha) == 255;
  SDL_SetTextureBlendMode(pic->texture, copy ? SDL_BLENDMODE_NONE : sdlBlend(o.blend));
  SDL_SetTextureAlphaMod(pic->texture, byte(item.alpha));
  SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
  const double angle = device.angle();
  if (std::abs(angle) < 1e-9) {
    SDL_RenderCopyF(renderer_, pic->texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, pic->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  }
}

void Canvas::drawText(const DrawItem& item, const Affine& device) {
  const DisplayObject& o = *item.object;
  const double scale = engine_.screen().scale();
  const int px = std::max(1, static_cast<int>(std::lround(o.fontSize * scale)));
  int tw = 0, th = 0;
  SDL_Texture* tex = textTexture(o, px, &tw, &th);
  if (!tex) return;
  const Point c = device.apply({0, 0});
  const SDL_FRect dst{static_cast<float>(c.x - tw / 2.0), static_cast<float>(c.y - th / 2.0),
                      static_cast<float>(tw), static_cast<float>(th)};
  const Color col = o.fill.value_or(Color{1, 1, 1, 1});
  SDL_SetTextureBlendMode(tex, sdlBlend(o.blend));
  SDL_SetTextureAlphaMod(tex, byte(item.alpha * col.a));
  const double angle = device.angle();
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

void Canvas::drawShape(const DrawItem& item, const Affine& device) {
  const DisplayObject& o = *item.object;
  const double scale = engine_.screen().scale();
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(o.blend));
  auto toDevice = [&device](const std::vector<Point>& pts) {
    std::vector<Point> out;
    out.reserve(pts.size());
    for (const Point& p : pts) out.push_back(device.apply(p));
    return out;
  };
  if (o.type() == ObjectType::Line) {
    if (o.stroke && o.points.size() >= 2) {
      strokePath(renderer_, toDevice(o.points), false, o.strokeWidth * scale,
                 sdlColor(*o.stroke, item.alpha));
    }
    return;
  }
  const std::vector<Point> pts = toDevice(outline(o, scale));
  if (o.fill) fillPolygon(renderer_, pts, sdlColor(*o.fill, item.alpha));
  if (o.stroke && o.strokeWidth > 0) {
    strokePath(renderer_, pts, true, o.strokeWidth * scale, sdlColor(*o.stroke, item.alpha));
  }
}

void Canvas::drawPlaceholder(const Affine& device, double w, double h) {
  // A missing picture shows as a magenta card with a cross, so it cannot go unnoticed.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const std::vector<Point> box = {device.apply({-w / 2, -h / 2}), device.apply({w / 2, -h / 2}),
                                  device.apply({w / 2, h / 2}), device.apply({-w / 2, h / 2})};
  fillPolygon(renderer_, box, SDL_Color{255, 0, 255, 160});
  const double width = std::max(2.0, engine_.screen().scale());
  strokePath(renderer_, box, true, width, SDL_Color{40, 0, 40, 255});
  strokePath(renderer_, {box[0], box[2]}, false, width, SDL_Color{40, 0, 40, 255});
  strokePath(renderer_, {box[1], box[3]}, false, width, SDL_Color{40, 0, 40, 255});
}

void Canvas::drawDebugRects() {
  if (!engine_.debugRects) return;
  const Screen& screen = engine_.screen();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const Box& b : engine_.debugRects()) {
    const std::vector<Point> pts = {screen.toDevice({b.minX, b.minY}), screen.toDevice({b.maxX, b.minY}),
                                    screen.toDevice({b.maxX, b.maxY}), screen.toDevice({b.minX, b.maxY})};
    fillPolygon(renderer_, pts, SDL_Color{255, 0, 200, 60});
    strokePath(renderer_, pts, true, std::max(2.0, screen.scale()), SDL_Color{255, 0, 200, 230});
  }
}

bool saveRendererPng(SDL_Renderer* renderer, int width, int height, const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "roomescape: cannot write the picture %s: %s\n", path.c_str(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
