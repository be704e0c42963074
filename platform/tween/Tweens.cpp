/*
 * Turns each call into one tween on the current manager and returns its handle. The shorthand
 * functions wrap a scene object in a getter and a setter and pass them to To, which builds a
 * ValueTween; shakes go through StartShake to a ShakeTween instead. No start value is read here:
 * the getter is stored and called later, when the tween captures its start. The single-axis forms
 * tween one float and merge it into the current vector at each write, so tweens on different axes
 * of one object can run together.
 */
#include "platform/tween/Tweens.h"

#include <memory>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenManager.h"

namespace hr::Tweens {
namespace {

// Getters and setters below capture the object, never its transform: the object lives as long
// as the tween may call them, while its transform can be replaced (a Canvas makes it a rect).
template <class T>
TweenHandle Start(SceneObject& obj, std::function<T()> get, std::function<void(T)> set, T to,
                  float duration) {
  // Callers name T explicitly, because it can't be deduced from a lambda passed as a
  // std::function.
  return To<T>(obj, std::move(get), std::move(set), to, duration);
}

// Has no check for empty functions as To does; the callers below pass lambdas, which are never
// empty.
TweenHandle StartShake(SceneObject& obj, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       float duration, ShakeTween::Settings settings) {
  return TweenManager::Current().Add(
      std::make_shared<ShakeTween>(obj, std::move(get), std::move(set), duration, settings));
}

}  // namespace

// T is taken from the end value alone: Getter and Setter are non-deduced, so lambdas convert to
// them without a cast.
template <Tweenable T>
TweenHandle To(TweenTarget owner, Getter<T> get, Setter<T> set, T to, float duration) {
  // Calling an empty std::function throws, so such a request gets an empty handle and never
  // reaches the manager.
  if (!get || !set) return {};
  return TweenManager::Current().Add(std::make_shared<ValueTween<T>>(
      owner, std::move(get), std::move(set), to, duration, kDefaultEase));
}

// Reuses To with a getter that returns the constant `from`, so the target's real value is never
// read. With from 2 and to 10 the tween captures start 2 and change 8. Nothing is written to the
// target in this call.
template <Tweenable T>
TweenHandle FromTo(TweenTarget owner, Setter<T> set, T from, T to, float duration) {
  return To<T>(
      owner, [from] { return from; }, std::move(set), to, duration);
}

// The templates are defined in this file, so each type callers use must be instantiated here or
// their code won't link. Keep the list equal to the types in the Tweenable concept. Color is
// written hr::Color because the function Tweens::Color hides the type's short name in this
// namespace.
#define HR_TWEENABLE(T)                                                    \
  template TweenHandle To<T>(TweenTarget, Getter<T>, Setter<T>, T, float); \
  template TweenHandle FromTo<T>(TweenTarget, Setter<T>, T, T, float);
HR_TWEENABLE(float)
HR_TWEENABLE(Vec2)
HR_TWEENABLE(Vec3)
HR_TWEENABLE(hr::Color)
#undef HR_TWEENABLE

TweenHandle Move(SceneObject& obj, Vec3 to, float duration) {
  // The lambdas outlive this call, so they hold a copy of the pointer rather than anything on the
  // stack.
  SceneObject* o = &obj;
  return Start<Vec3>(
      obj, [o] { return o->transform().position(); },
      [o](Vec3 v) { o->transform().setPosition(v); }, to, duration);
}

TweenHandle MoveX(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().position().x; },
      [o](float x) {
        // Read at write time, not when the tween starts; with stored y and z, a MoveY on the same
        // object would be undone each frame.
        Vec3 p = o->transform().position();
        o->transform().setPosition({x, p.y, p.z});
      },
      to, duration);
}

TweenHandle MoveY(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().position().y; },
      [o](float y) {
        Vec3 p = o->transform().position();
        o->transform().setPosition({p.x, y, p.z});
      },
      to, duration);
}

TweenHandle MoveLocal(SceneObject& obj, Vec3 to, float duration) {
  SceneObject* o = &obj;
  return Start<Vec3>(
      obj, [o] { return o->transform().localPosition(); },
      [o](Vec3 v) { o->transform().setLocalPosition(v); }, to, duration);
}

TweenHandle MoveLocalX(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().localPosition().x; },
      [o](float x) {
        // The same merge in local space: y and z come from the current local position, so only x
        // is overwritten.
        Vec3 p = o->transform().localPosition();
        o->transform().setLocalPosition({x, p.y, p.z});
      },
      to, duration);
}

TweenHandle MoveLocalY(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().localPosition().y; },
      [o](float y) {
        Vec3 p = o->transform().localPosition();
        o->transform().setLocalPosition({p.x, y, p.z});
      },
      to, duration);
}

TweenHandle AnchorPos(SceneObject& obj, Vec2 to, float duration) {
  // Checked once up front so that a plain transform gets a warning instead of a tween that does
  // nothing.
  if (!obj.rect()) {
    Log::Warning("Tweens::AnchorPos: " + obj.path() + " has no rect transform");
    return {};
  }
  SceneObject* o = &obj;
  // The rect is looked up on every call because the transform can be replaced while the tween
  // runs. Without one, the getter yields a zero vector and the setter writes nothing.
  return Start<Vec2>(
      obj, [o] { return o->rect() ? o->rect()->anchoredPosition : Vec2{}; },
      [o](Vec2 v) {
        if (auto* r = o->rect()) r->anchoredPosition = v;
      },
      to, duration);
}

