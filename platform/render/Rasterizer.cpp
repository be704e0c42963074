#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hr {
namespace {

// The per-pixel helpers must fold into the span loops; GCC will not always do it on its own.
#define HR_PIXEL inline __attribute__((always_inline))

constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr float kMaxCoord = float(1 << 20);  // keeps every edge product inside int64

HR_PIXEL uint32_t Load(const Color32* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
HR_PIXEL void Store(Color32* p, uint32_t v) { std::memcpy(static_cast<void*>(p), &v, 4); }
HR_PIXEL uint32_t Pack(Color32 c) { return c.r | (c.g << 8) | (c.b << 16) | (uint32_t(c.a) << 24); }

// round(x / 255) for x in 0..65025
HR_PIXEL uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
// The same on two 16-bit lanes (bits 0..15 and 16..31); the SSE2 path does without it.
[[maybe_unused]] HR_PIXEL uint32_t Div255Lanes(uint32_t x) {
  uint32_t t = x + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

HR_PIXEL uint32_t Gray(uint32_t t) {
  uint32_t y = (77u * (t & 255) + 150u * ((t >> 8) & 255) + 29u * ((t >> 16) & 255) + 128u) >> 8;
  return y | (y << 8) | (y << 16) | (t & 0xFF000000u);
}

HR_PIXEL uint32_t Modulate(uint32_t t, uint32_t c) {
  uint32_t r = Div255((t & 255) * (c & 255));
  uint32_t g = Div255(((t >> 8) & 255) * ((c >> 8) & 255));
  uint32_t b = Div255(((t >> 16) & 255) * ((c >> 16) & 255));
  uint32_t a = Div255((t >> 24) * (c >> 24));
  return r | (g << 8) | (b << 16) | (a << 24);
}

// round((src * a + dst * (255 - a)) / 255) per colour channel, a + dstA * (255 - a) / 255 for alpha
// (written as the same sum with 255 for the source's factor).
HR_PIXEL uint32_t AlphaOver(uint32_t dst, uint32_t src, uint32_t a) {
  const uint32_t na = 255 - a;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(src)), zero);
  __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(dst)), zero);
  __m128i fs = _mm_insert_epi16(_mm_set1_epi16(short(a)), 255, 3);
  __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, fs), _mm_mullo_epi16(d, _mm_set1_epi16(short(na))));
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
#else
  uint32_t rb = Div255Lanes((src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na);
  uint32_t g = Div255Lanes(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * na);
  uint32_t outA = a + Div255((dst >> 24) * na);
  return rb | (g << 8) | (outA << 24);
#endif
}

template <BlendMode Mode>
HR_PIXEL uint32_t Blend(uint32_t dst, uint32_t src) {
  uint32_t a = src >> 24;
  if constexpr (Mode == BlendMode::Opaque) {
    return src;
  } else if constexpr (Mode == BlendMode::Alpha) {
    if (a == 255) return src;
    if (a == 0) return dst;
    return AlphaOver(dst, src, a);
  } else if constexpr (Mode == BlendMode::Premultiplied) {
    if (a == 255) return src;
    uint32_t na = 255 - a;
    auto ch = [&](int s) {
      uint32_t v = ((src >> s) & 255) + Div255(((dst >> s) & 255) * na);
      return std::min(v, 255u) << s;
    };
    uint32_t outA = a + Div255((dst >> 24) * na);
    return ch(0) | ch(8) | ch(16) | (outA << 24);
  } else {
    if (a == 0) return dst;
    auto ch = [&](int s) {
      uint32_t v = ((dst >> s) & 255) + Div255(((src >> s) & 255) * a);
      return std::min(v, 255u) << s;
    };
    return ch(0) | ch(8) | ch(16) | (dst & 0xFF000000u);
  }
}

struct Texture {
  const Color32* px = nullptr;
  int64_t w = 0, h = 0;
};

struct Taps {
  const Color32* row0;
  int dx, dy;  // 0 or 1 texel (or row) to the second tap
  uint32_t fx, fy;
};

