/*
 * Shakes a value along a random zigzag that is fixed when the tween starts. Capture reads the
 * start value and fills offsets_ with swing points; Apply interpolates between neighbouring points
 * and adds the start. Capture must run first, as offsets_ is empty until then.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"

namespace hr {

ShakeTween::ShakeTween(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       float duration, Settings settings)
    : Tween(target, duration, Ease::Linear),
      get_(std::move(get)),
      set_(std::move(set)),
      settings_(settings) {}

void ShakeTween::Capture(bool /*relative*/) {
  start_ = get_();
  // At least one swing, however short the tween. Vibrato 10 over 0.5 s gives 5 swings, so 7 points
  // with the zeros at both ends.
  int swings = std::max(1, static_cast<int>(std::lround(settings_.vibrato * duration())));
  float spread = std::clamp(settings_.randomness, 0.f, 180.f);
  const Vec3 s = settings_.strength;
  offsets_.assign(1, Vec3{});
  float degrees = Random::Range(0.f, 360.f);
  for (int i = 0; i < swings; ++i) {
    float fade =
        settings_.fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.f;
    float r = degrees * 3.14159265358979f / 180.f;
    float c = std::cos(r), sn = std::sin(r);
    offsets_.push_back(Vec3{c * s.x * fade, sn * s.y * fade, c * s.z * fade});
    degrees += 180.f + Random::Range(-spread, spread);
  }
  offsets_.push_back(Vec3{});
}

void ShakeTween::Apply(float progress, int /*cycle*/) {
  if (!(progress > 0) || progress >= 1) {
    set_(start_);
    return;
  }
  float pos = progress * static_cast<float>(offsets_.size() - 1);
  // The cap keeps seg + 1 inside the vector if rounding lifts pos to the last point.
  auto seg = std::min(static_cast<size_t>(pos), offsets_.size() - 2);
  float frac = pos - static_cast<float>(seg);
  set_(start_ + Vec3::Lerp(offsets_[seg], offsets_[seg + 1], frac));
}

}  // namespace hr
