/*
 * Draws small scenes with the software renderer and compares each finished screen with a stored
 * picture. A test builds geometry in a MeshBuffer through SpriteMesh or by hand, hands it to
 * DrawMesh with its texture or null, then passes the screen to MatchesGolden. The mesh builders
 * append, so a buffer is cleared before it serves another texture or draw mode. Any change to a
 * scene's numbers needs its reference picture made again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteMesh.h"
#include "platform/render/TextRenderer.h"
#include "tests/render/Fixtures.h"
#include "tests/render/GoldenImage.h"

namespace hr {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Local units are pixels, y up, origin at `at`.
Affine LocalToPixels(Vec2 at, float degrees = 0) {
  // The rightmost factor applies first: rotate about the local origin, flip y, then move to `at`.
  // With `at` {0, 38} and no rotation, local (4, 4) lands on pixel (4, 34) and local y 34 on pixel
  // row 4.
  return Affine::Translate(at) * Affine::Scale({1, -1}) * Affine::Rotate(degrees);
}

// Paints a 2x2 square centred on `at`, directly in pixels. Drawn after a sprite, it marks where
// the sprite's local origin should fall, so a pivot error shows in the picture.
void Dot(Renderer& r, Vec2 at, Color32 c) {
  MeshBuffer m;
  SpriteMesh::Quad({at.x - 1, at.y - 1, 2, 2}, c, m);
  r.DrawMesh(nullptr, m);
}

TEST(Golden, SpriteWithPivotAndRotation) {
  SoftwareRenderer r(96, 96);
  r.BeginFrame({0.1f, 0.1f, 0.15f, 1});
  auto tex = test::Quadrants(16);
  Sprite whole;
  whole.texture = tex;
  whole.rect = {0, 0, 16, 16};
  whole.pivot = {0.25f, 0.25f};
  whole.pixelsPerUnit = 0.5f;  // 32 local units a side
  MeshBuffer m;
  SpriteMesh::Simple(&whole, SpriteMesh::NativeRect(whole), LocalToPixels({30, 60}, 30),
                     {255, 255, 255, 255}, m);
  r.DrawMesh(tex.get(), m);
  Dot(r, {30, 60}, {255, 0, 255, 255});

  // A sub-rectangle: the top-right quarter of the texture (rect y counts from the image top).
  Sprite corner = whole;
  corner.rect = {8, 0, 8, 8};
  corner.pivot = {1, 0};
  corner.pixelsPerUnit = 0.25f;
  // Without this the first sprite would be painted a second time.
  m.Clear();
  SpriteMesh::Simple(&corner, SpriteMesh::NativeRect(corner), LocalToPixels({86, 40}, -45),
                     {255, 255, 255, 200}, m);
  r.DrawMesh(tex.get(), m);
  Dot(r, {86, 40}, {255, 0, 255, 255});
  EXPECT_TRUE(test::MatchesGolden(r.screen(), "sprite_pivot_rotation"));
}

TEST(Golden, SlicedAndFilledImages) {
  SoftwareRenderer r(128, 128);
  r.BeginFrame({0.12f, 0.12f, 0.12f, 1});
  auto panelTex = test::Panel(24, 6);
  Sprite panel;
  panel.texture = panelTex;
  panel.rect = {0, 0, 24, 24};
  // These match the border painted by Panel(24, 6), leaving 24 - 6 - 6 = 12 texels for the middle.
  panel.borderLeft = panel.borderRight = panel.borderTop = panel.borderBottom = 6;
  MeshBuffer m;
  SpriteMesh::Sliced(&panel, {4, 4, 120, 30}, LocalToPixels({0, 38}), {255, 255, 255, 255}, m);
  SpriteMesh::Sliced(&panel, {0, 0, 10, 8}, LocalToPixels({110, 120}), {255, 255, 255, 255},
                     m);  // too small for its borders
  r.DrawMesh(panelTex.get(), m);

  auto tex = test::Quadrants(16);
  auto sprite = Sprite::FromImage(tex);
  // Tiles 36 pixels square with 6 pixel gaps, three to a row; the last ends at x 124 and y 122,
  // inside the 128 pixel screen.
  struct Fill {
    Rect at;
    FillSettings fill;
  } fills[] = {
      {{4, 44, 36, 36}, {FillMethod::Horizontal, 0, 0.6f}},
      {{46, 44, 36, 36}, {FillMethod::Vertical, 1, 0.3f}},
      {{88, 44, 36, 36}, {FillMethod::Radial360, 2, 0.625f, true}},
      {{4, 86, 36, 36}, {FillMethod::Radial360, 0, 0.3f, false}},
      {{46, 86, 36, 36}, {FillMethod::Radial360, 1, 0.9f, true}},
      {{88, 86, 36, 36}, {FillMethod::Horizontal, 1, 0.25f}},
  };
  m.Clear();
  for (const Fill& f : fills) {
    // Local y up with the rectangle's bottom-left at its pixel bottom-left.
    Affine to = LocalToPixels({f.at.x, f.at.y + f.at.height});
    // For the tile at {4, 44} the local origin is pixel (4, 80), so local y 36 reaches row 44, the
    // tile's top. All tiles share one texture and gather in one mesh for a single draw.
    SpriteMesh::Filled(sprite.get(), {0, 0, f.at.width, f.at.height}, to, {255, 255, 255, 255},
                       f.fill, m);
  }
  r.DrawMesh(tex.get(), m);
  EXPECT_TRUE(test::MatchesGolden(r.screen(), "sliced_filled"));
}

TEST(Golden, TextWithColourSpanAndBestFit) {
  // The reference depends on this font's glyph shapes, so a machine without it skips the test
  // instead of failing.
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "font missing: " << kFont;
  SoftwareRenderer r(128, 96);
  r.BeginFrame({0.15f, 0.2f, 0.3f, 1});
  TextRenderer text;
  TextSettings s;
  s.font = kFont;
  s.alignment = TextAnchor::MiddleCenter;
  s.bestFit = true;
  s.minSize = 6;
  s.maxSize = 40;
  s.shadow = true;
  const Vec2 box{120, 56};
  TextImage img = text.Render("Find the <color=#ff4040>red key</color> under the mat", s, box);
  ASSERT_FALSE(img.image.empty());
  // The upper limit is 40, so a smaller size proves that best fit had to shrink the text.
  EXPECT_LT(img.fontSize, 40);

  TextSettings small = s;
  small.bestFit = false;
  small.fontSize = 13;
  small.shadow = false;
  small.outline = true;
  small.outlineColor = {0, 0, 0, 1};
  small.alignment = TextAnchor::LowerRight;
  TextImage label = text.Render("<color=#40ff40cc>12</color>/30", small, {120, 28});

  MeshBuffer m;
  auto place = [&](const TextImage& t, Vec2 boxTopLeft) {
    m.Clear();
    // The offset places the rendered picture inside its layout box. The quad takes the picture's
    // own size, so texels map 1:1 to pixels.
    Vec2 tl = boxTopLeft + t.offset;
    SpriteMesh::Quad({tl.x, tl.y, float(t.image.width), float(t.image.height)},
                     {255, 255, 255, 255}, m);
    r.DrawMesh(&t.image, m);
  };
  place(img, {4, 4});
  place(label, {4, 64});
  // Twice the default fraction: 49 of the 12288 pixels may differ, where the default would allow
  // 24.
  EXPECT_TRUE(test::MatchesGolden(r.screen(), "text_span_bestfit", 2, 0.004));
}

TEST(Golden, ClipMasks) {
  SoftwareRenderer r(96, 96);
  r.BeginFrame({0.1f, 0.1f, 0.1f, 1});
  auto tex = test::Quadrants(16);
  auto sprite = Sprite::FromImage(tex);
  MeshBuffer m;
  SpriteMesh::Simple(sprite.get(), {-40, -40, 80, 80}, LocalToPixels({48, 48}, 20),
                     {255, 255, 255, 255}, m);
  r.PushClip({10.5f, 14, 60, 50});
  r.DrawMesh(tex.get(), m);
  // The first clip covers x 10.5 to 70.5 and y 14 to 64, this one x 40 to 90 and y 30 to 90. The
  // full-screen band should therefore show only in x 40 to 70.5, y 30 to 64.
  r.PushClip({40, 30, 50, 60});  // intersects with the first: only the overlap is painted
  MeshBuffer band;
  SpriteMesh::Quad({0, 0, 96, 96}, {255, 255, 0, 120}, band);
  r.DrawMesh(nullptr, band);
  r.PopClip();
  r.PopClip();
  MeshBuffer frame;
  // Spans the full width at rows 80 to 96, outside the first clip and partly outside the second,
  // so a clip left behind by either pop would cut it.
  SpriteMesh::Quad({0, 80, 96, 16}, {60, 160, 255, 255}, frame);
  r.DrawMesh(nullptr, frame);
  EXPECT_TRUE(test::MatchesGolden(r.screen(), "clip_masks"));
}

TEST(Golden, MeshWithAdditiveBlend) {
  SoftwareRenderer r(96, 96);
  r.BeginFrame({0.05f, 0.05f, 0.1f, 1});
  // Overlapping glowing blobs, each a fan whose rim fades out.
  MeshBuffer m;
  const Vec2 centres[] = {{36, 40}, {58, 44}, {46, 60}};
  const Color32 cores[] = {{255, 80, 40, 255}, {60, 255, 80, 255}, {60, 100, 255, 255}};
  for (int b = 0; b < 3; ++b) {
    // Taken before the centre is added, so it is the centre's index. Each blob adds 26 vertices,
    // so the second has base 26 and its first triangle is 26, 27, 28.
    uint32_t base = uint32_t(m.vertices.size());
    m.vertices.push_back({centres[b], {}, cores[b]});
    // The inclusive bound repeats the starting angle at i = 24, which closes the circle: 25 rim
    // vertices make 24 triangles.
    for (int i = 0; i <= 24; ++i) {
      float a = float(i) / 24.f * 6.2831853f;
      Color32 rim = cores[b];
      // Keeping the core's colour and dropping just alpha makes the glow fade without shifting
      // hue.
      rim.a = 0;
      m.vertices.push_back({centres[b] + Vec2(std::cos(a), std::sin(a)) * 28.f, {}, rim});
      if (i > 0)
        m.indices.insert(m.indices.end(), {base, base + uint32_t(i), base + uint32_t(i) + 1});
    }
  }
  r.DrawMesh(nullptr, m, {BlendMode::Additive});
  EXPECT_TRUE(test::MatchesGolden(r.screen(), "additive_mesh"));
}

TEST(Golden, GreyScale) {
  SoftwareRenderer r(96, 96);
  r.BeginFrame({0.3f, 0.1f, 0.1f, 1});
  auto tex = test::Quadrants(16);
  auto sprite = Sprite::FromImage(tex);
  MeshBuffer m;
  SpriteMesh::Simple(sprite.get(), {4, 4, 40, 88}, LocalToPixels({0, 96}), {255, 255, 255, 255}, m);
  r.DrawMesh(tex.get(), m);
  // Otherwise the left sprite, meant to stay in colour as the comparison, would be drawn again in
  // grey.
  m.Clear();
  SpriteMesh::Simple(sprite.get(), {52, 4, 40, 88}, LocalToPixels({0, 96}), {255, 200, 120, 255},
                     m);
  r.DrawMesh(tex.get(), m, {BlendMode::Alpha, true});
  EXPECT_TRUE(test::MatchesGolden(r.screen(), "grayscale"));
}

}  // namespace
}  // namespace hr