// The texels and weights of a bilinear sample; weights rounded to 1/256.
template <bool Clamp>
HR_PIXEL Taps Locate(const Texture& t, int64_t tu, int64_t tv) {
  int64_t ru = tu + 128, rv = tv + 128;
  int64_t ix = ru >> 16, iy = rv >> 16;
  uint32_t fx = uint32_t(ru >> 8) & 255, fy = uint32_t(rv >> 8) & 255;
  if constexpr (Clamp) {
    if (ix < 0)
      ix = 0, fx = 0;
    else if (ix >= t.w - 1)
      ix = t.w - 1, fx = 0;
    if (iy < 0)
      iy = 0, fy = 0;
    else if (iy >= t.h - 1)
      iy = t.h - 1, fy = 0;
  }
  return {t.px + iy * t.w + ix, fx ? 1 : 0, fy ? int(t.w) : 0, fx, fy};
}

// tu, tv: texel coordinates (texel centres at integers) in 1/65536. Without Clamp the caller has
// made sure both texels of each axis exist.
template <bool Clamp, bool ZeroClear = false>
HR_PIXEL uint32_t Sample(const Texture& t, int64_t tu, int64_t tv) {
  const Taps k = Locate<Clamp>(t, tu, tv);
  const uint32_t fx = k.fx, fy = k.fy;
  const Color32* row0 = k.row0;
  if ((fx | fy) == 0) return Load(row0);
  const Color32* row1 = row0 + k.dy;
  const int dx = k.dx;
  // Four weights summing to exactly 256, so a flat area stays flat; two channels per multiply.
  const uint32_t w11 = (fx * fy) >> 8, w10 = ((fx << 8) - fx * fy) >> 8,
                 w01 = ((fy << 8) - fx * fy) >> 8;
  const uint32_t w00 = 256 - w01 - w10 - w11;
  const uint32_t p00 = Load(row0), p10 = Load(row0 + dx), p01 = Load(row1), p11 = Load(row1 + dx);
  // Four clear texels blend to a clear sample; a caller that only needs its alpha skips the rest.
  if constexpr (ZeroClear)
    if (((p00 | p10 | p01 | p11) >> 24) == 0) return 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p00)), _mm_cvtsi32_si128(int(p10))), zero);
  __m128i bot = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p01)), _mm_cvtsi32_si128(int(p11))), zero);
  __m128i wt = _mm_unpacklo_epi64(_mm_set1_epi16(short(w00)), _mm_set1_epi16(short(w10)));
  __m128i wb = _mm_unpacklo_epi64(_mm_set1_epi16(short(w01)), _mm_set1_epi16(short(w11)));
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wt), _mm_mullo_epi16(bot, wb));
  sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
  constexpr uint32_t M = 0x00FF00FFu;
  uint32_t rb = ((p00 & M) * w00 + (p10 & M) * w10 + (p01 & M) * w01 + (p11 & M) * w11) >> 8;
  uint32_t ag = ((p00 >> 8) & M) * w00 + ((p10 >> 8) & M) * w10 + ((p01 >> 8) & M) * w01 +
                ((p11 >> 8) & M) * w11;
  return (rb & M) | (ag & ~M);
#endif
}

#if defined(__SSE2__)
// Four pixels at a time, each lane computed exactly as the one-pixel helpers do.

// round(x / 255) on 16-bit lanes, x in 0..65025.
HR_PIXEL __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

HR_PIXEL __m128i Modulate4(__m128i t, uint32_t c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_unpacklo_epi8(_mm_set1_epi32(int(c)), zero);
  __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), k));
  __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), k));
  return _mm_packus_epi16(lo, hi);
}

HR_PIXEL __m128i AlphaOver4(__m128i dst, __m128i src) {
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i a16 = _mm_packs_epi32(_mm_srli_epi32(src, 24), zero);  // a0 a1 a2 a3
  const __m128i pairs = _mm_unpacklo_epi16(a16, a16);                  // a0 a0 a1 a1 ...
  auto half = [&](__m128i s, __m128i d, __m128i a) {
    const __m128i fs =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, k255));
    return Div255x8(
        _mm_add_epi16(_mm_mullo_epi16(s, fs), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a))));
  };
  __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero),
                    _mm_unpacklo_epi32(pairs, pairs));
  __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero),
                    _mm_unpackhi_epi32(pairs, pairs));
  return _mm_packus_epi16(lo, hi);
}

