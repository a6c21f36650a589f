#include "engine/shape_coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// How far a straight piece of a curve may stray from it, in device pixels.
constexpr double kCurveTolerance = 0.05;
// A mitred corner reaches at most this many half band widths from the corner point: a right
// angle keeps its full point, sharper corners are cut square there.
constexpr double kMiterLimit = 1.5;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double k, Point p) { return {k * p.x, k * p.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

Point unit(Point p) {
  const double len = std::hypot(p.x, p.y);
  return len > 0 ? Point{p.x / len, p.y / len} : Point{0, 0};
}

// Straight pieces for a whole circle of `radius` device pixels.
int circleSteps(double radius) {
  if (radius <= kCurveTolerance) return 16;
  const double step = std::acos(1 - kCurveTolerance / radius);
  return std::clamp(static_cast<int>(std::ceil(kPi / step)), 16, 512);
}

// The points without repeats, and without a last point equal to the first when closed.
Contour withoutRepeats(const Contour& in, bool closed) {
  Contour out;
  out.reserve(in.size());
  for (const Point& p : in) {
    if (out.empty() || std::hypot(p.x - out.back().x, p.y - out.back().y) > 1e-9) out.push_back(p);
  }
  while (closed && out.size() > 1 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) <= 1e-9) {
    out.pop_back();
  }
  return out;
}

double signedArea(const Contour& c) {
  double twice = 0;
  for (std::size_t i = 0; i < c.size(); ++i) twice += cross(c[i], c[(i + 1) % c.size()]);
  return twice / 2;
}

// The corner at `v`, where the line arrives along `u1` and leaves along `u2` (unit vectors), moved
// `d` along the normals `n1` and `n2` of the two pieces. `convex` tells whether the outline turns
// away from the side the normals point to, so that a positive `d` lies on the corner's outer side.
void offsetCorner(Contour& out, Point v, Point u1, Point u2, Point n1, Point n2, double d, bool convex) {
  const double k = 1 + dot(n1, n2);  // 2 going straight on, 0 turning right back
  const double miter = k > 1e-12 ? std::sqrt(2 / k) : std::numeric_limits<double>::infinity();
  const bool outer = convex == (d > 0);
  if (miter <= kMiterLimit || !outer) {
    // The meeting point of the two moved pieces; on the inner side of a very sharp corner it is
    // held near, so that a thin spike does not throw a point far away.
    const double reach = std::min(miter, 4.0);
    const Point m = n1 + n2;
    const double len = std::hypot(m.x, m.y);
    out.push_back(len > 1e-12 ? v + (d * reach / len) * m : v + d * n1);
    return;
  }
  // Cut square at kMiterLimit * |d| from the corner, across the direction the point would go.
  Point towards = unit(n1 + n2);
  if (towards.x == 0 && towards.y == 0) towards = u1;  // turned right back
  if (d < 0) towards = -1 * towards;
  const double reach = kMiterLimit * std::abs(d);
  const double t1 = (reach - dot(d * n1, towards)) / std::max(dot(u1, towards), 1e-9);
  const double t2 = (reach - dot(d * n2, towards)) / std::max(-dot(u2, towards), 1e-9);
  out.push_back(v + d * n1 + t1 * u1);
  out.push_back(v + d * n2 - t2 * u2);
}

// A closed outline moved `d` outwards (inwards when negative), corner by corner.
Contour offsetClosed(const Contour& c, double d) {
  Contour out;
  const std::size_t n = c.size();
  const double side = signedArea(c) >= 0 ? 1 : -1;  // so that the normals point outwards
  for (std::size_t j = 0; j < n; ++j) {
    const Point prev = c[(j + n - 1) % n], v = c[j], next = c[(j + 1) % n];
    const Point u1 = unit(v - prev), u2 = unit(next - v);
    const Point n1 = side * Point{u1.y, -u1.x}, n2 = side * Point{u2.y, -u2.x};
    offsetCorner(out, v, u1, u2, n1, n2, d, side * cross(u1, u2) > 0);
  }
  return out;
}

// One side of an open line moved `d` to the left of its way (to the right when negative).
Contour offsetOpen(const Contour& c, double d) {
  Contour out;
  const std::size_t n = c.size();
  auto normal = [](Point u) { return Point{u.y, -u.x}; };
  out.push_back(c[0] + d * normal(unit(c[1] - c[0])));
  for (std::size_t j = 1; j + 1 < n; ++j) {
    const Point u1 = unit(c[j] - c[j - 1]), u2 = unit(c[j + 1] - c[j]);
    offsetCorner(out, c[j], u1, u2, normal(u1), normal(u2), d, cross(u1, u2) > 0);
  }
  out.push_back(c[n - 1] + d * normal(unit(c[n - 1] - c[n - 2])));
  return out;
}

// The area of a pixel row that lies right of a piece of edge, accumulated as differences along the
// row: once the row is summed from the left, each pixel holds how much of it the contours cover,
// counted up by edges going down and down by edges going up.
class Accumulator {
 public:
  Accumulator(int w, int h) : w_(w), h_(h), cells_(static_cast<std::size_t>(w + 2) * h, 0.0) {}

  void edge(Point p, Point q) {
    if (p.y == q.y) return;
    double dir = 1;
    if (p.y > q.y) {
      std::swap(p, q);
      dir = -1;
    }
    const double dxdy = (q.x - p.x) / (q.y - p.y);
    const int first = std::max(0, static_cast<int>(std::floor(p.y)));
    const int last = std::min(h_, static_cast<int>(std::ceil(q.y)));
    for (int row = first; row < last; ++row) {
      const double top = std::max<double>(row, p.y), bottom = std::min<double>(row + 1, q.y);
      if (bottom <= top) continue;
      double xa = p.x + (top - p.y) * dxdy, xb = p.x + (bottom - p.y) * dxdy;
      if (xa > xb) std::swap(xa, xb);
      // Beyond the row's ends only whole pixels lie, so the piece may be pressed to them.
      xa = std::clamp(xa, 0.0, static_cast<double>(w_));
      xb = std::clamp(xb, 0.0, static_cast<double>(w_));
      span(row, xa, xb, (bottom - top) * dir);
    }
  }

  std::vector<std::uint8_t> alphas() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w_) * h_);
    for (int row = 0; row < h_; ++row) {
      double sum = 0;
      const double* cells = &cells_[static_cast<std::size_t>(row) * (w_ + 2)];
      for (int x = 0; x < w_; ++x) {
        sum += cells[x];
        const double share = std::min(1.0, std::abs(sum));
        out[static_cast<std::size_t>(row) * w_ + x] = static_cast<std::uint8_t>(std::lround(share * 255));
      }
    }
    return out;
  }

 private:
  // A piece of edge crossing the row from x `xa` to `xb` (either way) over a height `d` (signed by
  // its direction): every pixel of the row gets the part of `d` that lies right of the piece.
  void span(int row, double xa, double xb, double d) {
    double* cells = &cells_[static_cast<std::size_t>(row) * (w_ + 2)];
    // The mean, along the piece, of how much of pixel `i` lies right of it.
    auto rightShare = [xa, xb](int i) {
      const double c = i + 1;
      if (xb - xa < 1e-9) return std::clamp(c - (xa + xb) / 2, 0.0, 1.0);
      // An antiderivative of clamp(c - x, 0, 1).
      auto integral = [c](double x) {
        if (x <= c - 1) return x;
        if (x >= c) return c - 0.5;
        const double u = x - (c - 1);
        return c - 1 + u - u * u / 2;
      };
      return (integral(xb) - integral(xa)) / (xb - xa);
    };
    const int firstPixel = static_cast<int>(std::floor(xa));
    const int lastPixel = std::min(static_cast<int>(std::floor(xb)), w_);
    double before = 0;
    for (int i = firstPixel; i <= lastPixel; ++i) {
      const double share = rightShare(i);
      cells[i] += d * (share - before);
      before = share;
    }
    cells[lastPixel + 1] += d * (1 - before);
  }

  int w_, h_;
  std::vector<double> cells_;
};

}  // namespace

