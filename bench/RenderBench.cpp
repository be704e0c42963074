// Pixel fill, the window renderer's texture cache, picture decoding and text layout.
// Run by hand: build/bin/hr-bench --benchmark_filter='Fill|Window|Decode|Layout'.
//
// The fill is measured on one thread, our rasteriser beside pixman drawing the same picture the
// same way (bilinear, clamped to the edge, source over). "differ" counts the pixels where pixman's
// result is further than the golden-image tolerance (2) from ours, as a share of the screen.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/RichText.h"
#include "platform/render/SdlWindowRenderer.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/resources/Resources.h"

namespace hr::bench {
namespace {

constexpr int kW = 1280, kH = 720;

// Smooth colours with some detail, so that filtering has work to do; `alpha` fades to the right.
std::shared_ptr<Image> Picture(int w, int h, bool alpha) {
  auto img = std::make_shared<Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img->at(x, y) = {uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x * 7 + y * 13) & 255),
                       uint8_t(alpha ? 255 - x * 255 / w : 255)};
  return img;
}

struct FillCase {
  const char* name;
  int texW, texH;  // 0: a plain colour
  bool alpha;      // translucent texels
  Rect to;         // where on the screen
  Color32 color;
};

const FillCase kFills[] = {
    {"background 1:1", kW, kH, false, {0, 0, kW, kH}, {255, 255, 255, 255}},
    {"map 2400x1350 scaled", 2400, 1350, false, {0, 0, kW, kH}, {255, 255, 255, 255}},
    {"translucent sprite x1.37",
     256,
     256,
     true,
     {100.3f, 80.6f, 350.72f, 350.72f},
     {255, 255, 255, 255}},
    {"dim overlay", 0, 0, false, {0, 0, kW, kH}, {0, 0, 0, 153}},
};

void Quad(Renderer& r, const Image* tex, Rect px, Color32 c) {
  Vertex v[4] = {{{px.xMin(), px.yMin()}, {0, 0}, c},
                 {{px.xMax(), px.yMin()}, {1, 0}, c},
                 {{px.xMax(), px.yMax()}, {1, 1}, c},
                 {{px.xMin(), px.yMax()}, {0, 1}, c}};
  const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
  r.DrawTriangles(tex, v, std::span<const uint16_t>(idx));
}

// Opaque, detailed, and the same for both: what the case draws over.
const Image& Backdrop() {
  static const std::shared_ptr<Image> b = Picture(kW, kH, false);
  return *b;
}

Image DrawHand(const FillCase& c, const Image* tex, SoftwareRenderer& r) {
  r.BeginFrame(Color::Black());
  r.Clear(Color::Black());
  Quad(r, &Backdrop(), {0, 0, kW, kH}, {255, 255, 255, 255});
  r.screen();  // the backdrop is not what is measured
  Quad(r, tex, c.to, c.color);
  return r.screen();
}

// Pixman works on premultiplied pixels; converting is done once per picture, not per frame.
struct PixmanPicture {
  std::vector<uint32_t> px;
  pixman_image_t* image = nullptr;
  PixmanPicture(const Image& img) : px(img.pixels.size()) {
    for (size_t i = 0; i < px.size(); ++i) {
      Color32 c = img.pixels[i];
      auto pm = [&](uint8_t v) { return uint32_t((v * c.a + 127) / 255); };
      px[i] = pm(c.r) | (pm(c.g) << 8) | (pm(c.b) << 16) | (uint32_t(c.a) << 24);
    }
    image =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, img.width, img.height, px.data(), img.width * 4);
  }
  ~PixmanPicture() { pixman_image_unref(image); }
  PixmanPicture(const PixmanPicture&) = delete;
  PixmanPicture& operator=(const PixmanPicture&) = delete;
};

void DrawPixman(const FillCase& c, pixman_image_t* src, pixman_image_t* dst) {
  if (!src) {
    pixman_color_t col{uint16_t(c.color.r * 257 * c.color.a / 255),
                       uint16_t(c.color.g * 257 * c.color.a / 255),
                       uint16_t(c.color.b * 257 * c.color.a / 255), uint16_t(c.color.a * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&col);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0, int(c.to.x),
                             int(c.to.y), int(c.to.width), int(c.to.height));
    pixman_image_unref(solid);
    return;
  }
  // Destination pixels map to source texels through the scale; offsets follow pixel centres.
  const int w = pixman_image_get_width(src), h = pixman_image_get_height(src);
  const double sx = double(w) / c.to.width, sy = double(h) / c.to.height;
  const int x0 = int(std::ceil(c.to.x - 0.5)), y0 = int(std::ceil(c.to.y - 0.5));
  const int x1 = int(std::ceil(c.to.xMax() - 0.5)), y1 = int(std::ceil(c.to.yMax() - 0.5));
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed((x0 - c.to.x) * sx),
                             pixman_double_to_fixed((y0 - c.to.y) * sy));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

double Differ(const Image& hand, const std::vector<uint32_t>& pixman) {
  size_t off = 0;
  for (size_t i = 0; i < pixman.size(); ++i) {
    const Color32 a = hand.pixels[i];
    const uint32_t b = pixman[i];
    const int d = std::max({std::abs(a.r - int(b & 255)), std::abs(a.g - int((b >> 8) & 255)),
                            std::abs(a.b - int((b >> 16) & 255))});
    if (d > 2) ++off;
  }
  return double(off) / double(pixman.size());
}