// Four bilinear samples: the same weights and sums as Sample, so the same results.
template <bool Clamp>
HR_PIXEL __m128i Sample4(const Texture& t, int64_t tu, int64_t tv, int64_t du, int64_t dv) {
  Taps k[4];
  for (int i = 0; i < 4; ++i) k[i] = Locate<Clamp>(t, tu + du * i, tv + dv * i);
  auto tap = [&](int dxOn, int dyOn) {
    return _mm_setr_epi32(int(Load(k[0].row0 + dxOn * k[0].dx + dyOn * k[0].dy)),
                          int(Load(k[1].row0 + dxOn * k[1].dx + dyOn * k[1].dy)),
                          int(Load(k[2].row0 + dxOn * k[2].dx + dyOn * k[2].dy)),
                          int(Load(k[3].row0 + dxOn * k[3].dx + dyOn * k[3].dy)));
  };
  const __m128i p00 = tap(0, 0), p10 = tap(1, 0), p01 = tap(0, 1), p11 = tap(1, 1);
  // Weights in 16-bit lanes: fx of the four pixels, then fy.
  const __m128i f = _mm_setr_epi16(short(k[0].fx), short(k[1].fx), short(k[2].fx), short(k[3].fx),
                                   short(k[0].fy), short(k[1].fy), short(k[2].fy), short(k[3].fy));
  const __m128i fxy = _mm_mullo_epi16(f, _mm_unpackhi_epi64(f, f));  // fx*fy in lanes 0..3
  const __m128i w11 = _mm_srli_epi16(fxy, 8);
  const __m128i w10 = _mm_srli_epi16(_mm_sub_epi16(_mm_slli_epi16(f, 8), fxy), 8);
  const __m128i w01 =
      _mm_srli_epi16(_mm_sub_epi16(_mm_slli_epi16(_mm_unpackhi_epi64(f, f), 8), fxy), 8);
  const __m128i w00 =
      _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), w01), w10), w11);
  const __m128i zero = _mm_setzero_si128();
  // Lanes 0..3 hold one weight a pixel; each pixel's four channels need it.
  auto spread = [](__m128i w, bool high) {
    __m128i pairs = _mm_unpacklo_epi16(w, w);
    return high ? _mm_unpackhi_epi32(pairs, pairs) : _mm_unpacklo_epi32(pairs, pairs);
  };
  auto sum = [&](bool high) {
    auto px = [&](__m128i p) {
      return high ? _mm_unpackhi_epi8(p, zero) : _mm_unpacklo_epi8(p, zero);
    };
    __m128i v = _mm_mullo_epi16(px(p00), spread(w00, high));
    v = _mm_add_epi16(v, _mm_mullo_epi16(px(p10), spread(w10, high)));
    v = _mm_add_epi16(v, _mm_mullo_epi16(px(p01), spread(w01, high)));
    v = _mm_add_epi16(v, _mm_mullo_epi16(px(p11), spread(w11, high)));
    return _mm_srli_epi16(v, 8);
  };
  return _mm_packus_epi16(sum(false), sum(true));
}
#endif

// Whether every sample between the two ends of a span has both neighbours inside the texture.
bool InsideTexture(const Texture& t, int64_t u0, int64_t v0, int64_t u1, int64_t v1) {
  auto in = [](int64_t c, int64_t size) { return c + 128 >= 0 && c + 128 < ((size - 1) << 16); };
  return in(u0, t.w) && in(u1, t.w) && in(v0, t.h) && in(v1, t.h);
}

struct Edge {
  int64_t start;  // biased edge value at the first pixel centre of the box
  int64_t stepX;  // per pixel to the right
  int64_t stepY;  // per row down
};

// Linear attribute over the triangle, evaluated at pixel centres. Values are taken from a fixed
// pixel of the whole triangle, not of the clipped box, so splitting the target into bands for
// threads cannot change a single rounding.
struct Plane {
  double origin = 0;  // at the centre of pixel (refX, refY)
  double dx = 0, dy = 0;
  int64_t refX = 0, refY = 0;
  int64_t fixedDx = 0;
  int64_t At(int x, int y) const {
    return std::llround(origin + dx * double(x - refX) + dy * double(y - refY));
  }
};

struct Setup {
  PixelRect box;
  Edge edges[3];
  Texture tex;
  Plane u, v, r, g, b, a;
  uint32_t color = 0xFFFFFFFFu;
  std::span<const PixelRect> hidden;
  int firstColumn = 0, lastColumn = 0;  // what may be written of each row
};

inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// First and last pixel (0-based from the box's left) where edge value w + i*step stays >= 0.
inline void Limit(int64_t w, int64_t step, int& lo, int& hi) {
  if (step > 0) {
    if (w < 0) lo = std::max<int64_t>(lo, (-w + step - 1) / step);
  } else if (step < 0) {
    if (w < 0)
      hi = -1;
    else
      hi = int(std::min<int64_t>(hi, w / -step));
  } else if (w < 0) {
    hi = -1;
  }
}

// How a constant vertex colour changes texels: not at all, alpha only (fades), or all channels.
enum class Tint { None, Alpha, Full };

struct SpanStart {
  int64_t tu = 0, tv = 0, cr = 0, cg = 0, cb = 0, ca = 0;
};

// Direct: the span steps one texel a pixel along a texel row with no filtering weight (a picture
// drawn at its own size on whole pixels), so each sample is the texel itself.
template <bool Textured, bool GrayTex, bool Gouraud, BlendMode Mode, bool Clamp, Tint T,
          bool Direct = false>
void Span(Color32* out, int count, const Setup& s, SpanStart a) {
  const uint32_t alpha = s.color >> 24;
  [[maybe_unused]] const Color32* row = nullptr;
  [[maybe_unused]] int64_t column = 0;
  if constexpr (Direct) {
    row = s.tex.px + std::clamp<int64_t>((a.tv + 128) >> 16, 0, s.tex.h - 1) * s.tex.w;
    column = (a.tu + 128) >> 16;
  }
  int i = 0;
#if defined(__SSE2__)
  if constexpr (!GrayTex && !Gouraud && (Mode == BlendMode::Alpha || Mode == BlendMode::Opaque)) {
    const __m128i color = _mm_set1_epi32(int(s.color));
    for (; i + 4 <= count; i += 4) {
      __m128i src = color;
      if constexpr (Textured) {
        if constexpr (Direct) {
          if constexpr (Clamp)
            src = _mm_setr_epi32(
                int(Load(row + std::clamp<int64_t>(column + i, 0, s.tex.w - 1))),
                int(Load(row + std::clamp<int64_t>(column + i + 1, 0, s.tex.w - 1))),
                int(Load(row + std::clamp<int64_t>(column + i + 2, 0, s.tex.w - 1))),
                int(Load(row + std::clamp<int64_t>(column + i + 3, 0, s.tex.w - 1))));
          else
            src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + column + i));
        } else {
          src = Sample4<Clamp>(s.tex, a.tu, a.tv, s.u.fixedDx, s.v.fixedDx);
          a.tu += 4 * s.u.fixedDx, a.tv += 4 * s.v.fixedDx;
        }
        if constexpr (T == Tint::Alpha)
          src = Modulate4(src, 0xFFFFFFu | (alpha << 24));
        else if constexpr (T == Tint::Full)
          src = Modulate4(src, s.color);
      }
      __m128i* at = reinterpret_cast<__m128i*>(out + i);
      if constexpr (Mode == BlendMode::Alpha) {
        // Whole blocks of opaque or clear sources are common and need no arithmetic.
        const int opaque =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), _mm_set1_epi32(255)));
        if (opaque != 0xFFFF) {
          if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), _mm_setzero_si128())) ==
              0xFFFF)
            continue;
          src = AlphaOver4(_mm_loadu_si128(at), src);
        }
      }
      _mm_storeu_si128(at, src);
    }
  }
