#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SoftwareRenderer.h"
#include "tests/render/Fixtures.h"

namespace hr {
namespace {

void Quad(Renderer& r, Rect px, Color32 color, BlendMode blend = BlendMode::Alpha,
          const Image* tex = nullptr, Rect uv = {0, 0, 1, 1}, bool gray = false) {
  Vertex v[4] = {{{px.xMin(), px.yMin()}, {uv.xMin(), uv.yMin()}, color},
                 {{px.xMax(), px.yMin()}, {uv.xMax(), uv.yMin()}, color},
                 {{px.xMax(), px.yMax()}, {uv.xMax(), uv.yMax()}, color},
                 {{px.xMin(), px.yMax()}, {uv.xMin(), uv.yMax()}, color}};
  const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
  r.DrawTriangles(tex, v, std::span<const uint16_t>(idx), {blend, gray});
}

// The same rectangle as four triangles meeting in an off-centre point: shared edges in every direction.
void Fan(Renderer& r, Rect px, Color32 color, BlendMode blend) {
  Vec2 c{px.x + px.width * 0.37f, px.y + px.height * 0.61f};
  Vertex v[5] = {{c, {}, color},
                 {{px.xMin(), px.yMin()}, {}, color},
                 {{px.xMax(), px.yMin()}, {}, color},
                 {{px.xMax(), px.yMax()}, {}, color},
                 {{px.xMin(), px.yMax()}, {}, color}};
  const uint32_t idx[12] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
  r.DrawTriangles(nullptr, v, std::span<const uint32_t>(idx), {blend});
}

bool CentreInside(int x, int y, Rect r) {
  float cx = x + 0.5f, cy = y + 0.5f;
  return cx >= r.xMin() && cx < r.xMax() && cy >= r.yMin() && cy < r.yMax();
}

TEST(SoftwareRenderer, CoversEachPixelWhoseCentreIsInsideExactlyOnce) {
  const Rect cases[] = {{0, 0, 4, 4},
                        {0.5f, 0.5f, 4, 4},
                        {0.6f, 0.6f, 4, 4},
                        {1.25f, 2.75f, 3.5f, 0.5f},
                        {1.25f, 2.25f, 3.5f, 1},
                        {2.3f, 1.7f, 9.1f, 7.9f},
                        {-3, -2, 8, 30},
                        {10.5f, 3, 20, 0.999f}};
  for (const Rect& rc : cases) {
    for (int split = 0; split < 2; ++split) {
      SoftwareRenderer r(16, 16);
      r.BeginFrame(Color::Black());
      const Color32 step{60, 0, 0, 255};
      split ? Fan(r, rc, step, BlendMode::Additive) : Quad(r, rc, step, BlendMode::Additive);
      int wrong = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          wrong += r.screen().at(x, y).r != (CentreInside(x, y, rc) ? 60 : 0);
      EXPECT_EQ(wrong, 0) << "rect " << rc.x << "," << rc.y << " " << rc.width << "x" << rc.height
                          << (split ? " as a fan" : " as a quad");
    }
  }
}

// Also when the picture's window runs past its edge, which keeps the edge texels, and when it is
// shifted by half a texel, which filters.
TEST(SoftwareRenderer, OneToOneTextureCopiesTexelsExactly) {
  auto tex = test::Quadrants(8);
  SoftwareRenderer r(16, 16);
  r.BeginFrame(Color::Black());
  Quad(r, {3, 2, 8, 8}, {255, 255, 255, 255}, BlendMode::Alpha, tex.get());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(r.screen().at(x + 3, y + 2), tex->at(x, y)) << x << "," << y;
  r.BeginFrame(Color::Black());
  Quad(r, {0, 0, 8, 8}, {255, 255, 255, 255}, BlendMode::Opaque, tex.get(), {0.5f, 0.5f, 1, 1});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(r.screen().at(x, y), tex->at(std::min(x + 4, 7), std::min(y + 4, 7)))
          << x << "," << y;
  r.BeginFrame(Color::Black());
  Quad(r, {0, 0, 8, 8}, {255, 255, 255, 255}, BlendMode::Opaque, tex.get(), {1 / 16.f, 0, 1, 1});
  const Color32 mixed = r.screen().at(3, 5);  // halfway from the blue quarter to the white one
  EXPECT_NE(mixed, tex->at(3, 5));
  EXPECT_NE(mixed, tex->at(4, 5));
  EXPECT_NEAR(mixed.g, (70 + 250) / 2, 1);
}

TEST(SoftwareRenderer, MagnifiesBilinearlyAndClampsToTheEdge) {
  Image tex(2, 1);
  tex.at(0, 0) = {0, 0, 0, 255};
  tex.at(1, 0) = {255, 255, 255, 255};
  SoftwareRenderer r(12, 1);
  r.BeginFrame(Color::Black());
  Quad(r, {0, 0, 8, 1}, {255, 255, 255, 255}, BlendMode::Opaque, &tex);
  // uv past 1 keeps the last texel
  Quad(r, {8, 0, 4, 1}, {255, 255, 255, 255}, BlendMode::Opaque, &tex, {1, 0, 1, 1});
  const int expected[12] = {0, 0, 32, 96, 159, 223, 255, 255, 255, 255, 255, 255};
  for (int x = 0; x < 12; ++x) EXPECT_NEAR(r.screen().at(x, 0).r, expected[x], 1) << "x=" << x;
}

struct BlendCase {
  const char* name;
  BlendMode mode;
  Color32 dst, src, expected;
};

TEST(SoftwareRenderer, BlendModes) {
  const BlendCase cases[] = {
      {"alpha over opaque",
       BlendMode::Alpha,
       {0, 0, 255, 255},
       {255, 0, 0, 128},
       {128, 0, 127, 255}},
      {"alpha over clear", BlendMode::Alpha, {0, 0, 0, 0}, {255, 0, 0, 128}, {128, 0, 0, 128}},
      {"alpha transparent source",
       BlendMode::Alpha,
       {10, 20, 30, 40},
       {255, 255, 255, 0},
       {10, 20, 30, 40}},
      {"additive",
       BlendMode::Additive,
       {100, 100, 100, 255},
       {200, 50, 0, 128},
       {200, 125, 100, 255}},
      {"additive saturates",
       BlendMode::Additive,
       {200, 10, 0, 90},
       {255, 255, 255, 255},
       {255, 255, 255, 90}},
      {"premultiplied",
       BlendMode::Premultiplied,
       {0, 0, 200, 255},
       {100, 0, 0, 128},
       {100, 0, 100, 255}},
      {"opaque", BlendMode::Opaque, {1, 2, 3, 4}, {10, 20, 30, 40}, {10, 20, 30, 40}},
  };
  for (const BlendCase& c : cases) {
    SoftwareRenderer r(2, 2);
    r.BeginFrame(c.dst.ToColor());
    Quad(r, {0, 0, 2, 2}, c.src, c.mode);
    Color32 got = r.screen().at(1, 1);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << int(got.r) << "," << int(got.g) << ","
                               << int(got.b) << "," << int(got.a);
  }
}

struct TintCase {
  const char* name;
  Color32 texel, vertex;
  bool gray;
  Color32 expected;
};

TEST(SoftwareRenderer, VertexColourTintsTexelsAndGreyScaleUsesLuma) {
  const TintCase cases[] = {
      {"tint", {200, 100, 50, 255}, {128, 255, 0, 255}, false, {100, 100, 0, 255}},
      {"tint alpha",
       {200, 100, 50, 255},
       {255, 255, 255, 51},
       false,
       {40, 20, 10, 255}},  // over black
      {"grey red texel", {255, 0, 0, 255}, {255, 255, 255, 255}, true, {77, 77, 77, 255}},
      {"grey green tint", {255, 255, 255, 255}, {0, 255, 0, 255}, true, {149, 149, 149, 255}},
      {"grey blue both",
       {0, 0, 255, 255},
       {0, 0, 255, 255},
       true,
       {3, 3, 3, 255}},  // 29 * 29 / 255
  };
  for (const TintCase& c : cases) {
    Image tex(1, 1, c.texel);
    SoftwareRenderer r(2, 2);
    r.BeginFrame(Color::Black());
    Quad(r, {0, 0, 2, 2}, c.vertex, BlendMode::Alpha, &tex, {0, 0, 1, 1}, c.gray);
    Color32 got = r.screen().at(0, 0);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << int(got.r) << "," << int(got.g) << ","
                               << int(got.b);
  }
}

int CountLit(const Image& img) {
  int n = 0;
  for (Color32 c : img.pixels) n += c.r > 0;
  return n;
}

TEST(SoftwareRenderer, NestedClipsIntersectAndPopRestores) {
  SoftwareRenderer r(20, 20);
  r.BeginFrame(Color::Black());
  r.PushClip({2, 2, 10, 10});
  r.PushClip({6, -5, 10, 10});  // reaches outside the outer clip and the screen
  EXPECT_EQ(r.clip(), (PixelRect{6, 2, 12, 5}));
  Quad(r, {0, 0, 20, 20}, {255, 0, 0, 255});
  EXPECT_EQ(CountLit(r.screen()), 6 * 3);
  EXPECT_EQ(r.screen().at(6, 2).r, 255);
  EXPECT_EQ(r.screen().at(12, 2).r, 0);
  r.PopClip();
  Quad(r, {0, 0, 20, 20}, {255, 0, 0, 255});
  EXPECT_EQ(CountLit(r.screen()), 100);
  r.PopClip();
  r.PopClip();  // one too many: logged, harmless
  Quad(r, {0, 0, 20, 20}, {255, 0, 0, 255});
  EXPECT_EQ(CountLit(r.screen()), 400);

  r.PushClip({3.6f, 0, 0.3f, 20});  // no pixel centre inside
  EXPECT_TRUE(r.clip().empty());
}

TEST(SoftwareRenderer, TargetsKeepTheirOwnClipsAndReadBack) {
  SoftwareRenderer r(16, 16);
  auto target = r.CreateTarget(32, 8);
  r.BeginFrame(Color::Black());
  r.PushClip({0, 0, 4, 4});
  r.SetTarget(target.get());
  EXPECT_EQ(r.size(), Vec2(32, 8));
  r.Clear({0, 0, 1, 1});
  Quad(r, {8, 2, 4, 3}, {255, 0, 0, 255});
  Image part = r.ReadPixels({6, 1, 8, 5});
  ASSERT_EQ(part.width, 8);
  ASSERT_EQ(part.height, 5);
  EXPECT_EQ(part.at(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(part.at(2, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(part.at(5, 3), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(part.at(6, 3), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(r.ReadPixels({30, 6, 10, 10}).width, 2) << "read-back is cut to the target";

  r.SetTarget(nullptr);
  Quad(r, {0, 0, 16, 16}, {0, 255, 0, 255});
  EXPECT_EQ(r.screen().at(3, 3).g, 255);
  EXPECT_EQ(r.screen().at(4, 4).g, 0) << "the screen's clip survives the switch";
}

TEST(SoftwareRenderer, DestroyingTheCurrentTargetReturnsToTheScreen) {
  SoftwareRenderer r(8, 8);
  r.BeginFrame(Color::Black());
  {
    auto target = r.CreateTarget(4, 4);
    r.SetTarget(target.get());
    Quad(r, {0, 0, 4, 4}, {0, 0, 255, 255});  // still waiting to be drawn when the target goes
  }
  EXPECT_EQ(r.target(), nullptr);
  EXPECT_EQ(r.screen().at(1, 1).b, 0);
  Quad(r, {0, 0, 8, 8}, {255, 0, 0, 255});
  EXPECT_EQ(r.screen().at(7, 7).r, 255);

  std::unique_ptr<RenderTarget> orphan;
  {
    SoftwareRenderer other(4, 4);
    orphan = other.CreateTarget(2, 2);
  }
  r.SetTarget(orphan.get());  // from a renderer that is gone: refused
  EXPECT_EQ(r.target(), nullptr);
}

TEST(SoftwareRenderer, DrawingTheScreenIntoItselfReadsWhatWasDrawnBefore) {
  SoftwareRenderer r(8, 8);
  const Image* screen = &r.screen();
  r.BeginFrame(Color::Black());
  Quad(r, {0, 0, 4, 8}, {255, 0, 0, 255});
  // The left half copied onto the right: both halves red, none of it read half-drawn.
  Quad(r, {4, 0, 4, 8}, {255, 255, 255, 255}, BlendMode::Opaque, screen, {0, 0, 0.5f, 1});
  for (int x : {1, 6}) EXPECT_EQ(r.screen().at(x, 3), (Color32{255, 0, 0, 255})) << "x=" << x;
}

TEST(SoftwareRenderer, BadGeometryIsDroppedNotDrawn) {
  LogCapture log;
  SoftwareRenderer r(8, 8);
  r.BeginFrame(Color::Black());
  Vertex v[3] = {{{0, 0}, {}, {255, 0, 0, 255}},
                 {{8, 0}, {}, {255, 0, 0, 255}},
                 {{0, 8}, {}, {255, 0, 0, 255}}};
  const uint16_t bad[3] = {0, 1, 3};
  r.DrawTriangles(nullptr, v, std::span<const uint16_t>(bad));
  EXPECT_EQ(CountLit(r.screen()), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "index out of range"));
  Image broken(4, 4);
  broken.pixels.resize(3);  // pixels that do not match the size must not be read past
  r.DrawTriangles(&broken, v);
  EXPECT_EQ(CountLit(r.screen()), 0);

  Vertex nan[3] = {v[0], v[1], v[2]};
  nan[1].pos.x = std::nanf("");
  r.DrawTriangles(nullptr, nan, std::span<const uint16_t>());
  Vertex huge[3] = {{{-1e30f, -1e30f}, {}, {255, 0, 0, 255}},
                    {{1e30f, 0}, {}, {255, 0, 0, 255}},
                    {{0, 1e30f}, {}, {255, 0, 0, 255}}};
  r.DrawTriangles(nullptr, huge, std::span<const uint16_t>());
  EXPECT_EQ(r.screen().at(4, 4).r, 255) << "a huge triangle still covers the screen";
}

// A busy scene: full-screen background, a few hundred rotated sprites, a particle mesh.
struct BusyScene {
  std::shared_ptr<Image> background = test::Gradient(640, 360);
  std::shared_ptr<Image> sprite = test::Quadrants(64);
  std::vector<Vertex> sprites, particles;
  std::vector<uint32_t> spriteIdx, particleIdx;

  BusyScene() {
    for (int i = 0; i < 400; ++i) {
      float x = float((i * 97) % 1200), y = float((i * 61) % 660), s = 48.f + float(i % 5) * 8.f;
      Vec2 c{x + s / 2, y + s / 2};
      Affine rot =
          Affine::Translate(c) * Affine::Rotate(5.7f * float(i % 7)) * Affine::Translate(-c);
      Color32 tint{255, 255, 255, uint8_t(i % 3 ? 255 : 200)};
      AddQuad(sprites, spriteIdx, rot, {x, y, s, s}, {tint, tint, tint, tint});
    }
    for (int i = 0; i < 300; ++i) {
      float x = float((i * 37) % 1260), y = float((i * 53) % 700);
      AddQuad(particles, particleIdx, {}, {x, y, 16, 16},
              {{{255, 160, 40, 200}, {255, 80, 20, 120}, {255, 255, 200, 255}, {255, 120, 0, 60}}});
    }
  }
  static void AddQuad(std::vector<Vertex>& v, std::vector<uint32_t>& idx, const Affine& m, Rect r,
                      std::array<Color32, 4> c) {
    uint32_t b = uint32_t(v.size());
    v.push_back({m.Apply({r.xMin(), r.yMin()}), {0, 0}, c[0]});
    v.push_back({m.Apply({r.xMax(), r.yMin()}), {1, 0}, c[1]});
    v.push_back({m.Apply({r.xMax(), r.yMax()}), {1, 1}, c[2]});
    v.push_back({m.Apply({r.xMin(), r.yMax()}), {0, 1}, c[3]});
    idx.insert(idx.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
  }
  void Draw(SoftwareRenderer& r) const {
    r.BeginFrame(Color::Black());
    Quad(r, {0, 0, 1280, 720}, {255, 255, 255, 255}, BlendMode::Alpha, background.get());
    r.DrawTriangles(sprite.get(), sprites, std::span<const uint32_t>(spriteIdx));
    r.DrawTriangles(nullptr, particles, std::span<const uint32_t>(particleIdx),
                    {BlendMode::Additive});
    r.EndFrame();
  }
};

// What later opaque rectangles cover is not drawn, and every pixel comes out as if it were: each
// case is drawn in one flush and again with a flush after every call (nothing can hide then).
TEST(SoftwareRenderer, LeavesOutWhatLaterOpaqueRectanglesCover) {
  using Step = std::function<void(Renderer&)>;
  auto opaqueTex = std::make_shared<Image>(8, 8, Color32{10, 200, 30, 255});
  auto holed = std::make_shared<Image>(*opaqueTex);
  holed->at(3, 4).a = 0;
  auto gradient = test::Gradient(9, 7);
  for (auto& p : gradient->pixels) p.a = 255;
  const Color32 red{220, 30, 30, 255}, blue{20, 40, 230, 255};
  auto clear = [](Renderer& r) { r.Clear({0.2f, 0.3f, 0.4f, 1}); };
  auto quad = [](Rect px, Color32 c, BlendMode b = BlendMode::Alpha, const Image* t = nullptr) {
    return [=](Renderer& r) { Quad(r, px, c, b, t); };
  };
  // The rectangle's halves as given: 0,1,2 + 2,3,0 is a quad; other pairs are not.
  auto halves = [](Rect px, Color32 c, std::array<uint16_t, 6> idx) {
    return [=](Renderer& r) {
      Vertex v[4] = {{{px.xMin(), px.yMin()}, {}, c},
                     {{px.xMax(), px.yMin()}, {}, c},
                     {{px.xMax(), px.yMax()}, {}, c},
                     {{px.xMin(), px.yMax()}, {}, c}};
      r.DrawTriangles(nullptr, v, std::span<const uint16_t>(idx));
    };
  };
  // Wide enough that a run after a hidden part starting from its own rounding would show.
  const Rect all{0, 0, 500, 128}, middle{32, 32, 64, 64};
  constexpr uint64_t kAll = 500 * 128, kMiddle = 64 * 64;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint64_t filled;  // in one flush; 0: not counted (the pixels tell)
  };
  const Case cases[] = {
      {"clear under a full quad", {clear, quad(all, red)}, kAll},
      {"a clear hides what came before it", {quad(all, red), clear}, kAll},
      {"quad in the middle", {clear, quad(all, red), quad(middle, blue)}, kAll},
      {"opaque blend ignores alpha",
       {quad(all, red), quad(middle, {20, 40, 230, 0}, BlendMode::Opaque)},
       kAll},
      {"premultiplied at full alpha",
       {quad(all, red), quad(middle, blue, BlendMode::Premultiplied)},
       kAll},
      {"opaque picture",
       {quad(all, red), quad(middle, {255, 255, 255, 255}, BlendMode::Alpha, opaqueTex.get())},
       kAll},
      // Centres on the left edge are drawn but not counted as covered: 70 x 60 drawn, 69 x 60 hidden.
      {"scaled picture under a quad off the pixel grid",
       {quad(all, {255, 255, 255, 255}, BlendMode::Alpha, gradient.get()),
        quad({40.5f, 18.25f, 70, 60}, blue)},
       kAll - 69 * 60 + 70 * 60},
      {"translucent tint",
       {quad(all, red), quad(middle, {255, 255, 255, 254}, BlendMode::Alpha, opaqueTex.get())},
       kAll + kMiddle},
      {"picture with a clear texel",
       {quad(all, red), quad(middle, {255, 255, 255, 255}, BlendMode::Alpha, holed.get())},
       kAll + kMiddle},
      {"additive", {quad(all, red), quad(middle, blue, BlendMode::Additive)}, kAll + kMiddle},
      {"hides nothing drawn after it",
       {quad(middle, blue), quad(all, {220, 30, 30, 200})},
       kAll + kMiddle},
      {"rotated",
       {quad(all, red), [&](Renderer& r) { Fan(r, middle, blue, BlendMode::Alpha); }},
       kAll + kMiddle},
      {"one half twice", {quad(all, red), halves(middle, blue, {0, 1, 2, 0, 1, 2})}, 0},
      {"halves that overlap", {quad(all, red), halves(middle, blue, {0, 1, 2, 1, 2, 3})}, 0},
      // A translucent colour over one flat colour is drawn as the colour it gives, opaque.
      {"a dim colour over a clear", {clear, quad(all, {0, 0, 0, 160})}, kAll},
      {"a dim colour over a colour", {clear, quad(all, red), quad(all, {0, 0, 0, 160})}, kAll},
      {"a dim colour over a colour drawn over since",
       {quad(all, red), quad(middle, {255, 255, 255, 255}, BlendMode::Alpha, holed.get()),
        quad(all, {0, 0, 0, 160})},
       0},
      {"a dim colour wider than the colour under it",
       {clear, quad(middle, red), quad({16, 16, 96, 96}, {0, 0, 0, 160})},
       0},
      {"a dim colour over two colours",
       {quad(all, red), quad(middle, blue), quad({16, 16, 96, 96}, {0, 0, 0, 160})},
       0},
      {"two dim quads sharing corners in one call",
       {quad(all, red),
        [](Renderer& r) {
          const Color32 dim{0, 0, 0, 160};
          Vertex v[6] = {{{0, 0}, {}, dim},   {{250, 0}, {}, dim},   {{500, 0}, {}, dim},
                         {{0, 128}, {}, dim}, {{250, 128}, {}, dim}, {{500, 128}, {}, dim}};
          const uint16_t idx[12] = {0, 1, 4, 4, 3, 0, 1, 2, 5, 5, 4, 1};
          r.DrawTriangles(nullptr, v, std::span<const uint16_t>(idx));
        }},
       kAll},
      {"cut by its clip",
       {quad(all, red),
        [&](Renderer& r) {
          r.PushClip(middle);
          Quad(r, {16, 16, 96, 96}, blue);
          r.PopClip();
        }},
       kAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoftwareRenderer batched(500, 128, 1), reference(500, 128, 1);
    for (const Step& step : c.steps) {
      step(batched);
      step(reference);
      reference.screen();
    }
    const uint64_t before = batched.filledPixels();
    ASSERT_TRUE(batched.screen().pixels == reference.screen().pixels);
    if (c.filled) EXPECT_EQ(batched.filledPixels() - before, c.filled);
  }
}

TEST(SoftwareRenderer, APictureChangedSinceItsLastDrawHidesOnlyWhileOpaque) {
  auto tex = std::make_shared<Image>(64, 64, Color32{0, 0, 255, 255});
  SoftwareRenderer r(64, 64, 1);
  for (int frame = 0; frame < 2; ++frame) {
    Quad(r, {0, 0, 64, 64}, {255, 0, 0, 255});
    Quad(r, {0, 0, 64, 64}, {255, 255, 255, 255}, BlendMode::Alpha, tex.get());
    const Image& out = r.screen();
    EXPECT_EQ(out.at(1, 1), (frame == 0 ? Color32{0, 0, 255, 255} : Color32{255, 0, 0, 255}));
    tex->at(1, 1).a = 0;
    ++tex->version;
  }
  // A copy works its answer out afresh: it may be changed before its first bump.
  Image opaque(2, 2, Color32{0, 0, 0, 255}), clear(2, 2);
  EXPECT_TRUE(opaque.FullyOpaque());
  Image copied(opaque);
  copied.at(1, 1).a = 0;
  EXPECT_FALSE(copied.FullyOpaque());
  opaque = clear;
  EXPECT_FALSE(opaque.FullyOpaque());
}

// A big picture drawn scaled the same way frame after frame is drawn from the samples it took;
// every frame must come out as a renderer drawing it for the first time draws it, hiding as much.
TEST(SoftwareRenderer, APictureScaledTheSameWayEachFrameLooksAsDrawnAfresh) {
  auto tex = test::Gradient(300, 200);
  for (auto& p : tex->pixels) p.a = 255;
  struct Frame {
    const char* what;
    Rect at;
    Color32 tint, corner;  // corner: the tint of one vertex
    Rect clip;
    bool change = false;  // new texels before the frame
  };
  const Color32 white{255, 255, 255, 255}, faded{255, 200, 150, 200};
  const Rect whole{0, 0, 520, 360}, at{10.5f, 7.25f, 500, 333.3f};
  const Frame frames[] = {
      {"first", at, faded, faded, whole},
      {"second: samples taken", at, faded, faded, whole},
      {"third: drawn from them", at, faded, faded, whole},
      {"another tint", at, white, white, whole},
      {"moved a little", {10.75f, 7.25f, 500, 333.3f}, white, white, whole},
      {"moved a little again", {10.75f, 7.25f, 500, 333.3f}, white, white, whole},
      {"new texels", {10.75f, 7.25f, 500, 333.3f}, white, white, whole, true},
      {"new texels again", {10.75f, 7.25f, 500, 333.3f}, white, white, whole},
      {"clipped", {10.75f, 7.25f, 500, 333.3f}, white, white, {40, 30, 400, 250}},
      {"clipped again", {10.75f, 7.25f, 500, 333.3f}, white, white, {40, 30, 400, 250}},
      {"a vertex of its own colour", at, white, faded, whole},
      {"a vertex of its own colour again", at, white, faded, whole},
  };
  // Each frame's clear colour differs from the last, so that all of the picture is drawn again.
  bool odd = false;
  auto draw = [&](SoftwareRenderer& r, const Frame& f) {
    r.BeginFrame({0.2f, odd ? 0.4f : 0.5f, 0.1f, 1});
    r.PushClip(f.clip);
    Vertex v[4] = {{{f.at.xMin(), f.at.yMin()}, {0, 0}, f.tint},
                   {{f.at.xMax(), f.at.yMin()}, {1, 0}, f.tint},
                   {{f.at.xMax(), f.at.yMax()}, {1, 1}, f.corner},
                   {{f.at.xMin(), f.at.yMax()}, {0, 1}, f.tint}};
    const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
    r.DrawTriangles(tex.get(), v, std::span<const uint16_t>(idx));
    r.PopClip();
    r.EndFrame();
    return r.screen();
  };
  SoftwareRenderer running(520, 360, 3);
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    odd = !odd;
    if (f.change) {
      for (auto& p : tex->pixels) p.r = uint8_t(255 - p.r);
      ++tex->version;
    }
    SoftwareRenderer fresh(520, 360, 1);
    const Image expected = draw(fresh, f);
    const uint64_t before = running.filledPixels();
    ASSERT_TRUE(draw(running, f).pixels == expected.pixels);
    // The samples' edge pixels are known to be covered, so they may hide a little more.
    EXPECT_LE(running.filledPixels() - before, fresh.filledPixels());
  }
}

// The screen keeps last frame's pixels where this frame's calls are the last frame's; each frame
// must still come out as a renderer that never drew before draws it.
TEST(SoftwareRenderer, AFrameRedrawsOnlyWhatChangedAndLooksAsDrawnAfresh) {
  // Noise scaled by an inexact factor: a span's rounding started anywhere else would show.
  auto background = std::make_shared<Image>(301, 203);
  for (size_t i = 0; i < background->pixels.size(); ++i) {
    const auto h = uint32_t(i * 2654435761u);
    background->pixels[i] = {uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), 255};
  }
  auto sprite = test::Quadrants(64);
  auto label = std::make_shared<Image>(120, 30, Color32{250, 240, 20, 255});
  struct Scene {
    Rect sprite{100, 100, 64, 64};
    Rect extra;  // a small quad drawn before the sprite when not empty
    Rect clip{0, 0, 640, 360};
    bool throughTarget = false;  // the sprite drawn into a target and read back mid-frame
  };
  struct Frame {
    const char* what;
    Scene scene;
    std::function<void()> before;  // changes to pictures ahead of the frame
    bool nothingDrawn = false;
  };
  // Moved to a pixel's fraction past a tile's last column: no tile of the old place covers it.
  const Scene plain, moved{{255.2f, 120, 64, 64}}, extra{plain.sprite, {500, 20, 30, 30}};
  const Scene clipped{plain.sprite, {}, {0, 0, 640, 130}}, target{.throughTarget = true};
  auto remade = [&] { *label = Image(120, 30, Color32{20, 240, 250, 255}); };
  auto bumped = [&] {
    label->at(5, 5) = {255, 0, 255, 255};
    ++label->version;
  };
  const Frame frames[] = {
      {"first", plain},
      {"the same again", plain, {}, true},
      {"the sprite moved", moved},
      {"a picture made anew where the old one was", moved, remade},
      {"a picture's pixels changed and said so", moved, bumped},
      {"a call added", extra},
      {"the call gone", plain},
      {"a clip", clipped},
      {"a clip again", clipped, {}, true},
      {"through a target", target},
      {"after a target", plain},
      {"the same again", plain, {}, true},
  };
  Image readBack;
  auto draw = [&](SoftwareRenderer& r, const Scene& s) {
    r.BeginFrame({0.1f, 0.2f, 0.3f, 1});
    Quad(r, {0, 0, 640, 360}, {255, 255, 255, 255}, BlendMode::Alpha, background.get());
    if (s.extra.width > 0) Quad(r, s.extra, {200, 20, 20, 255});
    r.PushClip(s.clip);
    const Image* drawn = sprite.get();
    if (s.throughTarget) {  // the screen's calls so far are drawn before the rest
      auto t = r.CreateTarget(64, 64);
      r.SetTarget(t.get());
      Quad(r, {0, 0, 64, 64}, {255, 255, 255, 255}, BlendMode::Alpha, sprite.get());
      readBack = r.ReadPixels({0, 0, 64, 64});
      r.SetTarget(nullptr);
      drawn = &readBack;
    }
    Quad(r, s.sprite, {255, 255, 255, 255}, BlendMode::Alpha, drawn);
    r.PopClip();
    Quad(r, {300, 300, 120, 30}, {255, 255, 255, 255}, BlendMode::Alpha, label.get());
    Quad(r, {0, 0, 640, 360}, {0, 0, 0, 90});
    r.EndFrame();
    return r.screen();
  };
  SoftwareRenderer running(640, 360, 3);
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    if (f.before) f.before();
    SoftwareRenderer fresh(640, 360, 1);
    const Image expected = draw(fresh, f.scene);
    const uint64_t before = running.filledPixels();
    ASSERT_TRUE(draw(running, f.scene).pixels == expected.pixels);
    if (f.nothingDrawn) EXPECT_EQ(running.filledPixels() - before, 0u);
  }
  // Only what changed is drawn again: the sprite's move, not the screen twice.
  const uint64_t before = running.filledPixels();
  draw(running, moved);
  draw(running, plain);
  EXPECT_LT(running.filledPixels() - before, uint64_t(640) * 360 / 4);
  SoftwareRenderer fresh(640, 360, 1);
  const Image expected = draw(fresh, plain);
  ASSERT_TRUE(running.screen().pixels == expected.pixels);
  running.Resize(640, 360);  // a new screen shows nothing drawn before
  ASSERT_TRUE(draw(running, plain).pixels == expected.pixels);
  // Frames that start with no clear draw over what the screen shows: the same call twice is
  // twice the blend.
  SoftwareRenderer uncleared(8, 8, 1);
  const Color32 dim{200, 0, 0, 100};
  Color32 blended{0, 0, 0, 0};
  for (int frame = 0; frame < 3; ++frame) {
    Quad(uncleared, {0, 0, 8, 8}, dim);
    uncleared.EndFrame();
    blended = Rasterizer::Blend(BlendMode::Alpha, blended, dim);
    EXPECT_EQ(uncleared.screen().at(4, 4), blended) << "frame " << frame;
  }
}

TEST(SoftwareRenderer, ThreadCountDoesNotChangeAPixel) {
  BusyScene scene;
  SoftwareRenderer one(1280, 720, 1), many(1280, 720, 5);
  scene.Draw(one);
  scene.Draw(many);
  ASSERT_TRUE(one.screen().pixels == many.screen().pixels);
}

}  // namespace
}  // namespace hr
