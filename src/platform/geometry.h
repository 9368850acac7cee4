/*
 * Plane geometry for placing and hitting things on the stage. A transform built from placement
 * values is multiplied onto its parent's to reach stage coordinates, and its inverse leads back
 * from a stage point to local ones.
 */
#pragma once
// Plane geometry for the stage: points, rectangles and 2D affine transforms.
#include <algorithm>
#include <cmath>

namespace st {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  Point centre() const { return {x + w / 2, y + h / 2}; }
  // Left and top edges are inside, right and bottom edges outside, so boxes side by side do not
  // both claim a point.
  bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  // Axis-aligned boxes intersect; touching edges count.
  bool touches(const Rect& o) const {
    return x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
  }
  // An empty box adds nothing, not even its position.
  Rect united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine place(double x, double y, double rotationDeg, double sx, double sy) {
    double r = rotationDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // scale first, then rotate clockwise (y points down), then translate
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double det() const { return a * d - b * c; }
  bool invertible() const { return std::abs(det()) > 1e-12; }
  // Needs invertible() to hold first, because a determinant of 0 would divide by zero.
  Affine inverse() const {
    double id = 1.0 / det();
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  // Square root of the area factor: scales of 2 and 8 give 4, whatever the rotation.
  double scale() const { return std::sqrt(std::abs(det())); }
  // Takes all four corners, since rotation can make any of them the extreme; the result is the
  // upright box around the turned one.
  Rect mapRect(const Rect& r) const {
    Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x); t = std::min(t, q.y);
      rr = std::max(rr, q.x); bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

}  // namespace st
