/*
 * Turns geometry into coverage grids and combines them. Circles, ellipses, rounded rectangles and
 * rings are sampled from a signed distance through FromSdf, polygons are filled by scanline, and
 * strokes keep the best coverage over their segments. A mask carries its own box in shared picture
 * coordinates, so At lets masks with different boxes be read against one another. Unite, Blurred,
 * Dilated and Eroded can enlarge the box, while Intersect, Subtract and Scale edit in place and
 * keep it. Path and the free functions at the end build point lists that Polygon and Stroke
 * accept.
 */
#include "tools/artgen/Mask.h"

#include <algorithm>
#include <cmath>

namespace hr::artgen {

namespace {

constexpr float kLimit = 6000;  // keeps a stray coordinate from allocating a huge box

struct Box {
  int x0, y0, x1, y1;
};

// Rounds outwards to whole pixels after padding, so the soft edge of a shape is not cut off. A
// circle at x = 10 with radius 3 spans 7 to 13 and gets columns 6 up to, but not including, 14.
Box BoundsOf(float minX, float minY, float maxX, float maxY, float pad = 1.f) {
  auto lim = [](float v) { return std::clamp(v, -kLimit, kLimit); };
  return {int(std::floor(lim(minX - pad))), int(std::floor(lim(minY - pad))),
          int(std::ceil(lim(maxX + pad))), int(std::ceil(lim(maxY + pad)))};
}

// An inverted box, as a negative radius can give, becomes a mask of zero size.
Mask MaskFor(Box b) { return Mask(b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0)); }

template <class Sdf>
Mask FromSdf(Box b, Sdf sdf) {
  Mask m = MaskFor(b);
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x) {
      // Distances are taken at the pixel centre, negative inside. Coverage falls from 1 to 0 over
      // one pixel: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
      float d = sdf(float(b.x0 + x) + 0.5f, float(b.y0 + y) + 0.5f);
      m.Local(x, y) = Clamp01(0.5f - d);
    }
  return m;
}

void AddSpan(float* row, int w, float xa, float xb, float weight) {
  xa = std::clamp(xa, 0.f, float(w));
  xb = std::clamp(xb, 0.f, float(w));
  if (xb <= xa) return;
  int ia = int(xa), ib = int(xb);
  if (ia == ib) {
    row[std::min(ia, w - 1)] += (xb - xa) * weight;
    return;
  }
  row[ia] += (float(ia + 1) - xa) * weight;
  for (int i = ia + 1; i < ib; ++i) row[i] += weight;
  // A span clamped to the right border has ib == w, which is past the last pixel and has no
  // partial part to add.
  if (ib < w) row[ib] += (xb - float(ib)) * weight;
}

// Averages 2 * hw + 1 neighbours with a running sum, so the cost does not depend on hw. Pixels
// beyond the border count as zero while norm stays fixed: 0 3 0 with hw = 1 becomes 1 1 1. Input
// is read from a copy, because the sum still needs old values after their cells are overwritten.
void BoxPass(std::vector<float>& v, int w, int h, int hw, bool horizontal) {
  float norm = 1.f / float(2 * hw + 1);
  if (horizontal) {
    std::vector<float> line(static_cast<size_t>(w));
    for (int l = 0; l < h; ++l) {
      float* row = &v[size_t(l) * w];
      std::copy(row, row + w, line.begin());
      float sum = 0;
      for (int i = 0; i <= std::min(hw, w - 1); ++i) sum += line[i];
      for (int i = 0; i < w; ++i) {
        row[i] = sum * norm;
        if (i + hw + 1 < w) sum += line[i + hw + 1];
        if (i - hw >= 0) sum -= line[i - hw];
      }
    }
    return;
  }
  // Columns run side by side so each step reads whole rows, which keeps the cache warm.
  std::vector<float> src = v, sums(static_cast<size_t>(w), 0.f);
  for (int r = 0; r <= std::min(hw, h - 1); ++r)
    for (int x = 0; x < w; ++x) sums[x] += src[size_t(r) * w + x];
  for (int y = 0; y < h; ++y) {
    float* out = &v[size_t(y) * w];
    for (int x = 0; x < w; ++x) out[x] = sums[x] * norm;
    if (y + hw + 1 < h)
      for (int x = 0; x < w; ++x) sums[x] += src[size_t(y + hw + 1) * w + x];
    if (y - hw >= 0)
      for (int x = 0; x < w; ++x) sums[x] -= src[size_t(y - hw) * w + x];
  }
}

