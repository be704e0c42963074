/*
 * Implements the drawing surface that the pictures are painted on. Colours are held multiplied by
 * their alpha, which lets layers be scaled, averaged and blurred without fringes; paints arrive as
 * straight colours and are converted while blending. Fills go through one blending function, while
 * drawing one canvas onto another does its own sums because both sides are already multiplied.
 * Saving turns the pixels back into straight colour, so steps that brighten must keep each channel
 * at or below alpha.
 */
#include "tools/artgen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artgen/Noise.h"

namespace hr::artgen {

namespace {

// Here c is a straight colour and a is coverage, opacity and paint alpha multiplied together. Over
// is the one mode that raises alpha: white at a = 0.5 on an empty pixel gives 0.5 in all four
// channels. Add is capped at the alpha already present, so it leaves empty pixels empty, and
// Multiply with black at 0.5 halves the colour.
void Composite(Canvas::Px& d, Rgba c, float a, Blend blend) {
  if (a <= 0) return;
  switch (blend) {
    case Blend::Over:
      d.r = c.r * a + d.r * (1 - a);
      d.g = c.g * a + d.g * (1 - a);
      d.b = c.b * a + d.b * (1 - a);
      d.a = a + d.a * (1 - a);
      break;
    case Blend::Add:
      d.r = std::min(d.r + c.r * a, d.a);
      d.g = std::min(d.g + c.g * a, d.a);
      d.b = std::min(d.b + c.b * a, d.a);
      break;
    case Blend::Multiply:
      d.r *= 1 - a + c.r * a;
      d.g *= 1 - a + c.g * a;
      d.b *= 1 - a + c.b * a;
      break;
  }
}

}  // namespace

// Pixels start as transparent black through the defaults in Px. The width is widened first so that
// the product is not computed as int.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}

Rgba Canvas::Color(int x, int y) const {
  const Px& p = At(x, y);
  // Avoids dividing by an alpha of zero, or one so small that the quotient would be noise.
  if (p.a <= 1e-6f) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Canvas::Fill(const Mask& m, const Paint& p, float opacity, Blend blend) {
  // Limits the loops to the overlap of mask and canvas, since Local and At are then indexed
  // directly. A mask wholly outside gives an empty range and draws nothing.
  int x0 = std::max(0, m.X0()), y0 = std::max(0, m.Y0());
  int x1 = std::min(w_, m.X0() + m.Width()), y1 = std::min(h_, m.Y0() + m.Height());
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float cov = m.Local(x - m.X0(), y - m.Y0()) * opacity;
      if (cov <= 0) continue;
      Rgba c = p.At(float(x) + 0.5f, float(y) + 0.5f);
      Composite(At(x, y), c, cov * c.a, blend);
    }
}

void Canvas::FillAll(const Paint& p, float opacity, Blend blend) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Rgba c = p.At(float(x) + 0.5f, float(y) + 0.5f);
      Composite(At(x, y), c, opacity * c.a, blend);
    }
}

void Canvas::Shadow(const Mask& m, float dx, float dy, float blur, float opacity, Rgba color) {
  // The offset is rounded to whole pixels, so 2.5 moves the shadow by 3.
  Fill(m.Shifted(int(std::lround(dx)), int(std::lround(dy))).Blurred(blur), color, opacity);
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity) {
  for (int y = std::max(0, dy); y < std::min(h_, dy + src.h_); ++y)
    for (int x = std::max(0, dx); x < std::min(w_, dx + src.w_); ++x) {
      const Px& s = src.At(x - dx, y - dy);
      Px& d = At(x, y);
      // The source colour already contains its alpha, so it is scaled by opacity alone. A source
      // alpha of 0.8 at opacity 0.5 adds 0.4 and keeps 0.6 of what was there.
      float a = s.a * opacity, k = 1 - a;
      d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k, a + d.a * k};
    }
}

