/*
 * Checks the geometry that SpriteMesh builds for plain, aspect-fitted, nine-part and partly filled
 * sprites, without drawing any of it. A mesh test makes a sprite over a small blank texture, has
 * triangles written into a MeshBuffer, then looks for vertices at expected places or measures the
 * triangles as a whole. Local y grows upwards while image rows count from the top, so v falls as y
 * rises in the expected values. One buffer may serve several meshes, and it is cleared between
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SpriteMesh.h"

namespace hr {
namespace {

// The 32 x 16 texture makes uv values exact binary fractions: rect {8, 4, 16, 8} spans 8/32 to
// 24/32 across and 4/16 to 12/16 down, 0.25 to 0.75 both ways.
std::shared_ptr<Sprite> AtlasSprite(Rect rect) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<Image>(32, 16);
  s->rect = rect;
  return s;
}

// The result points into the buffer's own vertices, so it must be read before the buffer is
// cleared or refilled. Null means no vertex lies there.
const Vertex* At(const MeshBuffer& m, Vec2 pos) {
  for (const Vertex& v : m.vertices)
    if (std::fabs(v.pos.x - pos.x) < 1e-4f && std::fabs(v.pos.y - pos.y) < 1e-4f) return &v;
  return nullptr;
}

// Taking the absolute value per triangle makes winding irrelevant, and means overlapping triangles
// are counted twice instead of cancelling out.
float Area(const MeshBuffer& m) {
  float a = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 p = m.vertices[m.indices[i]].pos, q = m.vertices[m.indices[i + 1]].pos,
         r = m.vertices[m.indices[i + 2]].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
  }
  return a;
}

bool Covers(const MeshBuffer& m, Vec2 pt) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 p = m.vertices[m.indices[i]].pos, q = m.vertices[m.indices[i + 1]].pos,
         r = m.vertices[m.indices[i + 2]].pos;
    auto side = [&](Vec2 a, Vec2 b) {
      return (b.x - a.x) * (pt.y - a.y) - (b.y - a.y) * (pt.x - a.x);
    };
    float d1 = side(p, q), d2 = side(q, r), d3 = side(r, p);
    // Either winding is accepted, as a transform may mirror the mesh. A zero counts as inside, so
    // points on an edge are covered.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

TEST(SpriteMesh, NativeRectPutsThePivotAtTheOrigin) {
  // The expected corner is minus pivot times size, in units: 64 x 32 pixels at 32 per unit is 2 x
  // 1, and pivot {0.25, 1} puts the corner at {-0.5, -1}.
  struct Case {
    Rect rect;
    Vec2 pivot;
    float ppu;
    Rect expected;
  } cases[] = {
      {{0, 0, 64, 32}, {0.5f, 0.5f}, 32, {-1, -0.5f, 2, 1}},
      {{0, 0, 64, 32}, {0.25f, 1}, 32, {-0.5f, -1, 2, 1}},
      {{8, 4, 10, 20}, {0, 0}, 10, {0, 0, 1, 2}},
      {{0, 0, 100, 100}, {1, 0}, 0, {-1, 0, 1, 1}},  // no pixels-per-unit: the usual 100
  };
  for (const Case& c : cases) {
    Sprite s;
    s.rect = c.rect;
    s.pivot = c.pivot;
    s.pixelsPerUnit = c.ppu;
    EXPECT_EQ(SpriteMesh::NativeRect(s), c.expected) << c.pivot.x << "," << c.pivot.y;
  }
}

TEST(SpriteMesh, SimpleMapsTheAtlasRectWithItsTopAtTheLocalTop) {
  auto s = AtlasSprite({8, 4, 16, 8});  // rect y counts from the image top
  MeshBuffer m;
  // The scale applies first and flips y: local (0, 5) becomes (0, -10), then (100, 40).
  Affine toPixels = Affine::Translate({100, 50}) * Affine::Scale({2, -2});
  SpriteMesh::Simple(s.get(), {0, 0, 10, 5}, toPixels, {1, 2, 3, 4}, m);
  ASSERT_EQ(m.vertices.size(), 4u);
  ASSERT_EQ(m.indices.size(), 6u);
  const Vertex* topLeft = At(m, {100, 40});  // local (0, 5)
  const Vertex* bottomRight = At(m, {120, 50});
  ASSERT_TRUE(topLeft && bottomRight);
  EXPECT_EQ(topLeft->uv, Vec2(0.25f, 0.25f));
  EXPECT_EQ(bottomRight->uv, Vec2(0.75f, 0.75f));
  EXPECT_EQ(topLeft->color, (Color32{1, 2, 3, 4}));

  m.Clear();
  SpriteMesh::Simple(nullptr, {0, 0, 10, 5}, {}, {}, m);
  EXPECT_EQ(At(m, {0, 5})->uv, Vec2(0, 0)) << "without a sprite uv spans 0..1";
}

TEST(SpriteMesh, PreserveAspectFitsInsideAndAligns) {
  auto tall = AtlasSprite({0, 0, 10, 20});
  // Height is the limit here: 40 high allows 20 wide, and the spare 80 is split evenly, giving x =
  // 40. In the 30 x 100 case below width is the limit, and the spare 40 moves y from 10 to 30.
  EXPECT_EQ(SpriteMesh::FitAspect(tall.get(), {0, 0, 100, 40}), (Rect{40, 0, 20, 40}));
  EXPECT_EQ(SpriteMesh::FitAspect(tall.get(), {0, 0, 100, 40}, {0, 0}), (Rect{0, 0, 20, 40}));
  EXPECT_EQ(SpriteMesh::FitAspect(tall.get(), {10, 10, 30, 100}), (Rect{10, 30, 30, 60}));
  MeshBuffer m;
  SpriteMesh::Simple(tall.get(), {0, 0, 100, 40}, {}, {}, m, true);
  EXPECT_TRUE(At(m, {40, 0}) && At(m, {60, 40}));
}

TEST(SpriteMesh, SlicedKeepsCornersAndStretchesTheMiddle) {
  auto s = AtlasSprite({0, 0, 32, 16});
  // Four different borders, so that any two sides swapped would move an inner corner.
  s->borderLeft = 4, s->borderRight = 8, s->borderBottom = 2, s->borderTop = 6;
  MeshBuffer m;
  SpriteMesh::Sliced(s.get(), {0, 0, 100, 50}, {}, {}, m);
  EXPECT_EQ(m.indices.size(), 9u * 6u);
  // Inner corners: left/bottom border from the origin, right/top border from the far edges.
  const Vertex* innerBottomLeft = At(m, {4, 2});
  const Vertex* innerTopRight = At(m, {92, 44});
  ASSERT_TRUE(innerBottomLeft && innerTopRight);
  EXPECT_FLOAT_EQ(innerBottomLeft->uv.x, 4.f / 32);
  EXPECT_FLOAT_EQ(innerBottomLeft->uv.y, 1 - 2.f / 16);
  EXPECT_FLOAT_EQ(innerTopRight->uv.x, 1 - 8.f / 32);
  EXPECT_FLOAT_EQ(innerTopRight->uv.y, 6.f / 16);

  m.Clear();
  // Left and right need 12 but have 6, so both halve to 2 and 4; bottom and top need 8 but have 4,
  // giving 1 and 3.
  SpriteMesh::Sliced(s.get(), {0, 0, 6, 4}, {}, {}, m, 1.f, false);  // narrower than left + right
  EXPECT_TRUE(At(m, {2, 1})) << "borders shrink in proportion: 4:8 over 6 wide, 2:6 over 4 high";
  EXPECT_LE(m.indices.size(), 8u * 6u) << "no centre when not filled";

  m.Clear();
  SpriteMesh::Sliced(s.get(), {0, 0, 100, 50}, {}, {}, m, 2.f);
  EXPECT_TRUE(At(m, {8, 4})) << "borderScale scales the corners";

  s->borderLeft = s->borderRight = s->borderBottom = s->borderTop = 0;
  m.Clear();
  SpriteMesh::Sliced(s.get(), {0, 0, 100, 50}, {}, {}, m);
  EXPECT_EQ(m.indices.size(), 6u) << "no borders: a simple quad";
}

TEST(SpriteMesh, StraightFillsCutFromTheirOrigin) {
  auto s = AtlasSprite({0, 0, 32, 16});
  // With amount 0.3 the filled part is 30 wide or 15 high. Origin 1 keeps the far end, so u starts
  // at 0.7: the picture is cut, not squeezed.
  struct Case {
    FillMethod method;
    int origin;
    Vec2 minCorner, maxCorner;  // of the filled part, local
    float uMin;
  } cases[] = {
      {FillMethod::Horizontal, 0, {0, 0}, {30, 50}, 0},
      {FillMethod::Horizontal, 1, {70, 0}, {100, 50}, 0.7f},
      {FillMethod::Vertical, 0, {0, 0}, {100, 15}, 0},
      {FillMethod::Vertical, 1, {0, 35}, {100, 50}, 0},
  };
  for (const Case& c : cases) {
    MeshBuffer m;
    SpriteMesh::Filled(s.get(), {0, 0, 100, 50}, {}, {}, {c.method, c.origin, 0.3f}, m);
    const Vertex* lo = At(m, c.minCorner);
    ASSERT_TRUE(lo && At(m, c.maxCorner)) << int(c.method) << "/" << c.origin;
    EXPECT_NEAR(lo->uv.x, c.uMin, 1e-5f);
  }
}

TEST(SpriteMesh, RadialFillSweepsFromItsOriginInItsDirection) {
  auto s = AtlasSprite({0, 0, 32, 16});
  const Rect dest{0, 0, 100, 50};
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    Vec2 inside, outside;  // probe points, as fractions of the rectangle
  } cases[] = {
      {2, true, 0.25f, {0.6f, 0.9f}, {0.4f, 0.9f}},   // from the top towards the right
      {2, false, 0.25f, {0.4f, 0.9f}, {0.6f, 0.9f}},  // from the top towards the left
      {0, true, 0.125f, {0.3f, 0.1f}, {0.7f, 0.1f}},  // from the bottom towards the left corner
      {1, true, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},    // right, clockwise: the bottom half
      {3,
       false,
       0.75f,
       {0.1f, 0.4f},
       {0.1f, 0.6f}},  // left, counter-clockwise: all but the upper left
      {0, false, 0.99f, {0.45f, 0.05f}, {0.49f, 0.02f}},
  };
  for (const Case& c : cases) {
    MeshBuffer m;
    SpriteMesh::Filled(s.get(), dest, {}, {},
                       {FillMethod::Radial360, c.origin, c.amount, c.clockwise}, m);
    // Works without an offset because dest starts at the origin.
    auto at = [&](Vec2 f) { return Vec2{dest.width * f.x, dest.height * f.y}; };
    EXPECT_TRUE(Covers(m, at(c.inside)))
        << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount;
    EXPECT_FALSE(Covers(m, at(c.outside)))
        << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount;
  }
  // The sweep is even in fractions of the rectangle, not in true angles. From the middle of the
  // right edge to a corner is a triangle of 50 * 25 / 2 = 625 out of 5000, exactly an eighth.
  // Between eighths the area does not grow evenly with the amount, so other values would not
  // match.
  for (float amount : {0.125f, 0.375f, 0.5f, 0.875f, 1.f}) {
    MeshBuffer m;
    SpriteMesh::Filled(s.get(), dest, {}, {}, {FillMethod::Radial360, 1, amount}, m);
    EXPECT_NEAR(Area(m) / (dest.width * dest.height), amount, 1e-4f)
        << amount;  // corners sit at eighths
  }
  MeshBuffer none;
  SpriteMesh::Filled(s.get(), dest, {}, {}, {FillMethod::Radial360, 0, 0.f}, none);
  EXPECT_TRUE(none.empty());
}

TEST(SpriteMesh, UvFollowsPositionInsideFills) {
  auto s = AtlasSprite({8, 4, 16, 8});
  MeshBuffer m;
  SpriteMesh::Filled(s.get(), {0, 0, 100, 50}, {}, {}, {FillMethod::Radial360, 0, 1.f}, m);
  for (const Vertex& v : m.vertices) {
    // The position's share of the width is scaled by the rect's share of the texture, 16/32, and
    // offset by 8/32. This must hold for the vertices inside and along the edges too, or the
    // picture would bend within the fill.
    EXPECT_NEAR(v.uv.x, 0.25f + v.pos.x / 100 * 0.5f, 1e-5f);
    EXPECT_NEAR(v.uv.y, 0.25f + (1 - v.pos.y / 50) * 0.5f, 1e-5f);
  }
}

}  // namespace
}  // namespace hr
