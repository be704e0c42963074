#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

// Colour over a span 0..1: colour keys and alpha keys, each blended linearly between the keys
// either side of a time and held past the first and last. No keys reads white, opaque.
class Gradient {
 public:
  struct ColorKey {
    Color color = Color::White();
    float time = 0;
    void Fields(FieldVisitor& f) {
      f("color", color);
      f("time", time);
    }
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
    void Fields(FieldVisitor& f) {
      f("alpha", alpha);
      f("time", time);
    }
  };

  std::vector<ColorKey> colorKeys;
  std::vector<AlphaKey> alphaKeys;

  // Keys may come in any order; key times are held to 0..1. Allocates nothing.
  Color Evaluate(float time) const;

  void Fields(FieldVisitor& f) {
    f("colorKeys", colorKeys);
    f("alphaKeys", alphaKeys);
  }
};

// A gradient written in a scene file as a record; null when absent.
template <>
struct FieldCodec<std::shared_ptr<Gradient>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<Gradient>& v, FieldContext& c) {
    if (fields::IsNull(j)) {
      v.reset();
      return;
    }
    auto g = v ? std::make_shared<Gradient>(*v) : std::make_shared<Gradient>();
    FieldCodec<Gradient>::Read(j, *g, c);
    v = std::move(g);
  }
  static void Write(const std::shared_ptr<Gradient>& v, nlohmann::json& out) {
    if (v)
      FieldCodec<Gradient>::Write(*v, out);
    else
      fields::WriteNull(out);
  }
};

}  // namespace hr