// Replaces a value by the pick (max or min) over r neighbours on both sides, clipped at the
// border. Running it on rows and then on columns covers a square of side 2 * r + 1. The copy in
// line keeps finished results from feeding into later ones.
template <class Pick>
void RankPass(std::vector<float>& v, int w, int h, int r, bool horizontal, Pick pick) {
  int len = horizontal ? w : h, lines = horizontal ? h : w;
  std::vector<float> line(static_cast<size_t>(len));
  for (int l = 0; l < lines; ++l) {
    auto idx = [&](int i) { return horizontal ? size_t(l) * w + i : size_t(i) * w + l; };
    for (int i = 0; i < len; ++i) line[i] = v[idx(i)];
    for (int i = 0; i < len; ++i) {
      float best = line[i];
      for (int k = std::max(0, i - r); k <= std::min(len - 1, i + r); ++k)
        best = pick(best, line[k]);
      v[idx(i)] = best;
    }
  }
}

}  // namespace

Mask::Mask(int x0, int y0, int w, int h) : x0_(x0), y0_(y0), w_(w), h_(h), v_(size_t(w) * h, 0.f) {}

float Mask::At(int x, int y) const {
  int lx = x - x0_, ly = y - y0_;
  if (lx < 0 || ly < 0 || lx >= w_ || ly >= h_) return 0.f;
  return v_[size_t(ly) * w_ + lx];
}

Mask Mask::Circle(V2 c, float r) {
  return FromSdf(BoundsOf(c.x - r, c.y - r, c.x + r, c.y + r),
                 [=](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; });
}

Mask Mask::Ellipse(V2 c, float rx, float ry, float angle) {
  // The larger radius bounds the ellipse at any angle, at the price of some empty pixels.
  float e = std::max(rx, ry);
  float cs = std::cos(angle), sn = std::sin(angle);
  return FromSdf(BoundsOf(c.x - e, c.y - e, c.x + e, c.y + e), [=](float x, float y) {
    float dx = x - c.x, dy = y - c.y;
    float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
    // There is no simple exact distance to an ellipse, so this scales k0 - 1 by k0 / k1 to get an
    // estimate in pixels. With both radii 10, a point 12 away has k0 = 1.2 and k1 = 0.12, giving
    // 2. At the centre k1 is 0, hence the fallback. Both radii are divisors and must not be zero.
    float k0 = std::sqrt(u * u + v * v);
    float k1 = std::sqrt(u * u / (rx * rx) + v * v / (ry * ry));
    return k1 > 1e-6f ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
  });
}

Mask Mask::RoundRect(float x, float y, float w, float h, float radius) {
  // Capping the radius at half the shorter side keeps hx and hy from going negative: a 20 by 10
  // box with radius 8 gets r = 5, hx = 5 and hy = 0.
  float r = std::min({radius, w / 2, h / 2});
  float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
  return FromSdf(BoundsOf(x, y, x + w, y + h), [=](float px, float py) {
    float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
  });
}

Mask Mask::Ring(V2 c, float r, float width) {
  float o = r + width / 2;
  return FromSdf(BoundsOf(c.x - o, c.y - o, c.x + o, c.y + o), [=](float x, float y) {
    // The width is centred on r, so r = 44 with width 3 covers distances 42.5 to 45.5.
    return std::abs(std::hypot(x - c.x, y - c.y) - r) - width / 2;
  });
}

Mask Mask::Polygon(const std::vector<V2>& pts) { return Polygons({pts}); }

