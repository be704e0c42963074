#include "tools/artgen/Noise.h"

#include <cmath>

namespace hr::artgen {

// Seeds are hashed so neighbouring seeds do not yield shifted copies of one sequence.
Rng::Rng(uint64_t seed) : state_(seed) {
  for (int i = 0; i < 2; ++i)
    state_ = (state_ ^ (state_ >> 31)) * 0xD6E8FEB86659FD93ull + 0x632BE59BD9B4E019ull;
}

uint32_t Rng::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((z ^ (z >> 31)) >> 16);
}

namespace {

float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x85EBCA6Bu;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / 16777215.f;
}

int Wrap(int v, int period) {
  if (period <= 0) return v;
  int m = v % period;
  return m < 0 ? m + period : m;
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed, int periodX) {
  // A truncating floor: much cheaper than std::floor without SSE4.1, and this runs per pixel.
  int ix = int(x), iy = int(y);
  ix -= x < float(ix);
  iy -= y < float(iy);
  float tx = x - float(ix), ty = y - float(iy);
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
  float a = Lattice(x0, iy, seed), b = Lattice(x1, iy, seed);
  float c = Lattice(x0, iy + 1, seed), d = Lattice(x1, iy + 1, seed);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, float scale, uint32_t seed, int octaves, float periodX) {
  float sum = 0, amp = 0.5f, norm = 0, freq = 1.f / scale;
  for (int i = 0; i < octaves; ++i) {
    // A tiling picture needs a whole number of lattice cells per period at every octave.
    int period = periodX > 0 ? int(std::lround(periodX * freq)) : 0;
    float f = period > 0 ? float(period) / periodX : freq;
    sum += amp * ValueNoise(x * f, y * f, seed + uint32_t(i) * 101u, period);
    norm += amp;
    amp *= 0.5f;
    freq *= 2.f;
  }
  return sum / norm;
}

}  // namespace hr::artgen