#endif
  for (; i < count; ++i) {
    uint32_t src = s.color;
    if constexpr (Textured) {
      // Alpha blending leaves the target as it is under a clear texel, whatever the tint.
      constexpr bool kSkipClear = Mode == BlendMode::Alpha;
      uint32_t texel;
      if constexpr (Direct)
        texel = Load(row + (Clamp ? std::clamp<int64_t>(column + i, 0, s.tex.w - 1) : column + i));
      else
        texel = Sample<Clamp, kSkipClear>(s.tex, a.tu, a.tv);
      if (kSkipClear && (texel >> 24) == 0) {
        if constexpr (!Direct) a.tu += s.u.fixedDx, a.tv += s.v.fixedDx;
        if constexpr (Gouraud)
          a.cr += s.r.fixedDx, a.cg += s.g.fixedDx, a.cb += s.b.fixedDx, a.ca += s.a.fixedDx;
        continue;
      }
      if constexpr (GrayTex) texel = Gray(texel);
      if constexpr (T == Tint::None)
        src = texel;
      else if constexpr (T == Tint::Alpha)
        src = (texel & 0xFFFFFFu) | (Div255((texel >> 24) * alpha) << 24);
      else
        src = Modulate(texel, s.color);
      if constexpr (!Direct) a.tu += s.u.fixedDx, a.tv += s.v.fixedDx;
    }
    if constexpr (Gouraud) {
      auto q = [](int64_t c) { return uint32_t(std::clamp<int64_t>((c + 32768) >> 16, 0, 255)); };
      uint32_t c = q(a.cr) | (q(a.cg) << 8) | (q(a.cb) << 16) | (q(a.ca) << 24);
      src = Textured ? Modulate(src, c) : c;
      a.cr += s.r.fixedDx, a.cg += s.g.fixedDx, a.cb += s.b.fixedDx, a.ca += s.a.fixedDx;
    }
    Store(out + i, Blend<Mode>(Load(out + i), src));
  }
}

template <bool GrayTex, bool Gouraud, BlendMode Mode, bool Direct>
void TexturedSpan(Tint tint, bool clamp, Color32* out, int count, const Setup& s, SpanStart a) {
  switch (int(tint) * 2 + int(clamp)) {
    case 0: return Span<true, GrayTex, Gouraud, Mode, false, Tint::None, Direct>(out, count, s, a);
    case 1: return Span<true, GrayTex, Gouraud, Mode, true, Tint::None, Direct>(out, count, s, a);
    case 2: return Span<true, GrayTex, Gouraud, Mode, false, Tint::Alpha, Direct>(out, count, s, a);
    case 3: return Span<true, GrayTex, Gouraud, Mode, true, Tint::Alpha, Direct>(out, count, s, a);
    case 4: return Span<true, GrayTex, Gouraud, Mode, false, Tint::Full, Direct>(out, count, s, a);
    default: return Span<true, GrayTex, Gouraud, Mode, true, Tint::Full, Direct>(out, count, s, a);
  }
}

// Calls draw(l, h) for each run of columns [lo, hi] on row y outside every hidden rectangle.
template <class Draw>
void Visible(std::span<const PixelRect> hidden, int y, int lo, int hi, const Draw& draw) {
  for (size_t k = 0; k < hidden.size(); ++k) {
    const PixelRect& r = hidden[k];
    if (y < r.y0 || y >= r.y1 || r.x1 <= lo || r.x0 > hi) continue;
    if (r.x0 > lo) Visible(hidden.subspan(k + 1), y, lo, r.x0 - 1, draw);
    if (r.x1 <= hi) Visible(hidden.subspan(k + 1), y, r.x1, hi, draw);
    return;
  }
  draw(lo, hi);
}

