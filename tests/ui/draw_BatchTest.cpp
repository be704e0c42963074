/*
 * Sends textured quads through a UiDrawContext into a renderer that records each draw call and
 * passes it on to a software renderer. Each case is judged twice: by the number of calls, and by
 * the pixel at (10, 10), which shows whether batching upset the paint order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteMesh.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {
namespace {

// Counts the draw calls that reach the backend.
class CountingRenderer : public Renderer {
 public:
  SoftwareRenderer inner{64, 32, 1};
  std::vector<const Image*> calls;
  Vec2 screenSize() const override { return inner.screenSize(); }
  std::unique_ptr<RenderTarget> CreateTarget(int, int) override { return nullptr; }
  const Image& pixels() { return inner.screen(); }

 protected:
  void DoClear(Color32 c) override {
    // Clear takes a float colour, so the bytes are scaled from 0..255 back to 0..1.
    inner.Clear(Color{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f});
  }
  void DoDraw(const Image* texture, std::span<const Vertex> vertices, const IndexList& indices,
              const DrawState& state, const PixelRect&) override {
    calls.push_back(texture);
    // The indices are copied out one by one because DrawTriangles is given a span of 32-bit
    // indices, not an IndexList.
    std::vector<uint32_t> idx(indices.count);
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = indices[i];
    inner.DrawTriangles(texture, vertices, std::span<const uint32_t>(idx), state);
  }
  void DoSetTarget(RenderTarget*) override {}
  Image DoReadPixels(const PixelRect&) override { return {}; }
};

struct Quad {
  const Image* texture;
  Rect pixels;
};

// Pictures used in turn batch into one call per picture when they do not overlap; where they
// overlap, the later one is still drawn over the earlier one.
TEST(UiBatch, PicturesInTurnBatchWhereOrderAllowsAndOverlapsKeepTheirOrder) {
  Image red(2, 2, {255, 0, 0, 255}), green(2, 2, {0, 255, 0, 255});
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    size_t calls;
    Color32 at10x10;
  };
  // In "overlapping" the last red quad covers part of the green one, so it cannot join the first
  // red batch: 3 calls. In the last case the final red quad starts at x 40, clear of both green
  // ones, so it can: 2 calls.
  const Case cases[] = {
      {"apart",
       {{&red, {0, 0, 8, 8}},
        {&green, {8, 0, 8, 8}},
        {&red, {16, 0, 8, 8}},
        {&green, {24, 0, 8, 8}},
        {&red, {32, 0, 8, 8}}},
       2,
       {0, 0, 0, 255}},
      {"touching edges share no pixel",
       {{&red, {0, 0, 10, 10}}, {&green, {10, 0, 10, 10}}, {&red, {10, 10, 10, 10}}},
       2,
       {255, 0, 0, 255}},
      {"overlapping",
       {{&red, {0, 0, 12, 12}}, {&green, {6, 6, 12, 12}}, {&red, {9, 9, 12, 12}}},
       3,
       {255, 0, 0, 255}},
      {"overlap under a later picture",
       {{&red, {0, 0, 12, 12}},
        {&green, {6, 6, 12, 12}},
        {&green, {30, 0, 4, 4}},
        {&red, {40, 0, 4, 4}}},
       2,
       {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    CountingRenderer r;
    r.BeginFrame(Color::Black());
    {
      // The context lives only in this block, so it is destroyed before the calls are counted and
      // the pixel is read.
      UiDrawContext ctx(r);
      for (const Quad& q : c.quads)
        SpriteMesh::Quad(q.pixels, {255, 255, 255, 255}, ctx.Batch(q.texture, {}));
    }
    EXPECT_EQ(r.calls.size(), c.calls) << c.what;
    EXPECT_EQ(r.pixels().at(10, 10), c.at10x10) << c.what;
  }
}

}  // namespace
}  // namespace hr
