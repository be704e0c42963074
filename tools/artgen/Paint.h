#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/artgen/Color.h"

namespace hr::artgen {

struct Stop {
  float t;
  Rgba c;
};

// What fills a shape: a flat colour or a gradient, optionally roughened by noise so large areas
// read as brushed paint rather than flat vector fills.
class Paint {
 public:
  Paint(Rgba c) : kind_(Kind::Solid), solid_(c) {}  // NOLINT: a colour is the common paint
  static Paint Linear(V2 a, V2 b, const std::vector<Stop>& stops);
  static Paint Linear(V2 a, V2 b, Rgba c0, Rgba c1) { return Linear(a, b, {{0, c0}, {1, c1}}); }
  static Paint Radial(V2 c, float r, const std::vector<Stop>& stops, float squashY = 1);
  static Paint Radial(V2 c, float r, Rgba c0, Rgba c1) { return Radial(c, r, {{0, c0}, {1, c1}}); }

  // Brightness varies by +-amount with fractal noise of feature size `scale`; stretch > 1 streaks
  // the noise horizontally (wood, water), < 1 vertically.
  Paint& Noise(float amount, float scale, uint32_t seed, float stretch = 1);
  // Wood-like bands across y (across x when `vertical`), bent by noise.
  Paint& Grain(float amount, float spacing, uint32_t seed, bool vertical = false);
  // Noise repeats every `period` pixels in x, for pictures that tile.
  Paint& Periodic(float period) {
    periodX_ = period;
    return *this;
  }

  Rgba At(float x, float y) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint() = default;
  void Bake(const std::vector<Stop>& stops);

  Kind kind_ = Kind::Solid;
  Rgba solid_;
  V2 a_, b_;
  float radius_ = 1, squashY_ = 1;
  std::array<Rgba, 256> lut_{};
  float noiseAmount_ = 0, noiseScale_ = 1, stretch_ = 1;
  uint32_t noiseSeed_ = 0;
  float grainAmount_ = 0, grainSpacing_ = 1;
  uint32_t grainSeed_ = 0;
  bool grainVertical_ = false;
  float periodX_ = 0;
};

}  // namespace hr::artgen