void Fill(benchmark::State& state) {
  const FillCase& c = kFills[state.range(0)];
  const bool pixman = state.range(1) == 1, frames = state.range(1) == 2;
  state.SetLabel(std::string(c.name) + (pixman   ? " pixman"
                                        : frames ? " hand, the same each frame"
                                                 : " hand"));
  auto tex = c.texW ? Picture(c.texW, c.texH, c.alpha) : nullptr;
  SoftwareRenderer hand(kW, kH, 1);
  Image handResult = DrawHand(c, tex.get(), hand);
  if (frames) {
    // Whole frames over the backdrop: a big picture scaled as in the last frame keeps its samples.
    for (auto _ : state) {
      hand.BeginFrame(Color::Black());
      Quad(hand, &Backdrop(), {0, 0, kW, kH}, {255, 255, 255, 255});
      Quad(hand, tex.get(), c.to, c.color);
      hand.EndFrame();
      benchmark::DoNotOptimize(hand.screen().pixels.data());
    }
  } else if (!pixman) {
    for (auto _ : state) {
      Quad(hand, tex.get(), c.to, c.color);
      benchmark::DoNotOptimize(hand.screen().pixels.data());
    }
  } else {
    std::vector<uint32_t> backdrop(size_t(kW) * kH), screen(backdrop.size());
    for (size_t i = 0; i < backdrop.size(); ++i) {
      Color32 b = Backdrop().pixels[i];
      backdrop[i] = b.r | (b.g << 8) | (b.b << 16) | (uint32_t(b.a) << 24);
    }
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kW, kH, screen.data(), kW * 4);
    std::unique_ptr<PixmanPicture> src = tex ? std::make_unique<PixmanPicture>(*tex) : nullptr;
    std::copy(backdrop.begin(), backdrop.end(), screen.begin());  // as the hand case starts
    DrawPixman(c, src ? src->image : nullptr, dst);
    state.counters["differ"] = Differ(handResult, screen);
    for (auto _ : state) {
      DrawPixman(c, src ? src->image : nullptr, dst);
      benchmark::DoNotOptimize(screen.data());
    }
    pixman_image_unref(dst);
  }
  state.counters["Mpx/s"] = benchmark::Counter(
      double(std::min(c.to.width, float(kW)) * std::min(c.to.height, float(kH))),
      benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1000);
}
BENCHMARK(Fill)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Args({1, 2})->Unit(benchmark::kMillisecond);

// A frame of 200 sprites from eight pictures through SDL's software renderer on the dummy
// driver: the texture cache finds every picture (0), or one picture changes every frame (1).
void WindowRendererFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowSettings s;
  s.vsync = false;
  s.resizable = false;
  s.softwareOnly = true;
  auto window = SdlWindowRenderer::Create(s);
  if (!window) return state.SkipWithError("no window");
  std::vector<std::shared_ptr<Image>> pictures;
  for (int i = 0; i < 8; ++i) pictures.push_back(Picture(96 + 8 * i, 96, true));
  const bool changing = state.range(0) == 1;
  long frame = 0;
  for (auto _ : state) {
    if (changing) {
      pictures[0]->at(0, 0).r = uint8_t(frame);
      ++pictures[0]->version;
    }
    window->BeginFrame(Color::Black());
    for (int i = 0; i < 200; ++i)
      Quad(*window, pictures[size_t(i) % 8].get(),
           {float((i * 61) % 1180), float((i * 37) % 620), 100, 100}, {255, 255, 255, 255});
    window->EndFrame();
    ++frame;
  }
  state.SetLabel(changing ? "one picture changes each frame" : "cached");
}
BENCHMARK(WindowRendererFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A PNG of the size of a background (0) or of the map (1), decoded from memory.
void PictureDecode(benchmark::State& state) {
  const bool map = state.range(0) == 1;
  auto picture = Picture(map ? 2400 : kW, map ? 1350 : kH, false);
  const auto file = std::filesystem::temp_directory_path() / "hr-bench-decode.png";
  if (!Resources::SavePng(*picture, file)) return state.SkipWithError("cannot write the PNG");
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string png = bytes.str();
  std::filesystem::remove(file);
  for (auto _ : state) benchmark::DoNotOptimize(Resources::DecodeImage(png, "bench"));
  state.SetLabel(map ? "2400x1350" : "1280x720");
}
BENCHMARK(PictureDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A paragraph with a coloured span, wrapped to a dialog's width.
void TextLayoutParagraph(benchmark::State& state) {
  FontCache fonts;
  TTF_Font* font = fonts.Get("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
  if (!font) return state.SkipWithError("no font");
  std::string text;
  for (int i = 0; i < 6; ++i)
    text +=
        "The harbour master keeps the <color=#ffcc00>brass key</color> under the third "
        "lantern, beside the nets that nobody has mended since the storm. ";
  const StyledText styled = RichText::Parse(text, {255, 255, 255, 255}, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(TextLayout::Build(styled, {font, nullptr}, 600, 1.f));
  state.SetLabel(std::to_string(styled.chars.size()) + " characters");
}
BENCHMARK(TextLayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr::bench
