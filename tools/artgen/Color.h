/*
 * Point and colour value types with the pure functions that blend, shade and ease them, shared by
 * the drawing code.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hr::artgen {

struct V2 {
  float x = 0, y = 0;
  constexpr V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  constexpr V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  constexpr V2 operator*(float s) const { return {x * s, y * s}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  static constexpr V2 Lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }
};

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba Hex(uint32_t rgb, float a = 1.f) {
  return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f,
          float(rgb & 255) / 255.f, a};
}

// Blends alpha along with the colour; t is not clamped, so values outside 0..1 extrapolate.
constexpr Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// k > 0 lightens towards white, k < 0 darkens towards black.
constexpr Rgba Shade(Rgba c, float k) {
  // The white or black target carries c's own alpha, so shading leaves opacity alone.
  return k >= 0 ? Mix(c, Rgba{1, 1, 1, c.a}, k) : Mix(c, Rgba{0, 0, 0, c.a}, -k);
}

constexpr Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

inline float SmoothStep(float e0, float e1, float x) {
  // The edges must differ, since their distance is the divisor. With edges 0 and 10, x = 2.5 gives
  // t = 0.25 and a result of 0.156.
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

constexpr float kPi = 3.14159265358979f;

}  // namespace hr::artgen
