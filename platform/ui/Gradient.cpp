#include "platform/ui/Gradient.h"

#include <cmath>

namespace hr {
namespace {

// The keys either side of t (the same key when t lies past an end or on a key), blended.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value none, Get get) {
  const Key* below = nullptr;
  const Key* above = nullptr;
  float belowAt = 0, aboveAt = 0;
  for (const Key& k : keys) {
    const float at = std::isnan(k.time) ? 0.f : Clamp01(k.time);
    if (at <= t && (!below || at >= belowAt)) below = &k, belowAt = at;
    if (at >= t && (!above || at < aboveAt)) above = &k, aboveAt = at;
  }
  if (!below && !above) return none;
  if (!below) return get(*above);
  if (!above || aboveAt <= belowAt) return get(*below);
  const float f = (t - belowAt) / (aboveAt - belowAt);
  const Value a = get(*below), b = get(*above);
  if constexpr (std::is_same_v<Value, float>)
    return Lerp(a, b, f);
  else
    return Color::Lerp(a, b, f);
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  const float t = std::isnan(time) ? 0.f : Clamp01(time);
  Color c = Blend(colorKeys, t, Color::White(), [](const ColorKey& k) { return k.color; });
  c.a = Blend(alphaKeys, t, 1.f, [](const AlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace hr