template <bool Textured, bool GrayTex, bool Gouraud, BlendMode Mode>
int64_t Fill(Image& target, const Setup& s) {
  const int width = s.box.width();
  const Tint tint = Gouraud || s.color == 0xFFFFFFFFu    ? Tint::None
                    : (s.color & 0xFFFFFFu) == 0xFFFFFFu ? Tint::Alpha
                                                         : Tint::Full;
  [[maybe_unused]] const bool direct = Textured && s.u.fixedDx == 65536 && s.v.fixedDx == 0;
  int64_t filled = 0;
  for (int j = 0; j < s.box.height(); ++j) {
    int lo = 0, hi = width - 1;
    for (const Edge& e : s.edges) Limit(e.start + e.stepY * j, e.stepX, lo, hi);
    if (lo > hi) continue;
    const int y = s.box.y0 + j;
    // Every run starts from the values at the row's first pixel, so hiding part of a row cannot
    // change a rounding in the rest of it.
    SpanStart first;
    if constexpr (Gouraud) {
      const int x = s.box.x0 + lo;
      first.cr = s.r.At(x, y), first.cg = s.g.At(x, y), first.cb = s.b.At(x, y);
      first.ca = s.a.At(x, y);
    }
    if constexpr (Textured)
      first.tu = s.u.At(s.box.x0 + lo, y), first.tv = s.v.At(s.box.x0 + lo, y);
    auto run = [&](int l, int h) {
      l -= s.box.x0, h -= s.box.x0;
      Color32* out = &target.at(s.box.x0 + l, y);
      const int count = h - l + 1;
      filled += count;
      if constexpr (!Textured && !Gouraud) {
        if (Mode == BlendMode::Opaque || (Mode != BlendMode::Additive && (s.color >> 24) == 255)) {
          Color32 c{uint8_t(s.color), uint8_t(s.color >> 8), uint8_t(s.color >> 16),
                    uint8_t(s.color >> 24)};
          std::fill(out, out + count, c);
          return;
        }
      }
      const int64_t skip = l - lo;
      SpanStart a = first;
      if constexpr (Gouraud) {
        a.cr += s.r.fixedDx * skip, a.cg += s.g.fixedDx * skip, a.cb += s.b.fixedDx * skip;
        a.ca += s.a.fixedDx * skip;
      }
      if constexpr (!Textured) {
        Span<false, false, Gouraud, Mode, false, Tint::None>(out, count, s, a);
      } else {
        a.tu += s.u.fixedDx * skip, a.tv += s.v.fixedDx * skip;
        const int64_t n = count - 1;
        const bool clamp =
            !InsideTexture(s.tex, a.tu, a.tv, a.tu + s.u.fixedDx * n, a.tv + s.v.fixedDx * n);
        if (direct && (((a.tu + 128) | (a.tv + 128)) & 0xFF00) == 0)
          TexturedSpan<GrayTex, Gouraud, Mode, true>(tint, clamp, out, count, s, a);
        else
          TexturedSpan<GrayTex, Gouraud, Mode, false>(tint, clamp, out, count, s, a);
      }
    };
    const int l = std::max(s.box.x0 + lo, s.firstColumn), h = std::min(s.box.x0 + hi, s.lastColumn);
    if (l <= h) Visible(s.hidden, y, l, h, run);
  }
  return filled;
}

template <bool Textured, bool GrayTex, bool Gouraud>
int64_t DispatchBlend(Image& target, const Setup& s, BlendMode mode) {
  switch (mode) {
    case BlendMode::Alpha: return Fill<Textured, GrayTex, Gouraud, BlendMode::Alpha>(target, s);
    case BlendMode::Additive:
      return Fill<Textured, GrayTex, Gouraud, BlendMode::Additive>(target, s);
    case BlendMode::Premultiplied:
      return Fill<Textured, GrayTex, Gouraud, BlendMode::Premultiplied>(target, s);
    case BlendMode::Opaque: return Fill<Textured, GrayTex, Gouraud, BlendMode::Opaque>(target, s);
  }
  return 0;
}

int64_t Dispatch(Image& target, const Setup& s, bool textured, bool gray, bool gouraud,
                 BlendMode mode) {
  if (textured) {
    if (gray)
      return gouraud ? DispatchBlend<true, true, true>(target, s, mode)
                     : DispatchBlend<true, true, false>(target, s, mode);
    return gouraud ? DispatchBlend<true, false, true>(target, s, mode)
                   : DispatchBlend<true, false, false>(target, s, mode);
  }
  return gouraud ? DispatchBlend<false, false, true>(target, s, mode)
                 : DispatchBlend<false, false, false>(target, s, mode);
}

struct Point {
  int64_t x, y;
};

// First pixel whose centre is at or after f (1/256 px), and last one whose centre is at or before.
int64_t lowPixel(int64_t f) { return FloorDiv(f - kSub / 2 + kSub - 1, kSub); }
int64_t highPixel(int64_t f) { return FloorDiv(f - kSub / 2, kSub); }

bool ToFixed(Vec2 p, Point& out) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  out.x = std::llround(std::clamp(p.x, -kMaxCoord, kMaxCoord) * float(kSub));
  out.y = std::llround(std::clamp(p.y, -kMaxCoord, kMaxCoord) * float(kSub));
  return true;
}

// Clamping to the edge makes anything far outside 0..1 look the same; keep the fixed point finite.
double SaneUv(float uv) { return std::isfinite(uv) ? std::clamp(double(uv), -4.0, 5.0) : 0.0; }

