// Plain geometry of the content area: points, colours and 2D affine transforms.
#pragma once

#include <cmath>

namespace engine {

struct Point {
  double x = 0;
  double y = 0;
};

// Colours are red, green, blue and opacity as fractions from 0 to 1.
struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// An axis-aligned box; `contains` is inclusive on every edge (object hit areas).
struct Box {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool contains(Point p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};

constexpr double kPi = 3.14159265358979323846;

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty. Screen y points down, so a positive angle turns
// clockwise on screen.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine rotate(double degrees) {
    const double r = degrees * kPi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // Rotation by `degrees` about the point (px, py).
  static Affine rotateAbout(double degrees, double px, double py) {
    return translate(px, py) * rotate(degrees) * translate(-px, -py);
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  // The rotation this transform applies, in degrees.
  double angle() const { return std::atan2(b, a) * 180.0 / kPi; }
};

}  // namespace engine
