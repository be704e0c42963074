#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/SdlTextureCache.h"
#include "platform/render/SdlWindowRenderer.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteMesh.h"
#include "tests/render/Fixtures.h"
#include "tests/render/GoldenImage.h"

namespace hr {
namespace {

// SDL's dummy driver with its software renderer by default; HR_REAL_WINDOW=1 (e.g. under
// xvfb-run) takes the platform's driver and an accelerated renderer when there is one. GL drivers
// and D-Bus leak at exit from libraries already unloaded, so such runs need ASAN_OPTIONS=detect_leaks=0.
bool RealWindow() {
  const char* v = std::getenv("HR_REAL_WINDOW");
  return v && std::strcmp(v, "1") == 0;
}

class SdlWindowRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RealWindow()) {
      if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::strcmp(d, "dummy") == 0)
        unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    LogCapture log;
    WindowSettings s;
    s.title = "render test";
    s.width = 96;
    s.height = 96;
    s.resizable = false;
    s.vsync = false;
    s.softwareOnly = !RealWindow();
    window = SdlWindowRenderer::Create(s);
    if (!window) {
      std::string why = log.messages().empty() ? "unknown" : log.messages().back().text;
      GTEST_SKIP() << "no window: " << why;
    }
  }
  std::unique_ptr<SdlWindowRenderer> window;
};

// One frame using every feature both backends share; returns the screen before presenting.
Image DrawScene(Renderer& r, const Image& sprite) {
  r.BeginFrame({0.1f, 0.15f, 0.2f, 1});
  MeshBuffer m;
  SpriteMesh::Quad({4, 4, 40, 20}, {255, 0, 0, 160}, m);
  SpriteMesh::Quad({24, 12, 40, 20}, {0, 255, 0, 160}, m);
  r.DrawMesh(nullptr, m);
  m.Clear();
  SpriteMesh::Quad({50, 40, 16, 16}, {255, 255, 255, 255}, m);  // texels 1:1
  SpriteMesh::Quad({4, 40, 40, 40}, {255, 255, 255, 255}, m);   // magnified
  r.DrawMesh(&sprite, m);
  m.Clear();
  SpriteMesh::Quad({70, 40, 20, 40}, {255, 220, 180, 255}, m);
  r.DrawMesh(&sprite, m, {BlendMode::Alpha, true});
  r.PushClip({60, 4, 30, 30});
  m.Clear();
  SpriteMesh::Quad({50, 0, 46, 40}, {120, 60, 255, 255}, m);
  SpriteMesh::Quad({70, 10, 26, 10}, {200, 200, 0, 255}, m);
  r.DrawMesh(nullptr, m, {BlendMode::Additive});
  r.PopClip();

  auto target = r.CreateTarget(32, 16);
  r.SetTarget(target.get());
  r.Clear({1, 1, 1, 1});
  m.Clear();
  SpriteMesh::Quad({0, 0, 16, 16}, {0, 0, 0, 255}, m);
  r.DrawMesh(nullptr, m);
  Image fromTarget = r.ReadPixels({0, 0, 32, 16});
  r.SetTarget(nullptr);
  m.Clear();
  SpriteMesh::Quad({4, 84, 32, 8}, {255, 255, 255, 255}, m, {0, 0.25f, 1, 0.5f});
  r.DrawMesh(&fromTarget, m);
  return r.ReadPixels({0, 0, 96, 96});
}

TEST_F(SdlWindowRendererTest, DrawsTheSameFrameAsTheSoftwareRenderer) {
  auto sprite = test::Quadrants(16);
  SoftwareRenderer soft(96, 96);
  Image expected = DrawScene(soft, *sprite);
  Image actual = DrawScene(*window, *sprite);
  window->EndFrame();
  test::ImageDiff d = test::CompareImages(expected, actual, 2);
  std::cout << "[sdl] " << window->rendererName() << ": " << d.mismatched
            << " pixels off by more than 2, max " << d.maxDelta << "\n";
  // Edges and filtering of magnified texels may differ by a pixel; colours, blending, clips must not.
  EXPECT_TRUE(test::ImagesMatch(expected, actual, "sdl_vs_software", 12, 0.06))
      << window->rendererName() << (window->accelerated() ? " accelerated" : " software");
}

TEST_F(SdlWindowRendererTest, RenderTargetsReadBackTheirPixels) {
  auto target = window->CreateTarget(20, 10);
  ASSERT_TRUE(target);
  window->BeginFrame(Color::Black());
  window->SetTarget(target.get());
  EXPECT_EQ(window->size(), Vec2(20, 10));
  EXPECT_EQ(window->ReadPixels({0, 0, 20, 10}).at(5, 5), (Color32{0, 0, 0, 0}))
      << "new targets start clear";
  MeshBuffer m;
  SpriteMesh::Quad({2, 3, 5, 4}, {10, 200, 30, 255}, m);
  window->DrawMesh(nullptr, m);
  Image px = window->ReadPixels({0, 0, 10, 10});
  ASSERT_EQ(px.width, 10);
  EXPECT_EQ(px.at(2, 3), (Color32{10, 200, 30, 255}));
  EXPECT_EQ(px.at(6, 6), (Color32{10, 200, 30, 255}));
  EXPECT_EQ(px.at(7, 6).a, 0);
  EXPECT_EQ(px.at(6, 7).a, 0);
  target.reset();  // while current
  EXPECT_EQ(window->target(), nullptr);
  window->EndFrame();
}

