#include "platform/tween/Tweens.h"

#include <memory>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenManager.h"

namespace hr::Tweens {
namespace {

// Getters and setters below capture the object by pointer: a tween only calls them while its
// target is alive.
template <class T>
TweenHandle Start(SceneObject& obj, std::function<T()> get, std::function<void(T)> set, T to,
                  float duration) {
  return To<T>(obj, std::move(get), std::move(set), to, duration);
}

TweenHandle StartShake(SceneObject& obj, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       float duration, ShakeTween::Settings settings) {
  return TweenManager::Current().Add(
      std::make_shared<ShakeTween>(obj, std::move(get), std::move(set), duration, settings));
}

}  // namespace

template <Tweenable T>
TweenHandle To(TweenTarget owner, Getter<T> get, Setter<T> set, T to, float duration) {
  if (!get || !set) return {};
  return TweenManager::Current().Add(std::make_shared<ValueTween<T>>(
      owner, std::move(get), std::move(set), to, duration, kDefaultEase));
}

template <Tweenable T>
TweenHandle FromTo(TweenTarget owner, Setter<T> set, T from, T to, float duration) {
  return To<T>(
      owner, [from] { return from; }, std::move(set), to, duration);
}

#define HR_TWEENABLE(T)                                                    \
  template TweenHandle To<T>(TweenTarget, Getter<T>, Setter<T>, T, float); \
  template TweenHandle FromTo<T>(TweenTarget, Setter<T>, T, T, float);
HR_TWEENABLE(float)
HR_TWEENABLE(Vec2)
HR_TWEENABLE(Vec3)
HR_TWEENABLE(hr::Color)
#undef HR_TWEENABLE

TweenHandle Move(SceneObject& obj, Vec3 to, float duration) {
  Transform* t = &obj.transform();
  return Start<Vec3>(
      obj, [t] { return t->position(); }, [t](Vec3 v) { t->setPosition(v); }, to, duration);
}

TweenHandle MoveX(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->position().x; },
      [t](float x) {
        Vec3 p = t->position();
        t->setPosition({x, p.y, p.z});
      },
      to, duration);
}

TweenHandle MoveY(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->position().y; },
      [t](float y) {
        Vec3 p = t->position();
        t->setPosition({p.x, y, p.z});
      },
      to, duration);
}

TweenHandle MoveLocal(SceneObject& obj, Vec3 to, float duration) {
  Transform* t = &obj.transform();
  return Start<Vec3>(
      obj, [t] { return t->localPosition(); }, [t](Vec3 v) { t->setLocalPosition(v); }, to,
      duration);
}

TweenHandle MoveLocalX(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->localPosition().x; },
      [t](float x) {
        Vec3 p = t->localPosition();
        t->setLocalPosition({x, p.y, p.z});
      },
      to, duration);
}

TweenHandle MoveLocalY(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->localPosition().y; },
      [t](float y) {
        Vec3 p = t->localPosition();
        t->setLocalPosition({p.x, y, p.z});
      },
      to, duration);
}

TweenHandle AnchorPos(SceneObject& obj, Vec2 to, float duration) {
  RectTransform* r = obj.rect();
  if (!r) {
    Log::Warning("Tweens::AnchorPos: " + obj.path() + " has no rect transform");
    return {};
  }
  return Start<Vec2>(
      obj, [r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, to,
      duration);
}

TweenHandle Rotate(SceneObject& obj, float degrees, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->rotation(); }, [t](float d) { t->setRotation(d); }, degrees, duration);
}

TweenHandle RotateLocal(SceneObject& obj, float degrees, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->localRotation(); }, [t](float d) { t->setLocalRotation(d); }, degrees,
      duration);
}

TweenHandle Scale(SceneObject& obj, Vec3 to, float duration) {
  Transform* t = &obj.transform();
  return Start<Vec3>(
      obj, [t] { return t->localScale(); }, [t](Vec3 s) { t->setLocalScale(s); }, to, duration);
}

TweenHandle Scale(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<Vec2>(
      obj, [t] { return Vec2(t->localScale()); },
      [t](Vec2 s) {
        t->setLocalScale({s.x, s.y, t->localScale().z});
      },
      Vec2{to, to}, duration);
}

TweenHandle ScaleX(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->localScale().x; },
      [t](float x) {
        Vec3 s = t->localScale();
        t->setLocalScale({x, s.y, s.z});
      },
      to, duration);
}

TweenHandle ScaleY(SceneObject& obj, float to, float duration) {
  Transform* t = &obj.transform();
  return Start<float>(
      obj, [t] { return t->localScale().y; },
      [t](float y) {
        Vec3 s = t->localScale();
        t->setLocalScale({s.x, y, s.z});
      },
      to, duration);
}

TweenHandle Fade(TweenTarget owner, Getter<hr::Color> get, Setter<hr::Color> set, float toAlpha,
                 float duration) {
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

TweenHandle Fade(TweenTarget owner, Getter<float> get, Setter<float> set, float toAlpha,
                 float duration) {
  return To<float>(owner, std::move(get), std::move(set), toAlpha, duration);
}

TweenHandle Color(TweenTarget owner, Getter<hr::Color> get, Setter<hr::Color> set, hr::Color to,
                  float duration) {
  return To<hr::Color>(owner, std::move(get), std::move(set), to, duration);
}

TweenHandle ShakePosition(SceneObject& obj, float duration, Vec3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  Transform* t = &obj.transform();
  return StartShake(
      obj, [t] { return t->localPosition(); }, [t](Vec3 p) { t->setLocalPosition(p); }, duration,
      {strength, vibrato, randomness, fadeOut});
}

TweenHandle ShakePosition(SceneObject& obj, float duration, float strength, int vibrato,
                          float randomness, bool fadeOut) {
  return ShakePosition(obj, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

TweenHandle ShakeRotation(SceneObject& obj, float duration, float degrees, int vibrato,
                          float randomness, bool fadeOut) {
  Transform* t = &obj.transform();
  return StartShake(
      obj,
      [t] {
        return Vec3{0, 0, t->localRotation()};
      },
      [t](Vec3 r) { t->setLocalRotation(r.z); }, duration,
      {Vec3{0, 0, degrees}, vibrato, randomness, fadeOut});
}

TweenHandle ShakeScale(SceneObject& obj, float duration, Vec3 strength, int vibrato,
                       float randomness, bool fadeOut) {
  Transform* t = &obj.transform();
  return StartShake(
      obj, [t] { return t->localScale(); }, [t](Vec3 s) { t->setLocalScale(s); }, duration,
      {strength, vibrato, randomness, fadeOut});
}

TweenHandle ShakeScale(SceneObject& obj, float duration, float strength, int vibrato,
                       float randomness, bool fadeOut) {
  return ShakeScale(obj, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

int Kill(TweenTarget target, bool complete) {
  return TweenManager::Current().Kill(target, complete);
}

bool IsTweening(TweenTarget target) { return TweenManager::Current().IsTweening(target); }

}  // namespace hr::Tweens