Contour shapeOutline(const DisplayObject& o, double devicePixelsPerUnit) {
  Contour pts;
  const double w = o.width / 2, h = o.height / 2;
  switch (o.type()) {
    case ObjectType::Rect:
      pts = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
      break;
    case ObjectType::RoundRect: {
      const double r = std::clamp(o.cornerRadius, 0.0, std::min(w, h));
      const int steps = std::max(3, (circleSteps(r * devicePixelsPerUnit) + 3) / 4);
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
      const int steps = circleSteps(o.radius * devicePixelsPerUnit);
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

std::vector<Contour> strokeBand(const Contour& outline, double width) {
  const Contour c = withoutRepeats(outline, true);
  if (c.size() < 2 || width <= 0) return {};
  Contour inner = offsetClosed(c, -width / 2);
  std::reverse(inner.begin(), inner.end());
  return {offsetClosed(c, width / 2), inner};
}

Contour lineBand(const std::vector<Point>& line, double width) {
  const Contour c = withoutRepeats(line, false);
  if (c.size() < 2 || width <= 0) return {};
  Contour band = offsetOpen(c, width / 2);
  const Contour right = offsetOpen(c, -width / 2);
  band.insert(band.end(), right.rbegin(), right.rend());
  return band;
}

CoverageMask coverage(const std::vector<Contour>& contours, const Box& limit) {
  CoverageMask mask;
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  for (const Contour& c : contours) {
    for (const Point& p : c) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return mask;
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  minX = std::max(minX, limit.minX);
  minY = std::max(minY, limit.minY);
  maxX = std::min(maxX, limit.maxX);
  maxY = std::min(maxY, limit.maxY);
  if (!(minX < maxX && minY < maxY)) return mask;
  mask.x = static_cast<int>(std::floor(minX));
  mask.y = static_cast<int>(std::floor(minY));
  mask.w = static_cast<int>(std::ceil(maxX)) - mask.x;
  mask.h = static_cast<int>(std::ceil(maxY)) - mask.y;
  Accumulator acc(mask.w, mask.h);
  const Point origin{static_cast<double>(mask.x), static_cast<double>(mask.y)};
  for (const Contour& c : contours) {
    for (std::size_t i = 0; i < c.size(); ++i) acc.edge(c[i] - origin, c[(i + 1) % c.size()] - origin);
  }
  mask.alpha = acc.alphas();
  return mask;
}

}  // namespace engine