Mask Mask::Polygons(const std::vector<std::vector<V2>>& rings) {
  float minX = kLimit, minY = kLimit, maxX = -kLimit, maxY = -kLimit;
  for (auto& ring : rings)
    for (V2 p : ring) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  // With no points the limits keep their inverted start values.
  if (minX > maxX) return {};
  Box b = BoundsOf(minX, minY, maxX, maxY);
  Mask m = MaskFor(b);
  // Sub-rows per pixel row. Vertical coverage is sampled at offsets 0.1, 0.3, 0.5, 0.7 and 0.9,
  // while AddSpan is exact horizontally.
  constexpr int kSub = 5;
  struct Crossing {
    float x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (int row = 0; row < m.Height(); ++row) {
    float* out = &m.Local(0, row);
    for (int s = 0; s < kSub; ++s) {
      float sy = float(b.y0 + row) + (float(s) + 0.5f) / kSub;
      xs.clear();
      for (auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
          V2 p = ring[i], q = ring[(i + 1) % ring.size()];
          // The one-sided test counts a vertex lying on the sample line once where the outline
          // passes through it. It also drops horizontal edges, which would divide by zero below.
          if ((p.y <= sy) == (q.y <= sy)) continue;
          float t = (sy - p.y) / (q.y - p.y);
          xs.push_back({p.x + (q.x - p.x) * t - float(b.x0), q.y > p.y ? 1 : -1});
        }
      std::sort(xs.begin(), xs.end(),
                [](const Crossing& a, const Crossing& c) { return a.x < c.x; });
      int winding = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // For an outer ring with a hole wound the other way, the running sum goes 1, 0, 1, 0, so
        // the gap between the hole's edges is not filled.
        winding += xs[i].dir;
        if (winding != 0) AddSpan(out, m.Width(), xs[i].x, xs[i + 1].x, 1.f / kSub);
      }
    }
    // Summing five weights of 1/5 may round to just above 1.
    for (int x = 0; x < m.Width(); ++x) out[x] = std::min(out[x], 1.f);
  }
  return m;
}

Mask Mask::Stroke(const std::vector<V2>& pts, float w0, float w1) {
  if (pts.empty()) return {};
  if (pts.size() == 1) return Circle(pts[0], w0 / 2);
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).Length();
  float minX = kLimit, minY = kLimit, maxX = -kLimit, maxY = -kLimit, wm = std::max(w0, w1) / 2;
  for (V2 p : pts) {
    minX = std::min(minX, p.x - wm), maxX = std::max(maxX, p.x + wm);
    minY = std::min(minY, p.y - wm), maxY = std::max(maxY, p.y + wm);
  }
  Box all = BoundsOf(minX, minY, maxX, maxY);
  Mask m = MaskFor(all);
  float run = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    V2 a = pts[i - 1], d = pts[i] - a;
    // The floor keeps repeated points from dividing by zero; t is then 0 and the segment acts as a
    // dot.
    float len = d.Length(), len2 = std::max(len * len, 1e-6f);
    // Width follows distance travelled, not point index. For segments of 30 and 10 with widths 4
    // to 2, the joint lies at 30/40 and has width 2.5, so radius 1.25 on both sides.
    float ra = (w0 + (w1 - w0) * (total > 0 ? run / total : 0)) / 2;
    float rb = (w0 + (w1 - w0) * (total > 0 ? (run + len) / total : 1)) / 2;
    run += len;
    float r = std::max(ra, rb);
    Box sb = BoundsOf(std::min(a.x, pts[i].x) - r, std::min(a.y, pts[i].y) - r,
                      std::max(a.x, pts[i].x) + r, std::max(a.y, pts[i].y) + r);
    for (int y = std::max(sb.y0, all.y0); y < std::min(sb.y1, all.y1); ++y)
      for (int x = std::max(sb.x0, all.x0); x < std::min(sb.x1, all.x1); ++x) {
        V2 p{float(x) + 0.5f - a.x, float(y) + 0.5f - a.y};
        // Clamping t to the segment is what makes the caps and joints round.
        float t = std::clamp((p.x * d.x + p.y * d.y) / len2, 0.f, 1.f);
        float dist = (p - d * t).Length() - (ra + (rb - ra) * t);
        float& cell = m.Local(x - all.x0, y - all.y0);
        // Taking the maximum stops overlapping segments from adding up to a heavier edge at the
        // joints.
        cell = std::max(cell, Clamp01(0.5f - dist));
      }
  }
  return m;
}

// Adds a zero border and moves the origin back by pad, so the content keeps its picture position.
Mask Mask::Grown(int pad) const {
  Mask g(x0_ - pad, y0_ - pad, w_ + 2 * pad, h_ + 2 * pad);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) g.Local(x + pad, y + pad) = Local(x, y);
  return g;
}

