/*
 * Draws text into an image with optional outline and shadow, and finds the font size that fills a
 * box. Measuring and drawing share Layout, which gets the fonts, parses the rich text and has
 * TextLayout break the lines, so a size found by measuring gives the same lines when drawn. Render
 * then places the runs in the box, sizes a canvas around their surfaces and effects, and composes
 * shadow, outline and text into the result. Positions are in box pixels, y down, until the canvas
 * origin is subtracted.
 */
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace hr {
namespace {

constexpr int kMaxSide = 8192;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A run's coverage placed on the canvas.
struct Glyphs {
  std::unique_ptr<SDL_Surface, SurfaceFree> surface;
  Color32 color;
  int x = 0, y = 0;
};

// Straight-alpha "over".
void Over(Color32& d, Color32 s) {
  if (s.a == 0) return;
  if (s.a == 255 || d.a == 0) {
    d = s;
    return;
  }
  // `da` is what still shows of the destination. White at alpha 128 over opaque black gives sa
  // 0.502, da 0.498, oa 1 and a channel of 128. Colours are divided by oa because they are stored
  // without alpha multiplied in.
  float sa = s.a / 255.f, da = d.a / 255.f * (1.f - sa);
  float oa = sa + da;
  auto ch = [&](uint8_t sc, uint8_t dc) { return uint8_t(std::lround((sc * sa + dc * da) / oa)); };
  d = {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), uint8_t(std::lround(oa * 255.f))};
}

// Product of two 0..255 fractions, rounded; 255 leaves the other value unchanged.
uint8_t Scale(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); }

// Alpha of `mask` pushed outwards by `radius` pixels: the maximum over a disc (offsets with
// dx*dx + dy*dy <= radius*radius + radius). Each disc row is a horizontal run, so the runs of
// every half-width are made once, each from the one before, and the rows then combine.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& mask, int w, int h, int radius) {
  const size_t n = mask.size();
  // runs[k] holds for each pixel the maximum over the 2k + 1 pixels centred on it, cut at the
  // row's ends. Widening the previous one by a pixel on each side needs only three reads a pixel.
  std::vector<std::vector<uint8_t>> runs(size_t(radius) + 1);
  runs[0] = mask;
  for (int k = 1; k <= radius; ++k) {
    const std::vector<uint8_t>& prev = runs[size_t(k) - 1];
    std::vector<uint8_t>& run = runs[size_t(k)];
    run.resize(n);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = prev.data() + size_t(y) * w;
      uint8_t* dst = run.data() + size_t(y) * w;
      for (int x = 0; x < w; ++x) {
        uint8_t m = src[x];
        if (x > 0) m = std::max(m, src[x - 1]);
        if (x + 1 < w) m = std::max(m, src[x + 1]);
        dst[x] = m;
      }
    }
  }
  std::vector<uint8_t> out(n, 0);
  for (int dy = -radius; dy <= radius; ++dy) {
    // The widest run this disc row allows. Radius 2 has the limit 6, so dy 0 and 1 give half 2,
    // and dy 2 gives half 1: rows of 3, 5, 5, 5, 3 pixels. It cannot exceed the radius, so the
    // index into runs holds.
    int half = 0;
    while ((half + 1) * (half + 1) <= radius * radius + radius - dy * dy) ++half;
    const std::vector<uint8_t>& run = runs[size_t(half)];
    // These bounds keep the source row y - dy inside the mask for either sign of dy.
    for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y) {
      const uint8_t* src = run.data() + size_t(y - dy) * w;
      uint8_t* dst = out.data() + size_t(y) * w;
      for (int x = 0; x < w; ++x) dst[x] = std::max(dst[x], src[x]);
    }
  }
  return out;
}

// The mask must have the canvas's size, as its rows are stepped by canvas.width. What the shift
// moves past an edge is dropped.
void Paint(Image& canvas, const std::vector<uint8_t>& mask, Color32 color, int dx, int dy) {
  for (int y = 0; y < canvas.height; ++y) {
    int sy = y - dy;
    if (sy < 0 || sy >= canvas.height) continue;
    for (int x = 0; x < canvas.width; ++x) {
      int sx = x - dx;
      if (sx < 0 || sx >= canvas.width) continue;
      uint8_t m = mask[size_t(sy) * canvas.width + sx];
      if (m) Over(canvas.at(x, y), {color.r, color.g, color.b, Scale(m, color.a)});
    }
  }
}

