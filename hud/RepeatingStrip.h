#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

class CanvasScaler;
class SceneObject;

// What a panorama's main strip and its parallax layers share: the objects of a strip that repeats
// sideways, kept per index so that an empty entry never hands its neighbour's values to another.
namespace strip {

using Objects = std::vector<Handle<SceneObject>>;

// The vertical freedom of a strip `h` panel units high at canvas scale `f`; none at scale 0.
float VerticalLimit(float h, float f);
// Upper bound first: a negative limit leaves the panel at its magnitude.
float ClampY(float y, float limit);
// Each object's present place and size, at its own index; empty entries keep zeros.
void Record(const Objects& objects, std::vector<Vec2>& positions, std::vector<Vec2>& sizes);
// Whether the level art below `owner` was fitted anew since the strip followed it.
bool ZoomChanged(const SceneObject& owner, float currentZoom);
// Takes the art's zoom and places and sizes the recorded values at it; particle emitters take it
// as their scale.
void FollowZoom(const SceneObject& owner, const Objects& objects,
                const std::vector<Vec2>& positions, const std::vector<Vec2>& sizes, float& kZoom,
                float& currentZoom);
// The vertical freedom for the level canvas's present scale factor, which it records.
void TakeScaleFactor(float heightBG, float kZoom, float& currentScaleFactor, float& offset);
// Moves each object by one `period` (panel units) when its distance from `center`, measured
// before the move, passes `threshold` (pixels), and realigns an animated one by `multiplier`.
void Wrap(const Objects& objects, std::vector<float>& distance, const SceneObject* center,
          float period, float threshold, float multiplier);
// The x offset, in `unit`s, of the period the position `x` shifted by `m` periods falls in.
float PeriodOffset(float x, float period, float m, float unit);

// The end-screen dialog of the running location, when it has one.
SceneObject* EndScreen();
CanvasScaler* LevelCanvasScaler();

}  // namespace strip
}  // namespace hr