Color32 DrawAndRead(SdlWindowRenderer& w, const Image& img) {
  w.BeginFrame(Color::Black());
  MeshBuffer m;
  SpriteMesh::Quad({0, 0, 8, 8}, {255, 255, 255, 255}, m);
  w.DrawMesh(&img, m);
  Color32 c = w.ReadPixels({4, 4, 1, 1}).at(0, 0);
  w.EndFrame();
  return c;
}

TEST_F(SdlWindowRendererTest, TextureCacheNoticesChangedAndReplacedImages) {
  Image img(4, 4, {255, 0, 0, 255});
  EXPECT_EQ(DrawAndRead(*window, img), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(DrawAndRead(*window, img), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(window->textures().uploads(), 1u) << "unchanged images are not uploaded again";

  std::fill(img.pixels.begin(), img.pixels.end(), Color32{0, 255, 0, 255});
  ++img.version;
  EXPECT_EQ(DrawAndRead(*window, img), (Color32{0, 255, 0, 255}));

  // A new picture in the same Image object with the version it started with, as happens when a
  // freed Image's address is reused.
  img = Image(4, 4, {0, 0, 255, 255});
  EXPECT_EQ(DrawAndRead(*window, img), (Color32{0, 0, 255, 255}));
  std::fill(img.pixels.begin(), img.pixels.end(),
            Color32{255, 255, 0, 255});  // same buffer, no bump
  EXPECT_EQ(DrawAndRead(*window, img), (Color32{255, 255, 0, 255}));

  EXPECT_EQ(window->textures().size(), 1u);
  for (int i = 0; i < 130; ++i) {
    window->BeginFrame(Color::Black());
    window->EndFrame();
  }
  EXPECT_EQ(window->textures().size(), 0u) << "idle textures are let go";
}

// Copies of images that are gone go at once, grey ones too; other images keep theirs.
TEST_F(SdlWindowRendererTest, GoneImagesLoseTheirCopiesAtOnce) {
  Image gone(4, 4, {255, 0, 0, 255}), kept(4, 4, {0, 255, 0, 255});
  window->BeginFrame(Color::Black());
  MeshBuffer m;
  SpriteMesh::Quad({0, 0, 8, 8}, {255, 255, 255, 255}, m);
  window->DrawMesh(&gone, m);
  window->DrawMesh(&gone, m, {BlendMode::Alpha, true});
  window->DrawMesh(&kept, m);
  window->EndFrame();
  ASSERT_EQ(window->textures().size(), 3u);
  const Image* list[] = {&gone};
  window->ForgetImages(list);
  EXPECT_EQ(window->textures().size(), 1u);
  const uint64_t before = window->textures().uploads();
  EXPECT_EQ(DrawAndRead(*window, kept), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(window->textures().uploads(), before);
}

// A picture readied in bands before its first draw is drawn from that copy: no upload at the
// draw, the whole picture there (its last band too), and an expired deadline still makes progress.
TEST_F(SdlWindowRendererTest, PreparedPicturesAreUploadedInBandsAndDrawnWithoutAnotherUpload) {
  Image img(8, 200, {255, 0, 0, 255});
  for (int y = 192; y < 200; ++y)
    for (int x = 0; x < 8; ++x) img.at(x, y) = {0, 0, 255, 255};  // the last band's rows
  bool worked = false;
  int calls = 0;
  const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  while (!window->Prepare(img, past, worked) && calls < 100) ++calls;
  EXPECT_EQ(calls, 3) << "200 rows in bands of 64: three calls come back unfinished";
  EXPECT_TRUE(worked);
  EXPECT_TRUE(window->Prepare(img, past, worked));
  EXPECT_FALSE(worked) << "a ready picture needs nothing more";
  const uint64_t before = window->textures().uploads();
  window->BeginFrame(Color::Black());
  MeshBuffer m;
  SpriteMesh::Quad({0, 0, 8, 8}, {255, 255, 255, 255}, m, {0, 0.97f, 1, 0.03f});
  window->DrawMesh(&img, m);
  Color32 bottom = window->ReadPixels({4, 4, 1, 1}).at(0, 0);
  window->EndFrame();
  EXPECT_EQ(window->textures().uploads(), before);
  EXPECT_EQ(bottom, (Color32{0, 0, 255, 255}));
}

TEST_F(SdlWindowRendererTest, FullscreenToggleAndUnsupportedBlendDegradeQuietly) {
  window->SetFullscreen(true);
  window->SetFullscreen(false);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_GT(window->size().x, 0);
  ASSERT_NE(window->window(), nullptr);

  LogCapture log;
  window->BeginFrame(Color::Black());
  MeshBuffer m;
  SpriteMesh::Quad({0, 0, 8, 8}, {128, 0, 0, 128}, m);
  window->DrawMesh(nullptr, m, {BlendMode::Premultiplied});
  Color32 c = window->ReadPixels({4, 4, 1, 1}).at(0, 0);
  window->EndFrame();
  EXPECT_GE(c.r, 60) << "drawn, premultiplied or by the alpha fallback";
}

}  // namespace
}  // namespace hr
