/*
 * Computes a fill colour for a pixel position. The gradient factories bake their stops into a
 * table, Noise and Grain just store parameters, and At looks up the base colour and then scales
 * its brightness.
 */
#include "tools/artgen/Paint.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Noise.h"

namespace hr::artgen {

Paint Paint::Linear(V2 a, V2 b, const std::vector<Stop>& stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.a_ = a;
  p.b_ = b;
  p.Bake(stops);
  return p;
}

Paint Paint::Radial(V2 c, float r, const std::vector<Stop>& stops, float squashY) {
  Paint p;
  p.kind_ = Kind::Radial;
  p.a_ = c;
  p.radius_ = std::max(r, 1e-3f);
  p.squashY_ = squashY;
  p.Bake(stops);
  return p;
}

// Entry i holds the colour at t = i / 255. Stops must come in rising t, because the first one at
// or beyond t ends the search. With stops at 0 and 0.7, t = 0.35 mixes them half and half.
void Paint::Bake(const std::vector<Stop>& stops) {
  for (int i = 0; i < 256; ++i) {
    float t = float(i) / 255.f;
    if (stops.empty()) break;
    if (t <= stops.front().t) {
      lut_[i] = stops.front().c;
      continue;
    }
    lut_[i] = stops.back().c;
    for (size_t s = 1; s < stops.size(); ++s) {
      if (t > stops[s].t) continue;
      float span = std::max(stops[s].t - stops[s - 1].t, 1e-6f);
      lut_[i] = Mix(stops[s - 1].c, stops[s].c, (t - stops[s - 1].t) / span);
      break;
    }
  }
}

Paint& Paint::Noise(float amount, float scale, uint32_t seed, float stretch) {
  noiseAmount_ = amount;
  noiseScale_ = scale;
  noiseSeed_ = seed;
  stretch_ = stretch;
  return *this;
}

Paint& Paint::Grain(float amount, float spacing, uint32_t seed, bool vertical) {
  grainVertical_ = vertical;
  grainAmount_ = amount;
  grainSpacing_ = spacing;
  grainSeed_ = seed;
  return *this;
}

Rgba Paint::At(float x, float y) const {
  Rgba c = solid_;
  if (kind_ == Kind::Linear) {
    V2 d = b_ - a_;
    // Projects the point onto the line from a_ to b_; the lower bound avoids a division by zero
    // when both ends coincide.
    float t = ((x - a_.x) * d.x + (y - a_.y) * d.y) / std::max(d.x * d.x + d.y * d.y, 1e-6f);
    c = lut_[size_t(Clamp01(t) * 255.f + 0.5f)];
  } else if (kind_ == Kind::Radial) {
    float dx = x - a_.x, dy = (y - a_.y) / squashY_;
    c = lut_[size_t(Clamp01(std::sqrt(dx * dx + dy * dy) / radius_) * 255.f + 0.5f)];
  }
  float k = 1;
  if (noiseAmount_ != 0) {
    // The period is divided by the stretch like x, so the pattern still repeats every periodX_
    // pixels.
    float n =
        Fbm(x / stretch_, y, noiseScale_, noiseSeed_, 4, periodX_ > 0 ? periodX_ / stretch_ : 0);
    k += noiseAmount_ * (n - 0.5f) * 2.f;
  }
  if (grainAmount_ != 0) {
    float along = grainVertical_ ? y : x, across = grainVertical_ ? x : y;
    float bend =
        Fbm(along, across * 3, grainSpacing_ * 8, grainSeed_, 3, grainVertical_ ? 0 : periodX_) *
        grainSpacing_ * 4;
    // The final 0.5 halves the swing: an amount of 0.16 changes brightness by at most 8 percent
    // each way.
    k += grainAmount_ * std::sin((across + bend) / grainSpacing_ * 2 * kPi) * 0.5f;
  }
  if (k != 1) c = {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
  return c;
}

}  // namespace hr::artgen
