/*
 * Supplies the value side of a tween: Capture reads the start and fixes the end and the
 * difference, then Apply turns progress and a cycle number into a value for the setter. Capture
 * must run before Apply, which relies on the stored start and change.
 */
#pragma once
#include <concepts>
#include <functional>

#include "platform/base/Math.h"
#include "platform/tween/Tween.h"

namespace hr {

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

namespace tween_math {
// Overload resolution prefers these to the templates below, so Color doesn't need the +, - and *
// operators that the templates use.
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
template <class T>
T Add(T a, T b) {
  return a + b;
}
template <class T>
T Sub(T a, T b) {
  return a - b;
}
template <class T>
T Mul(T a, float s) {
  return a * s;
}
}  // namespace tween_math

// A tween of one plain value read and written through a getter and a setter.
template <Tweenable T>
class ValueTween final : public Tween {
 public:
  ValueTween(TweenTarget target, std::function<T()> get, std::function<void(T)> set, T to,
             float duration, Ease ease)
      : Tween(target, duration, ease), get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  // A relative tween treats to_ as an offset: from start 2 with to_ 5 it ends at 7, otherwise at
  // 5.
  void Capture(bool relative) override {
    start_ = get_();
    end_ = relative ? tween_math::Add(start_, to_) : to_;
    change_ = tween_math::Sub(end_, start_);
  }

  void Apply(float p, int cycle) override { set_(ValueAt(p, cycle)); }

 private:
  T ValueAt(float p, int cycle) const {
    using namespace tween_math;
    // The ends are written as stored, never recomputed, so no rounding creeps in.
    if (cycle == 0) {
      if (p == 0) return start_;
      if (p == 1) return end_;
      return Add(start_, Mul(change_, p));
    }
    // Later cycles continue from where the last one ended. With start 2 and change 5, cycle 1
    // begins at 7 and reaches 9.5 at p 0.5.
    T from = Add(start_, Mul(change_, static_cast<float>(cycle)));
    // Uses the same formula as the next cycle's `from`, so the value doesn't jump between cycles.
    if (p == 1) return Add(start_, Mul(change_, static_cast<float>(cycle + 1)));
    return Add(from, Mul(change_, p));
  }

  std::function<T()> get_;
  std::function<void(T)> set_;
  T to_;
  T start_{}, end_{}, change_{};
};

}  // namespace hr