Edge MakeEdge(Point a, Point b, Point origin) {
  int64_t dx = b.x - a.x, dy = b.y - a.y;
  bool topLeft = dy < 0 || (dy == 0 && dx > 0);
  int64_t value = dx * (origin.y - a.y) - dy * (origin.x - a.x);
  return {value - (topLeft ? 0 : 1), -dy * kSub, dx * kSub};
}

Plane MakePlane(const Point p[3], const double f[3], Point ref, double det) {
  double x1 = double(p[1].x - p[0].x), y1 = double(p[1].y - p[0].y);
  double x2 = double(p[2].x - p[0].x), y2 = double(p[2].y - p[0].y);
  double f1 = f[1] - f[0], f2 = f[2] - f[0];
  Plane pl;
  // Per 1/256 px, then scaled to whole pixels.
  pl.dx = (f1 * y2 - f2 * y1) / det * double(kSub);
  pl.dy = (f2 * x1 - f1 * x2) / det * double(kSub);
  pl.refX = ref.x >> kSubBits;
  pl.refY = ref.y >> kSubBits;
  double ox = double(ref.x - p[0].x) / double(kSub), oy = double(ref.y - p[0].y) / double(kSub);
  pl.origin = f[0] + pl.dx * ox + pl.dy * oy;
  pl.fixedDx = std::llround(pl.dx);
  return pl;
}

}  // namespace

int64_t Rasterizer::Triangle(Image& target, const PixelRect& clip, const Image* texture,
                             const Vertex& a, const Vertex& b, const Vertex& c,
                             const DrawState& state, std::span<const PixelRect> hidden) {
  return Triangle(target, clip, clip, texture, a, b, c, state, hidden);
}

int64_t Rasterizer::Triangle(Image& target, const PixelRect& clip, const PixelRect& columns,
                             const Image* texture, const Vertex& a, const Vertex& b,
                             const Vertex& c, const DrawState& state,
                             std::span<const PixelRect> hidden) {
  const Vertex* v[3] = {&a, &b, &c};
  Point p[3];
  for (int i = 0; i < 3; ++i)
    if (!ToFixed(v[i]->pos, p[i])) return 0;
  int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (area == 0) return 0;
  if (area < 0) {
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }

  int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  Setup s;
  const Point ref{lowPixel(minX) * kSub + kSub / 2, lowPixel(minY) * kSub + kSub / 2};
  s.box.x0 = int(std::max<int64_t>(lowPixel(minX), clip.x0));
  s.box.y0 = int(std::max<int64_t>(lowPixel(minY), clip.y0));
  s.box.x1 = int(std::min<int64_t>(highPixel(maxX) + 1, clip.x1));
  s.box.y1 = int(std::min<int64_t>(highPixel(maxY) + 1, clip.y1));
  s.firstColumn = std::max(s.box.x0, columns.x0);
  s.lastColumn = std::min(s.box.x1, columns.x1) - 1;
  if (s.box.empty() || s.firstColumn > s.lastColumn) return 0;
  s.hidden = hidden;

  Point origin{s.box.x0 * kSub + kSub / 2, s.box.y0 * kSub + kSub / 2};
  s.edges[0] = MakeEdge(p[0], p[1], origin);
  s.edges[1] = MakeEdge(p[1], p[2], origin);
  s.edges[2] = MakeEdge(p[2], p[0], origin);

  const double det = double(area);
  const bool textured = texture != nullptr;
  if (textured) {
    s.tex = {texture->pixels.data(), texture->width, texture->height};
    double fu[3], fv[3];
    for (int i = 0; i < 3; ++i) {
      fu[i] = (SaneUv(v[i]->uv.x) * texture->width - 0.5) * 65536.0;
      fv[i] = (SaneUv(v[i]->uv.y) * texture->height - 0.5) * 65536.0;
    }
    s.u = MakePlane(p, fu, ref, det);
    s.v = MakePlane(p, fv, ref, det);
  }

  Color32 col[3];
  for (int i = 0; i < 3; ++i) col[i] = state.grayscale ? GrayOf(v[i]->color) : v[i]->color;
  const bool gouraud = !(col[0] == col[1] && col[1] == col[2]);
  if (gouraud) {
    double ch[4][3];
    for (int i = 0; i < 3; ++i) {
      ch[0][i] = col[i].r * 65536.0, ch[1][i] = col[i].g * 65536.0;
      ch[2][i] = col[i].b * 65536.0, ch[3][i] = col[i].a * 65536.0;
    }
    s.r = MakePlane(p, ch[0], ref, det);
    s.g = MakePlane(p, ch[1], ref, det);
    s.b = MakePlane(p, ch[2], ref, det);
    s.a = MakePlane(p, ch[3], ref, det);
  } else {
    s.color = Pack(col[0]);
  }
  return Dispatch(target, s, textured, state.grayscale, gouraud, state.blend);
}

