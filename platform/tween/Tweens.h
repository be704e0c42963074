#pragma once
#include <functional>
#include <type_traits>

#include "platform/base/Math.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/ValueTween.h"

namespace hr {
class SceneObject;
}

// Starting tweens. Each runs on TweenManager::Current(), from the target's value when its delay
// ends, with OutQuad easing unless told otherwise (shakes: Linear), and dies with its target.
// Angles are plain degrees: 0 to 360 is a full turn.
namespace hr::Tweens {

inline constexpr Ease kDefaultEase = Ease::OutQuad;

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(T)>>;

// Any value, owned by a component or an object (the tween dies with the owner).
template <Tweenable T>
TweenHandle To(TweenTarget owner, Getter<T> get, Setter<T> set, T to, float duration);
template <Tweenable T>
TweenHandle FromTo(TweenTarget owner, Setter<T> set, T from, T to, float duration);

// Position: world, or local; the X/Y forms leave the other axes alone.
TweenHandle Move(SceneObject& obj, Vec3 to, float duration);
TweenHandle MoveX(SceneObject& obj, float to, float duration);
TweenHandle MoveY(SceneObject& obj, float to, float duration);
TweenHandle MoveLocal(SceneObject& obj, Vec3 to, float duration);
TweenHandle MoveLocalX(SceneObject& obj, float to, float duration);
TweenHandle MoveLocalY(SceneObject& obj, float to, float duration);
// A rect transform's anchoredPosition; an empty handle (and a warning) for a plain transform.
TweenHandle AnchorPos(SceneObject& obj, Vec2 to, float duration);

// Rotation about z in degrees: world, or local.
TweenHandle Rotate(SceneObject& obj, float degrees, float duration);
TweenHandle RotateLocal(SceneObject& obj, float degrees, float duration);

// Local scale.
TweenHandle Scale(SceneObject& obj, Vec3 to, float duration);
TweenHandle Scale(SceneObject& obj, float to, float duration);  // x and y; z kept
TweenHandle ScaleX(SceneObject& obj, float to, float duration);
TweenHandle ScaleY(SceneObject& obj, float to, float duration);

// Alpha: of a colour (the other channels are read fresh every frame), or of a plain alpha value.
TweenHandle Fade(TweenTarget owner, Getter<hr::Color> get, Setter<hr::Color> set, float toAlpha,
                 float duration);
TweenHandle Fade(TweenTarget owner, Getter<float> get, Setter<float> set, float toAlpha,
                 float duration);
TweenHandle Color(TweenTarget owner, Getter<hr::Color> get, Setter<hr::Color> set, hr::Color to,
                  float duration);

// Shakes of the local values, back to the start at the end. A float strength shakes x and y.
TweenHandle ShakePosition(SceneObject& obj, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakePosition(SceneObject& obj, float duration, float strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeRotation(SceneObject& obj, float duration, float degrees, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(SceneObject& obj, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(SceneObject& obj, float duration, float strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

// Tweens whose target is exactly this object or component (not its children or components).
// Returns how many were running.
int Kill(TweenTarget target, bool complete = false);
bool IsTweening(TweenTarget target);

}  // namespace hr::Tweens