// The angle is tweened as a plain number, with no search for the shorter way round. If rotation()
// reads 350, a target of 10 turns back through 340 degrees instead of forward through 20.
TweenHandle Rotate(SceneObject& obj, float degrees, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().rotation(); },
      [o](float d) { o->transform().setRotation(d); }, degrees, duration);
}

TweenHandle RotateLocal(SceneObject& obj, float degrees, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().localRotation(); },
      [o](float d) { o->transform().setLocalRotation(d); }, degrees, duration);
}

TweenHandle Scale(SceneObject& obj, Vec3 to, float duration) {
  SceneObject* o = &obj;
  return Start<Vec3>(
      obj, [o] { return o->transform().localScale(); },
      [o](Vec3 s) { o->transform().setLocalScale(s); }, to, duration);
}

// x and y each run from their own start to the same end. From scale {1, 2, 1} to 3, at half
// progress they are 2 and 2.5, and z stays 1.
TweenHandle Scale(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<Vec2>(
      obj, [o] { return Vec2(o->transform().localScale()); },
      [o](Vec2 s) {
        // The tween carries no z, so it is taken from the scale as it is at this write.
        o->transform().setLocalScale({s.x, s.y, o->transform().localScale().z});
      },
      Vec2{to, to}, duration);
}

TweenHandle ScaleX(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().localScale().x; },
      [o](float x) {
        Vec3 s = o->transform().localScale();
        o->transform().setLocalScale({x, s.y, s.z});
      },
      to, duration);
}

TweenHandle ScaleY(SceneObject& obj, float to, float duration) {
  SceneObject* o = &obj;
  return Start<float>(
      obj, [o] { return o->transform().localScale().y; },
      [o](float y) {
        Vec3 s = o->transform().localScale();
        o->transform().setLocalScale({s.x, y, s.z});
      },
      to, duration);
}

// Tweens a single float, the alpha, and puts it into the current colour at each write. Both
// functions are copied into the setter because it needs the getter as well.
TweenHandle Fade(TweenTarget owner, Getter<hr::Color> get, Setter<hr::Color> set, float toAlpha,
                 float duration) {
  // To can't catch this case: the lambdas built below are never empty, even when the functions
  // inside them are.
  if (!get || !set) return {};
  return To<float>(
      owner, [get] { return get().a; },
      [get, set](float a) {
        hr::Color c = get();
        c.a = a;
        set(c);
      },
      toAlpha, duration);
}

// Needs no check of its own, since the functions reach To unwrapped and are tested there.
TweenHandle Fade(TweenTarget owner, Getter<float> get, Setter<float> set, float toAlpha,
                 float duration) {
  return To<float>(owner, std::move(get), std::move(set), toAlpha, duration);
}

// Covers all four channels, alpha included, so running it beside a Fade on the same colour leaves
// the alpha to whichever writes last.
TweenHandle Color(TweenTarget owner, Getter<hr::Color> get, Setter<hr::Color> set, hr::Color to,
                  float duration) {
  return To<hr::Color>(owner, std::move(get), std::move(set), to, duration);
}

TweenHandle ShakePosition(SceneObject& obj, float duration, Vec3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  SceneObject* o = &obj;
  return StartShake(
      obj, [o] { return o->transform().localPosition(); },
      [o](Vec3 p) { o->transform().setLocalPosition(p); }, duration,
      {strength, vibrato, randomness, fadeOut});
}

// Zero strength on z keeps the shake in the x-y plane.
TweenHandle ShakePosition(SceneObject& obj, float duration, float strength, int vibrato,
                          float randomness, bool fadeOut) {
  return ShakePosition(obj, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// ShakeTween works on Vec3, so the angle travels in z, with zero strength on x and y, and the
// setter takes back only z.
TweenHandle ShakeRotation(SceneObject& obj, float duration, float degrees, int vibrato,
                          float randomness, bool fadeOut) {
  SceneObject* o = &obj;
  return StartShake(
      obj,
      [o] {
        return Vec3{0, 0, o->transform().localRotation()};
      },
      [o](Vec3 r) { o->transform().setLocalRotation(r.z); }, duration,
      {Vec3{0, 0, degrees}, vibrato, randomness, fadeOut});
}

TweenHandle ShakeScale(SceneObject& obj, float duration, Vec3 strength, int vibrato,
                       float randomness, bool fadeOut) {
  SceneObject* o = &obj;
  return StartShake(
      obj, [o] { return o->transform().localScale(); },
      [o](Vec3 s) { o->transform().setLocalScale(s); }, duration,
      {strength, vibrato, randomness, fadeOut});
}

TweenHandle ShakeScale(SceneObject& obj, float duration, float strength, int vibrato,
                       float randomness, bool fadeOut) {
  return ShakeScale(obj, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// Asks the manager that is current now; tweens started while another one was current are not
// reached.
int Kill(TweenTarget target, bool complete) {
  return TweenManager::Current().Kill(target, complete);
}

bool IsTweening(TweenTarget target) { return TweenManager::Current().IsTweening(target); }

}  // namespace hr::Tweens