Color32 Rasterizer::Blend(BlendMode mode, Color32 dst, Color32 src) {
  uint32_t out = 0;
  switch (mode) {
    case BlendMode::Alpha: out = hr::Blend<BlendMode::Alpha>(Pack(dst), Pack(src)); break;
    case BlendMode::Additive: out = hr::Blend<BlendMode::Additive>(Pack(dst), Pack(src)); break;
    case BlendMode::Premultiplied:
      out = hr::Blend<BlendMode::Premultiplied>(Pack(dst), Pack(src));
      break;
    case BlendMode::Opaque: out = Pack(src); break;
  }
  return {uint8_t(out), uint8_t(out >> 8), uint8_t(out >> 16), uint8_t(out >> 24)};
}

int64_t Rasterizer::Fill(Image& target, const PixelRect& rect, Color32 color,
                         std::span<const PixelRect> hidden) {
  int64_t filled = 0;
  for (int y = rect.y0; y < rect.y1; ++y)
    Visible(hidden, y, rect.x0, rect.x1 - 1, [&](int l, int h) {
      std::fill_n(&target.at(l, y), h - l + 1, color);
      filled += h - l + 1;
    });
  return filled;
}

namespace {

// The rectangle's corners in 1/256 px when the two triangles are one cut along a diagonal.
bool QuadCorners(const Vertex* first[3], const Vertex* second[3], Point& lo, Point& hi) {
  Point p[6];
  for (int i = 0; i < 3; ++i)
    if (!ToFixed(first[i]->pos, p[i]) || !ToFixed(second[i]->pos, p[3 + i])) return false;
  const int64_t x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x, p[4].x, p[5].x});
  const int64_t x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x, p[4].x, p[5].x});
  const int64_t y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y, p[4].y, p[5].y});
  const int64_t y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y, p[4].y, p[5].y});
  // Each triangle takes three different corners; together they leave out two opposite corners,
  // so they meet on a diagonal and cover the rectangle once.
  int left[2];
  for (int t = 0; t < 2; ++t) {
    int corners = 0, sum = 0;
    for (int i = 3 * t; i < 3 * t + 3; ++i) {
      if ((p[i].x != x0 && p[i].x != x1) || (p[i].y != y0 && p[i].y != y1)) return false;
      const int corner = (p[i].x == x1 ? 1 : 0) + (p[i].y == y1 ? 2 : 0);
      if (corners & (1 << corner)) return false;
      corners |= 1 << corner;
      sum += corner;
    }
    left[t] = 6 - sum;
  }
  if (left[0] + left[1] != 3 || left[0] == left[1]) return false;
  lo = {x0, y0};
  hi = {x1, y1};
  return true;
}

}  // namespace

PixelRect Rasterizer::QuadInterior(const Vertex* first[3], const Vertex* second[3]) {
  Point lo, hi;
  if (!QuadCorners(first, second, lo, hi)) return {};
  // Pixels whose centres lie strictly inside; the fill rule takes those whatever the edges.
  PixelRect r{int(highPixel(lo.x) + 1), int(highPixel(lo.y) + 1), int(lowPixel(hi.x)),
              int(lowPixel(hi.y))};
  return r.empty() ? PixelRect{} : r;
}

PixelRect Rasterizer::QuadCover(const Vertex* first[3], const Vertex* second[3]) {
  Point lo, hi;
  if (!QuadCorners(first, second, lo, hi)) return {};
  PixelRect r{int(lowPixel(lo.x)), int(lowPixel(lo.y)), int(lowPixel(hi.x)), int(lowPixel(hi.y))};
  return r.empty() ? PixelRect{} : r;
}

}  // namespace hr