void PaintGlyphs(Image& layer, const Glyphs& g, int originX, int originY) {
  SDL_Surface* s = g.surface.get();
  if (SDL_LockSurface(s) != 0) return;
  for (int y = 0; y < s->h; ++y) {
    int ty = g.y - originY + y;
    if (ty < 0 || ty >= layer.height) continue;
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        size_t(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      int tx = g.x - originX + x;
      // SDL_ttf's blended surfaces are 32-bit ARGB with the coverage in the top byte. The text is
      // rendered white, so the colour comes from the run alone.
      uint8_t cov = uint8_t(row[x] >> 24);
      // The bounds matter when Render has cut the canvas to kMaxSide and a run reaches past it.
      if (cov == 0 || tx < 0 || tx >= layer.width) continue;
      Over(layer.at(tx, ty), {g.color.r, g.color.g, g.color.b, Scale(cov, g.color.a)});
    }
  }
  SDL_UnlockSurface(s);
}

// Relies on the anchors being numbered row by row, three to a row: 5 is column 2, row 1.
int AnchorColumn(TextAnchor a) { return int(a) % 3; }
int AnchorRow(TextAnchor a) { return int(a) / 3; }

float WrapWidth(const TextSettings& s, float boxWidth) {
  // 0 tells TextLayout not to wrap.
  return s.horizontalOverflow == HorizontalOverflow::Wrap ? boxWidth : 0.f;
}

// Half a pixel of slack absorbs fractions in the box size. A cut word counts as not fitting, so
// the size search goes on shrinking until words stay whole.
bool FitsBox(const LaidOutText& t, Vec2 box) {
  return !t.brokeWord && float(t.width) <= box.x + 0.5f && t.height <= box.y + 0.5f;
}

// Drops whole lines from the end, the first one too if the box is lower than a line. The size is
// measured again because Render aligns by it.
void Truncate(LaidOutText& t, float boxHeight) {
  while (!t.lines.empty() && t.lines.back().top + float(t.fontHeight) > boxHeight + 0.5f)
    t.lines.pop_back();
  t.width = 0;
  for (const TextLine& l : t.lines) t.width = std::max(t.width, l.width);
  t.height = t.lines.empty() ? 0.f : t.lines.back().top + float(t.fontHeight);
}

}  // namespace

TextRenderer::TextRenderer() : fonts_(std::make_unique<FontCache>()) {}

TextRenderer::~TextRenderer() = default;

LaidOutText TextRenderer::Layout(std::string_view text, const TextSettings& s, int size,
                                 float maxWidth) {
  TextLayout::Fonts f;
  f.primary = fonts_->Get(s.font, size);
  // Without a font the layout is empty, which Render turns into an empty image.
  if (!f.primary) return {};
  StyledText styled = RichText::Parse(text, Color32::From(s.color), s.richText);
  // The fallback (a large CJK face) is opened only for a text the primary font cannot show all of.
  auto missing = [&](char32_t c) { return c >= ' ' && !TTF_GlyphIsProvided32(f.primary, c); };
  // Control characters such as '\n' are not counted as missing, so they do not open the fallback.
  if (!s.fallbackFont.empty() && std::any_of(styled.chars.begin(), styled.chars.end(), missing))
    f.fallback = fonts_->Get(s.fallbackFont, size);
  return TextLayout::Build(styled, f, maxWidth, s.lineSpacing);
}

bool TextRenderer::Fits(std::string_view text, const TextSettings& s, int size, Vec2 box) {
  return FitsBox(Layout(text, s, size, WrapWidth(s, box.x)), box);
}

