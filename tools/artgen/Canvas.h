#pragma once
#include <string>
#include <vector>

#include "tools/artgen/Mask.h"
#include "tools/artgen/Paint.h"

namespace hr::artgen {

enum class Blend { Over, Add, Multiply };

// Premultiplied float RGBA pixels, row 0 at the top.
class Canvas {
 public:
  struct Px {
    float r = 0, g = 0, b = 0, a = 0;
  };

  Canvas(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }
  Px& At(int x, int y) { return px_[size_t(y) * w_ + x]; }
  const Px& At(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  Rgba Color(int x, int y) const;  // straight alpha

  void Fill(const Mask& m, const Paint& p, float opacity = 1, Blend blend = Blend::Over);
  void FillAll(const Paint& p, float opacity = 1, Blend blend = Blend::Over);
  // A blurred, offset copy of the shape in a dark colour: the cheap soft shadow.
  void Shadow(const Mask& m, float dx, float dy, float blur, float opacity,
              Rgba color = {0.05f, 0.03f, 0.02f, 1});
  void Draw(const Canvas& src, int dx, int dy, float opacity = 1);
  void DrawScaled(const Canvas& src, float x, float y, float w, float h, float opacity = 1);
  void Blur(float radius);
  // Multiplies every colour channel, e.g. to sink a layer into night or distance.
  void Tint(Rgba k);
  // Keeps only what lies inside the mask.
  void Clip(const Mask& m);
  Mask Alpha() const;
  // Grain that survives PNG compression: tiny brightness wobble, broad enough to compress.
  void Texture(float amount, float scale, uint32_t seed, float periodX = 0);
  void Vignette(float strength, float periodX = 0);

  bool SavePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<Px> px_;
};

}  // namespace hr::artgen
