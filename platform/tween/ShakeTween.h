#pragma once
#include <functional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/tween/Tween.h"

namespace hr {

// Jitters a value around where it was when the shake began and puts it back there at the end.
// The path is drawn from hr::Random when the shake begins, so a seeded run shakes the same way.
class ShakeTween final : public Tween {
 public:
  struct Settings {
    Vec3 strength;
    int vibrato = 10;       // direction changes per second
    float randomness = 90;  // degrees of spread around reversing direction; 0 shakes along a line
    bool fadeOut = true;    // each swing smaller than the one before
  };

  ShakeTween(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
             float duration, Settings settings);

 protected:
  void Capture(bool relative) override;
  void Apply(float progress, int cycle) override;

 private:
  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  Settings settings_;
  Vec3 start_{};
  std::vector<Vec3> offsets_;  // swing extremes, zero at both ends
};

}  // namespace hr