Mask& Mask::Unite(const Mask& o) {
  // Handled early because an empty mask's box, at the origin by default, would otherwise stretch
  // the result.
  if (o.Empty()) return *this;
  if (Empty()) return *this = o;
  int nx0 = std::min(x0_, o.x0_), ny0 = std::min(y0_, o.y0_);
  int nx1 = std::max(x0_ + w_, o.x0_ + o.w_), ny1 = std::max(y0_ + h_, o.y0_ + o.h_);
  Mask u(nx0, ny0, nx1 - nx0, ny1 - ny0);
  for (int y = 0; y < u.h_; ++y)
    for (int x = 0; x < u.w_; ++x) {
      int wx = nx0 + x, wy = ny0 + y;
      float a = At(wx, wy), b = o.At(wx, wy);
      // Equals 1 - (1 - a) * (1 - b), which stays within 0..1: two halves give 0.75.
      u.Local(x, y) = a + b - a * b;
    }
  return *this = std::move(u);
}

Mask& Mask::Intersect(const Mask& o) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Local(x, y) *= o.At(x0_ + x, y0_ + y);
  return *this;
}

Mask& Mask::Subtract(const Mask& o) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Local(x, y) *= 1.f - o.At(x0_ + x, y0_ + y);
  return *this;
}

Mask& Mask::Scale(float k) {
  for (float& v : v_) v = Clamp01(v * k);
  return *this;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask s = *this;
  s.x0_ += dx;
  s.y0_ += dy;
  return s;
}

// Three box blurs approximate a Gaussian. Each pass spreads coverage by hw, so the box first grows
// by 3 * hw + 1: radius 5 gives hw = 3 and a border of 10.
Mask Mask::Blurred(float radius) const {
  if (radius < 0.5f || Empty()) return *this;
  int hw = std::max(1, int(std::lround(radius * 0.6f)));
  Mask g = Grown(3 * hw + 1);
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(g.v_, g.w_, g.h_, hw, true);
    BoxPass(g.v_, g.w_, g.h_, hw, false);
  }
  return g;
}

Mask Mask::Dilated(int r) const {
  if (r <= 0 || Empty()) return *this;
  Mask g = Grown(r);
  auto mx = [](float a, float b) { return std::max(a, b); };
  RankPass(g.v_, g.w_, g.h_, r, true, mx);
  RankPass(g.v_, g.w_, g.h_, r, false, mx);
  return g;
}

Mask Mask::Eroded(int r) const {
  if (r <= 0 || Empty()) return *this;
  // Growing matters even though the shape shrinks: RankPass ignores what lies outside the box, so
  // a shape touching its border would not be worn away there without a ring of zeros.
  Mask g = Grown(r);
  auto mn = [](float a, float b) { return std::min(a, b); };
  RankPass(g.v_, g.w_, g.h_, r, true, mn);
  RankPass(g.v_, g.w_, g.h_, r, false, mn);
  return g;
}

// Starts at the last point, which is not added again, and lands on end at t = 1. The constructor's
// start point means back() has something to return.
Path& Path::Curve(V2 c1, V2 c2, V2 end, int steps) {
  V2 p0 = pts_.back();
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps), u = 1 - t;
    pts_.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                   end * (t * t * t));
  }
  return *this;
}

Path& Path::Quad(V2 c, V2 end, int steps) {
  V2 p0 = pts_.back();
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps), u = 1 - t;
    pts_.push_back(p0 * (u * u) + c * (2 * u * t) + end * (t * t));
  }
  return *this;
}

Path& Path::MirrorX(float axis) {
  size_t n = pts_.size();
  // n is fixed beforehand, so appended points are not mirrored again. About axis 70, x = 131
  // becomes 9.
  for (size_t i = n; i-- > 0;) pts_.push_back({2 * axis - pts_[i].x, pts_[i].y});
  return *this;
}

// The first corner is not repeated at the end, since Polygons closes rings itself.
std::vector<V2> RegularPolygon(V2 c, float r, int n, float rotation) {
  std::vector<V2> pts;
  for (int i = 0; i < n; ++i) {
    float a = rotation + 2 * kPi * float(i) / float(n);
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

std::vector<V2> StarPoints(V2 c, float outer, float inner, int n, float rotation) {
  std::vector<V2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // Even indices are tips and odd ones notches, so n = 5 gives 10 points 36 degrees apart.
    float a = rotation + kPi * float(i) / float(n), r = i % 2 ? inner : outer;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

// Includes both ends, so steps + 1 points. Angles are ellipse parameters and match true directions
// on the axes or when rx equals ry.
std::vector<V2> Arc(V2 c, float rx, float ry, float a0, float a1, int steps) {
  std::vector<V2> pts;
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + (a1 - a0) * float(i) / float(steps);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return pts;
}

}  // namespace hr::artgen
