#pragma once
#include <cstdint>

namespace hr::artgen {

// Small deterministic generator: every picture seeds its own so outputs never depend on order.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t Next();
  float Uniform() { return float(Next() >> 8) / 16777216.f; }
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }
  bool Chance(float p) { return Uniform() < p; }

 private:
  uint64_t state_;
};

// Value noise in 0..1 on a unit lattice; periodX > 0 wraps the lattice so pictures can tile.
float ValueNoise(float x, float y, uint32_t seed, int periodX = 0);

// Fractal sum of value noise, 0..1; scale is the size in pixels of the coarsest feature.
float Fbm(float x, float y, float scale, uint32_t seed, int octaves = 4, float periodX = 0);

}  // namespace hr::artgen
