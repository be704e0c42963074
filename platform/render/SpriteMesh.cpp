/*
 * Turns sprite rectangles into vertices and triangle indices appended to a MeshBuffer. A
 * destination is fitted, sliced or cut in local units; then each point gets its uv and is moved to
 * target pixels, except in Quad, which takes pixels directly. Filled maps uv over the uncut
 * destination, so a part shows that part of the picture instead of a squeezed whole. Nothing is
 * kept between calls, and indices count from the start of the buffer, so vertices already in it
 * must stay in place.
 */
#include "platform/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {

// Maps local points of the destination rectangle onto the sprite's uv rectangle (local y up, v down).
struct UvMap {
  Rect dest;
  Rect uv;
  Vec2 operator()(Vec2 local) const {
    // With dest.x 10 and width 40, local x 20 gives tx 0.25, a quarter of the way across the uv
    // rectangle. A side of zero length maps to 0 instead of dividing by it.
    float tx = dest.width != 0 ? (local.x - dest.x) / dest.width : 0.f;
    float ty = dest.height != 0 ? (local.y - dest.y) / dest.height : 0.f;
    return {uv.x + tx * uv.width, uv.y + (1.f - ty) * uv.height};
  }
};

uint32_t Emit(MeshBuffer& out, const Affine& toPixels, Vec2 local, Vec2 uv, Color32 color) {
  out.vertices.push_back({toPixels.Apply(local), uv, color});
  return static_cast<uint32_t>(out.vertices.size() - 1);
}

// Corners come in order around the quad. Both triangles share the bl-tr diagonal and turn the same
// way.
void AddQuad(MeshBuffer& out, uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
  out.indices.insert(out.indices.end(), {bl, tl, tr, tr, br, bl});
}

void EmitRect(MeshBuffer& out, const Affine& toPixels, Rect part, const UvMap& map, Color32 color) {
  if (part.width <= 0 || part.height <= 0) return;
  auto at = [&](Vec2 p) { return Emit(out, toPixels, p, map(p), color); };
  uint32_t bl = at({part.xMin(), part.yMin()});
  uint32_t tl = at({part.xMin(), part.yMax()});
  uint32_t tr = at({part.xMax(), part.yMax()});
  uint32_t br = at({part.xMax(), part.yMin()});
  AddQuad(out, bl, tl, tr, br);
}

// Where a ray from the centre at `degrees` leaves the square -1..1.
Vec2 SquareEdge(double degrees) {
  double r = degrees * 3.14159265358979323846 / 180.0;
  double c = std::cos(r), s = std::sin(r);
  // Dividing by the longer component puts that one on the edge: 30 degrees has cosine 0.866 and
  // sine 0.5, which gives (1, 0.577). The longer one is at least about 0.707, so this cannot
  // divide by zero; the clamp below takes off rounding beyond 1.
  double k = 1.0 / std::max(std::fabs(c), std::fabs(s));
  return {float(std::clamp(c * k, -1.0, 1.0)), float(std::clamp(s * k, -1.0, 1.0))};
}

double Mod(double a, double m) {
  // fmod keeps the sign of `a`: -135 by 90 gives -45, which is then lifted to 45.
  double r = std::fmod(a, m);
  return r < 0 ? r + m : r;
}

// A fan of triangles around the centre. Its rim follows the rectangle's edge, so a point is needed
// at each corner the sweep passes as well as at its two ends.
void EmitRadial(MeshBuffer& out, const Affine& toPixels, Rect dest, const UvMap& map, Color32 color,
                const FillSettings& fill) {
  static constexpr double kStart[4] = {-90, 0, 90, 180};
  const double start = kStart[std::clamp(fill.origin, 0, 3)];
  const double dir = fill.clockwise ? -1.0 : 1.0;  // local y is up, so clockwise turns negative
  const double sweep = 360.0 * Clamp01(fill.amount);
  // Sweep distance to the first corner (corners sit at 45 + 90k degrees), in (0, 90].
  double firstCorner = Mod(dir > 0 ? 45.0 - start : start - 45.0, 90.0);
  if (firstCorner <= 0) firstCorner = 90.0;

  Vec2 centre = dest.center();
  Vec2 half = dest.size() * 0.5f;
  auto at = [&](double t) {
    // The angle is taken on the square and then stretched to the rectangle, so the corners stay at
    // 45 degrees whatever the aspect.
    Vec2 e = SquareEdge(start + dir * t);
    Vec2 p = centre + Vec2::Scale(e, half);
    return Emit(out, toPixels, p, map(p), color);
  };
  uint32_t c = Emit(out, toPixels, centre, map(centre), color);
  uint32_t prev = at(0);
  // Origin 0, clockwise, amount 0.5 sweeps 180 from -90: corners at t 45 and 135, then the end at
  // 180, three triangles in all. The strict comparison leaves a corner that is also the end to the
  // last triangle.
  for (double t = firstCorner; t < sweep; t += 90.0) {
    uint32_t next = at(t);
    out.indices.insert(out.indices.end(), {c, prev, next});
    prev = next;
  }
  uint32_t last = at(sweep);
  out.indices.insert(out.indices.end(), {c, prev, last});
}

}  // namespace