int TextRenderer::BestFitSize(std::string_view text, const TextSettings& s, Vec2 box) {
  // Keeps 1 <= lo <= hi even for swapped settings: minSize 30 with maxSize 20 gives 20 for both.
  int lo = std::max(1, std::min(s.minSize, s.maxSize));
  int hi = std::max(lo, s.maxSize);
  const float wrap = WrapWidth(s, box.x);
  LaidOutText largest = Layout(text, s, hi, wrap);
  if (FitsBox(largest, box)) return hi;
  auto fits = [&](int size) { return Fits(text, s, size, box); };
  // Every size tried loads its glyphs anew, which is most of the cost. A text grows about in
  // proportion to its size, so the size that would just fill the box is a close first guess,
  // and the search mostly ends with it and its neighbour.
  int guess = lo;
  if (largest.width > 0 && largest.height > 0) {
    // Wrapped text grows in both directions, so its area goes with the square of the size. Text of
    // 200 by 200 at size 40 in a box of 200 by 50 gives a scale of 0.5 and a guess of 20.
    // Unwrapped text is held by the tighter side.
    float scale = wrap > 0 ? std::sqrt(box.x * box.y / (float(largest.width) * largest.height))
                           : std::min(box.x / float(largest.width), box.y / largest.height);
    if (std::isfinite(scale)) guess = std::clamp(int(float(hi) * scale), lo, hi - 1);
  }
  // From here hi does not fit, and lo fits or is the smallest size allowed.
  if (guess > lo) {
    if (fits(guess)) {
      lo = guess;
      // The conditional picks the bound that is assigned: a neighbour that fits raises lo, one
      // that does not lowers hi.
      if (guess + 1 < hi) (fits(guess + 1) ? lo : hi) = guess + 1;
    } else {
      hi = guess;
      if (guess - 1 > lo) (fits(guess - 1) ? lo : hi) = guess - 1;
    }
  }
  // Ends when the bounds are neighbours. lo may then be a smallest size that was never tried, so
  // the text can still overflow the box.
  while (lo < hi - 1) {
    int mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

Vec2 TextRenderer::PreferredSize(std::string_view text, const TextSettings& s, float maxWidth) {
  // Uses fontSize even when bestFit is set, and leaves out the room for outline and shadow.
  LaidOutText t = Layout(text, s, s.fontSize, WrapWidth(s, maxWidth));
  return {float(t.width), t.height};
}

TextImage TextRenderer::Render(std::string_view text, const TextSettings& s, Vec2 box) {
  TextImage out;
  out.fontSize = s.bestFit ? BestFitSize(text, s, box) : s.fontSize;
  LaidOutText t = Layout(text, s, out.fontSize, WrapWidth(s, box.x));
  // Has to come before the placement below, which uses the height that is left.
  if (s.verticalOverflow == VerticalOverflow::Truncate) Truncate(t, box.y);
  if (t.lines.empty()) return out;

  // Row 0, 1 or 2 takes none, half or all of the spare height: 100 less 40 gives 0, 30 or 60. Text
  // taller than the box gets a negative start in the lower rows.
  int y0 = int(std::lround((box.y - t.height) * 0.5f * float(AnchorRow(s.alignment))));
  std::vector<Glyphs> glyphs;
  // Starts inside out, so that the first run sets all four sides.
  PixelRect ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const TextLine& line : t.lines) {
    int x0 =
        int(std::lround((box.x - float(line.width)) * 0.5f * float(AnchorColumn(s.alignment))));
    for (const TextRun& run : line.runs) {
      // Spaces draw nothing, but their width is already in the x of the runs after them.
      if (run.utf8.find_first_not_of(' ') == std::string::npos) continue;
      SDL_Surface* surface =
          TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (!surface) continue;
      Glyphs g{std::unique_ptr<SDL_Surface, SurfaceFree>(surface), run.color, x0 + run.x,
               y0 + int(line.top) + run.y};
      ink = {std::min(ink.x0, g.x), std::min(ink.y0, g.y), std::max(ink.x1, g.x + surface->w),
             std::max(ink.y1, g.y + surface->h)};
      glyphs.push_back(std::move(g));
    }
  }
  out.lineCount = int(t.lines.size());
  if (glyphs.empty()) return out;

  const int outline = s.outline ? std::clamp(s.outlineWidth, 1, 8) : 0;
  const int shadowX = s.shadow ? int(std::lround(s.shadowDistance.x)) : 0;
  // shadowDistance has y up and the image has y down, hence the sign.
  const int shadowY = s.shadow ? -int(std::lround(s.shadowDistance.y)) : 0;
  // The outline widens all sides, the shadow only the side it falls on: ink 10..50 with outline 2
  // and shadowX 3 becomes 8..55.
  PixelRect canvas{ink.x0 - outline + std::min(shadowX, 0), ink.y0 - outline + std::min(shadowY, 0),
                   ink.x1 + outline + std::max(shadowX, 0),
                   ink.y1 + outline + std::max(shadowY, 0)};
  if (canvas.width() > kMaxSide || canvas.height() > kMaxSide) {
    Log::Warning("TextRenderer: text image cut to " + std::to_string(kMaxSide) + " pixels a side");
    canvas.x1 = canvas.x0 + std::min(canvas.width(), kMaxSide);
    canvas.y1 = canvas.y0 + std::min(canvas.height(), kMaxSide);
  }

  // The glyphs get a layer of their own because the mask needs their alpha before any effect is
  // mixed in.
  Image layer(canvas.width(), canvas.height());
  for (const Glyphs& g : glyphs) PaintGlyphs(layer, g, canvas.x0, canvas.y0);
  std::vector<uint8_t> mask(layer.pixels.size());
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = layer.pixels[i].a;

  Image& result = out.image;
  result = Image(layer.width, layer.height);
  std::vector<uint8_t> outlineMask;
  if (outline) {
    outlineMask = Dilate(mask, layer.width, layer.height, outline);
    // Widened before the shadow is painted, so that the shadow has the outlined shape.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = std::max(mask[i], outlineMask[i]);
  }
  // Back to front: shadow, outline, then the text over both.
  if (s.shadow) Paint(result, mask, Color32::From(s.shadowColor), shadowX, shadowY);
  if (outline) Paint(result, outlineMask, Color32::From(s.outlineColor), 0, 0);
  for (size_t i = 0; i < layer.pixels.size(); ++i) Over(result.pixels[i], layer.pixels[i]);
  // Where the image's top-left corner goes relative to the box; negative when ink or effects reach
  // beyond its left or top edge.
  out.offset = {float(canvas.x0), float(canvas.y0)};
  return out;
}

}  // namespace hr
