#pragma once
#include <vector>

#include "tools/artgen/Color.h"

namespace hr::artgen {

// Anti-aliased coverage (0..1) over a pixel box; pixels outside the box are uncovered.
class Mask {
 public:
  Mask() = default;
  Mask(int x0, int y0, int w, int h);

  static Mask Circle(V2 c, float r);
  static Mask Ellipse(V2 c, float rx, float ry, float angle = 0);
  static Mask RoundRect(float x, float y, float w, float h, float radius);
  static Mask Rect(float x, float y, float w, float h) { return RoundRect(x, y, w, h, 0); }
  // Non-zero winding fill; several closed rings may be given for holes (wind them oppositely).
  static Mask Polygon(const std::vector<V2>& pts);
  static Mask Polygons(const std::vector<std::vector<V2>>& rings);
  // Round-capped polyline whose width runs linearly from w0 to w1 along its length.
  static Mask Stroke(const std::vector<V2>& pts, float w0, float w1);
  static Mask Stroke(const std::vector<V2>& pts, float w) { return Stroke(pts, w, w); }
  static Mask Line(V2 a, V2 b, float w) { return Stroke({a, b}, w, w); }
  static Mask Ring(V2 c, float r, float width);

  bool Empty() const { return w_ <= 0 || h_ <= 0; }
  int X0() const { return x0_; }
  int Y0() const { return y0_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  float At(int x, int y) const;
  float& Local(int lx, int ly) { return v_[size_t(ly) * w_ + lx]; }
  float Local(int lx, int ly) const { return v_[size_t(ly) * w_ + lx]; }

  Mask& Unite(const Mask& o);
  Mask& Intersect(const Mask& o);
  Mask& Subtract(const Mask& o);
  Mask& Scale(float k);
  Mask Shifted(int dx, int dy) const;
  Mask Blurred(float radius) const;
  Mask Dilated(int r) const;
  Mask Eroded(int r) const;
  // Multiplies coverage by a function of position, e.g. to fade a shape out.
  template <class F>
  Mask& Modulate(F f) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) Local(x, y) *= f(float(x0_ + x) + 0.5f, float(y0_ + y) + 0.5f);
    return *this;
  }

 private:
  Mask Grown(int pad) const;
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  std::vector<float> v_;
};

inline Mask Union(Mask a, const Mask& b) { return std::move(a.Unite(b)); }
inline Mask Intersection(Mask a, const Mask& b) { return std::move(a.Intersect(b)); }
inline Mask Difference(Mask a, const Mask& b) { return std::move(a.Subtract(b)); }

// Builds outlines from lines and cubic curves.
class Path {
 public:
  explicit Path(V2 start) { pts_.push_back(start); }
  Path& To(V2 p) {
    pts_.push_back(p);
    return *this;
  }
  Path& Curve(V2 c1, V2 c2, V2 end, int steps = 16);
  Path& Quad(V2 c, V2 end, int steps = 12);
  const std::vector<V2>& Points() const { return pts_; }
  // Mirrors the points about the vertical line x = axis, appended in reverse: half an outline
  // drawn top to bottom becomes a symmetric whole.
  Path& MirrorX(float axis);

 private:
  std::vector<V2> pts_;
};

std::vector<V2> RegularPolygon(V2 c, float r, int n, float rotation = 0);
std::vector<V2> StarPoints(V2 c, float outer, float inner, int n, float rotation = -kPi / 2);
std::vector<V2> Arc(V2 c, float rx, float ry, float a0, float a1, int steps = 32);

}  // namespace hr::artgen