Rect SpriteMesh::NativeRect(const Sprite& sprite) {
  // A sprite without a usable scale counts as 100 pixels a unit. 200 pixels at that scale with
  // pivot.x 0.5 give x -1 and width 2.
  float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.f;
  Vec2 size = sprite.rect.size() / ppu;
  return {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
}

Rect SpriteMesh::UvRect(const Sprite* sprite) {
  if (!sprite || !sprite->valid()) return {0, 0, 1, 1};
  float w = float(sprite->texture->width), h = float(sprite->texture->height);
  return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

Rect SpriteMesh::FitAspect(const Sprite* sprite, Rect dest, Vec2 align) {
  // An empty destination goes back as it came, since the ratio below would divide by its height.
  if (!sprite || !sprite->valid() || dest.width <= 0 || dest.height <= 0) return dest;
  float aspect = sprite->rect.width / sprite->rect.height;
  Vec2 size = dest.size();
  // Only the side that is too long shrinks: a square sprite in 200 by 100 becomes 100 by 100, and
  // align.x 0.5 moves it 50 to the right.
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  return {dest.x + (dest.width - size.x) * align.x, dest.y + (dest.height - size.y) * align.y,
          size.x, size.y};
}

void SpriteMesh::Quad(Rect px, Color32 color, MeshBuffer& out, Rect uv) {
  if (px.width <= 0 || px.height <= 0) return;
  uint32_t b = static_cast<uint32_t>(out.vertices.size());
  out.vertices.push_back({{px.xMin(), px.yMin()}, {uv.xMin(), uv.yMin()}, color});
  out.vertices.push_back({{px.xMin(), px.yMax()}, {uv.xMin(), uv.yMax()}, color});
  out.vertices.push_back({{px.xMax(), px.yMax()}, {uv.xMax(), uv.yMax()}, color});
  out.vertices.push_back({{px.xMax(), px.yMin()}, {uv.xMax(), uv.yMin()}, color});
  AddQuad(out, b, b + 1, b + 2, b + 3);
}

void SpriteMesh::Simple(const Sprite* sprite, Rect dest, const Affine& toPixels, Color32 color,
                        MeshBuffer& out, bool preserveAspect) {
  if (preserveAspect) dest = FitAspect(sprite, dest);
  // The map is built on the fitted rectangle, so the whole picture still spans it.
  EmitRect(out, toPixels, dest, {dest, UvRect(sprite)}, color);
}

void SpriteMesh::Sliced(const Sprite* sprite, Rect dest, const Affine& toPixels, Color32 color,
                        MeshBuffer& out, float borderScale, bool fillCenter) {
  if (!sprite || !sprite->valid() || !sprite->hasBorder())
    return Simple(sprite, dest, toPixels, color, out);
  if (dest.width <= 0 || dest.height <= 0) return;
  const Sprite& s = *sprite;
  float l = s.borderLeft * borderScale, r = s.borderRight * borderScale;
  float b = s.borderBottom * borderScale, t = s.borderTop * borderScale;
  // Both borders shrink by one factor until they just meet: 30 and 10 in a width of 20 become 15
  // and 5. The uv borders below are not cut, so the whole border art is squeezed in.
  if (l + r > dest.width) {
    float k = dest.width / (l + r);
    l *= k, r *= k;
  }
  if (b + t > dest.height) {
    float k = dest.height / (b + t);
    b *= k, t *= k;
  }
  const float tw = float(s.texture->width), th = float(s.texture->height);
  const Rect uv = UvRect(sprite);
  const float xs[4] = {dest.xMin(), dest.xMin() + l, dest.xMax() - r, dest.xMax()};
  const float ys[4] = {dest.yMin(), dest.yMin() + b, dest.yMax() - t, dest.yMax()};
  // Taken from the unscaled borders: borderScale changes the drawn size, not which texels are
  // used.
  const float us[4] = {uv.xMin(), uv.xMin() + s.borderLeft / tw, uv.xMax() - s.borderRight / tw,
                       uv.xMax()};
  // Rows run bottom to top while v runs down, so the first row takes the largest v.
  const float vs[4] = {uv.yMax(), uv.yMax() - s.borderBottom / th, uv.yMin() + s.borderTop / th,
                       uv.yMin()};
  // The 16 grid points are shared by neighbouring cells; point (row, col) is base + row * 4 + col,
  // which holds only if all are added, even those of skipped cells.
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      out.vertices.push_back({toPixels.Apply({xs[col], ys[row]}), {us[col], vs[row]}, color});
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (!fillCenter && row == 1 && col == 1) continue;
      // A missing border or a squeezed-out middle leaves a cell with no area.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      uint32_t bl = base + uint32_t(row * 4 + col);
      AddQuad(out, bl, bl + 4, bl + 5, bl + 1);
    }
  }
}

void SpriteMesh::Filled(const Sprite* sprite, Rect dest, const Affine& toPixels, Color32 color,
                        const FillSettings& fill, MeshBuffer& out, bool preserveAspect) {
  if (preserveAspect) dest = FitAspect(sprite, dest);
  const float amount = Clamp01(fill.amount);
  // Written as a negation so that a NaN amount would also end here.
  if (!(amount > 0) || dest.width <= 0 || dest.height <= 0) return;
  const UvMap map{dest, UvRect(sprite)};
  Rect part = dest;
  switch (fill.method) {
    case FillMethod::Horizontal:
      part.width = dest.width * amount;
      // Keeps the right edge fixed: a width of 100 at amount 0.25 leaves 75..100, with the last
      // quarter of the picture. Origins other than 1 fill from the left.
      if (fill.origin == 1) part.x = dest.xMax() - part.width;
      return EmitRect(out, toPixels, part, map, color);
    case FillMethod::Vertical:
      part.height = dest.height * amount;
      if (fill.origin == 1) part.y = dest.yMax() - part.height;
      return EmitRect(out, toPixels, part, map, color);
    case FillMethod::Radial360: return EmitRadial(out, toPixels, dest, map, color, fill);
  }
}

}  // namespace hr