void Canvas::DrawScaled(const Canvas& src, float x, float y, float w, float h, float opacity) {
  // Area-averaged sampling: every target pixel averages the source pixels it covers.
  float sx = float(src.w_) / w, sy = float(src.h_) / h;
  for (int ty = std::max(0, int(y)); ty < std::min(h_, int(std::ceil(y + h))); ++ty)
    for (int tx = std::max(0, int(x)); tx < std::min(w_, int(std::ceil(x + w))); ++tx) {
      float u0 = (float(tx) - x) * sx, v0 = (float(ty) - y) * sy;
      int iu0 = std::max(0, int(u0)), iv0 = std::max(0, int(v0));
      // Takes at least one source pixel, which makes enlarging repeat pixels. When 100 pixels
      // shrink to 50, sx is 2 and the fourth target pixel averages columns 6 and 7.
      int iu1 = std::min(src.w_, std::max(iu0 + 1, int(u0 + sx))),
          iv1 = std::min(src.h_, std::max(iv0 + 1, int(v0 + sy)));
      if (iu0 >= src.w_ || iv0 >= src.h_) continue;
      Px sum;
      for (int v = iv0; v < iv1; ++v)
        for (int u = iu0; u < iu1; ++u) {
          const Px& s = src.At(u, v);
          sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
        }
      // Folding opacity into the divisor scales colour and alpha together: four pixels at opacity
      // 0.5 are divided by 8.
      float n = float((iu1 - iu0) * (iv1 - iv0)) / opacity;
      Px& d = At(tx, ty);
      float a = sum.a / n, k = 1 - a;
      d = {sum.r / n + d.r * k, sum.g / n + d.g * k, sum.b / n + d.b * k, a + d.a * k};
    }
}

void Canvas::Blur(float radius) {
  std::vector<float> ch(px_.size());
  float Px::*fields[] = {&Px::r, &Px::g, &Px::b, &Px::a};
  // Each channel is passed through a mask to reuse its blur. Because colours are multiplied by
  // alpha, empty pixels add no colour of their own at the edges.
  for (auto f : fields) {
    Mask m(0, 0, w_, h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) m.Local(x, y) = At(x, y).*f;
    Mask b = m.Blurred(radius);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) At(x, y).*f = b.At(x, y);
  }
}

void Canvas::Tint(Rgba k) {
  // Alpha stays as it is and k.a is ignored. Nothing is clamped, so factors should stay within 0
  // to 1.
  for (Px& p : px_) p.r *= k.r, p.g *= k.g, p.b *= k.b;
}

void Canvas::Clip(const Mask& m) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float k = m.At(x, y);
      Px& p = At(x, y);
      p = {p.r * k, p.g * k, p.b * k, p.a * k};
    }
}

Mask Canvas::Alpha() const {
  Mask m(0, 0, w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) m.Local(x, y) = At(x, y).a;
  return m;
}

void Canvas::Texture(float amount, float scale, uint32_t seed, float periodX) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float k = 1 + amount * (Fbm(float(x), float(y), scale, seed, 2, periodX) - 0.5f) * 2;
      Px& p = At(x, y);
      // The cap at alpha keeps a brightened pixel a valid multiplied colour.
      p.r = std::min(p.r * k, p.a), p.g = std::min(p.g * k, p.a), p.b = std::min(p.b * k, p.a);
    }
}

void Canvas::Vignette(float strength, float periodX) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // A positive period drops the horizontal term, so the left and right edges match when the
      // picture repeats. Otherwise the squared distance runs from 0 in the middle to 2 in the
      // corners, where the darkening is full.
      float dx = periodX > 0 ? 0 : (float(x) / float(w_) - 0.5f) * 2,
            dy = (float(y) / float(h_) - 0.5f) * 2;
      float k = 1 - strength * SmoothStep(0.5f, 1.6f, dx * dx + dy * dy);
      Px& p = At(x, y);
      p.r *= k, p.g *= k, p.b *= k;
    }
}

bool Canvas::SavePng(const std::string& path) const {
  // An alpha of 0.999 would round to 255 anyway, so such pictures are stored without an alpha
  // channel.
  bool opaque = std::all_of(px_.begin(), px_.end(), [](const Px& p) { return p.a >= 0.999f; });
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
      0, w_, h_, opaque ? 24 : 32, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  auto byte = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.f)); };
  for (int y = 0; y < h_; ++y) {
    // Rows are found through the pitch because SDL may pad them.
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < w_; ++x) {
      Rgba c = Color(x, y);
      uint8_t* o = row + size_t(x) * (opaque ? 3 : 4);
      o[0] = byte(c.r), o[1] = byte(c.g), o[2] = byte(c.b);
      if (!opaque) o[3] = byte(c.a);
    }
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace hr::artgen
