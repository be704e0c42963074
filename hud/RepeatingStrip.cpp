/*
 * Does the sums and object moves for a strip that repeats sideways: noting the layout, rescaling
 * it with the art's zoom and shifting objects by a period. No state is held here; callers own the
 * vectors and zoom values and pass them in. Record has to run before FollowZoom, which multiplies
 * the recorded layout, not the present one.
 */
#include "hud/RepeatingStrip.h"

#include <cmath>

#include "core/GUIParameters.h"
#include "hud/FitHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "play/EndGame.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/LevelArt.h"
#include "scripting/ParticleEmitter.h"

namespace hr::strip {

namespace {

float MinZoom() {
  auto* screen = fit::Screen();
  return screen ? screen->minZoom : GUIParameters::kDefaultMinZoom;
}

LevelArt* ArtBelow(const SceneObject& object) { return object.GetComponentInChildren<LevelArt>(); }

RectTransform* RectOf(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o ? o->rect() : nullptr;
}

}  // namespace

float VerticalLimit(float h, float f) {
  if (f == 0) return 0;
  // With h = 1000, f = 2 and a minimum zoom of 0.8, half the hidden height is 250 and the zoom
  // margin adds 500 * 0.2 / 2 = 50, giving 300. At f = 0.5 the result is -300.
  return (h - h / f) * 0.5f + (h / f) * (1 - MinZoom()) * 0.5f;
}

float ClampY(float y, float limit) {
  // With y = 0 and limit -300 the first test gives -300 and the second then gives 300; in the
  // other order the result would be -300.
  if (y > limit) y = limit;
  if (y < -limit) y = -limit;
  return y;
}

void Record(const Objects& objects, std::vector<Vec2>& positions, std::vector<Vec2>& sizes) {
  positions.assign(objects.size(), {});
  sizes.assign(objects.size(), {});
  for (size_t i = 0; i < objects.size(); ++i)
    if (auto* r = RectOf(objects[i])) {
      positions[i] = r->anchoredPosition;
      sizes[i] = r->sizeDelta;
    }
}

bool ZoomChanged(const SceneObject& owner, float currentZoom) {
  auto* art = ArtBelow(owner);
  // The exact comparison relies on currentZoom being the very value FollowZoom stored.
  return art && art->Zoom() != currentZoom;
}

void FollowZoom(const SceneObject& owner, const Objects& objects,
                const std::vector<Vec2>& positions, const std::vector<Vec2>& sizes, float& kZoom,
                float& currentZoom) {
  auto* back = SceneObject::Find("BackgroundArt");
  // The background art's cumulative zoom sets the layout, while the zoom of the art below owner is
  // only noted for ZoomChanged. Where either is absent, the caller's value stays.
  if (auto* fit = back ? back->GetComponent<LevelArt>() : nullptr) kZoom = fit->CummulativeZoom();
  if (auto* art = ArtBelow(owner)) currentZoom = art->Zoom();
  for (size_t i = 0; i < objects.size() && i < positions.size() && i < sizes.size(); ++i) {
    auto* r = RectOf(objects[i]);
    if (!r) continue;
    // Scaling the recorded place keeps repeated calls from compounding: 100 at zoom 1.5 gives 150
    // each time. A shift made by Wrap is dropped here.
    r->anchoredPosition = positions[i] * kZoom;
    r->sizeDelta = sizes[i] * kZoom;
    if (objects[i]->GetComponent<ParticleEmitter>())
      objects[i]->transform().setLocalScale({kZoom, kZoom, kZoom});
  }
}

void Wrap(const Objects& objects, std::vector<float>& distance, const SceneObject* center,
          float period, float threshold, float multiplier) {
  if (!center) return;
  distance.resize(objects.size());
  const float c = center->transform().position().x;
  for (size_t i = 0; i < objects.size(); ++i) {
    auto* r = RectOf(objects[i]);
    if (!r) continue;
    // Positive when the object lies left of the centre, hence the move to the right: centre 500
    // and object -700 give 1200, past a threshold of 1000. One call moves an object by one period
    // at most.
    distance[i] = c - objects[i]->transform().position().x;
    const bool right = distance[i] > threshold, left = distance[i] < -threshold;
    if (!right && !left) continue;
    if (right) r->anchoredPosition.x += period;
    if (left) r->anchoredPosition.x -= period;
    if (auto* animated = objects[i]->GetComponent<AnimatedItemController>())
      animated->PositionOffset(multiplier);
  }
}

float PeriodOffset(float x, float period, float m, float unit) {
  if (period == 0) return 0;
  // With period 100, m 0.5 and unit 1, x = 40 gives 0 and x = -120 gives floor(-0.7) = -1, so 1.
  // Rounding down keeps periods equally long on both sides of zero.
  return -std::floor((x + period * m) / period) * unit;
}

SceneObject* EndScreen() {
  auto* controller = SceneObject::Find("GameController");
  auto* end = controller ? controller->GetComponent<EndGame>() : nullptr;
  return end ? end->dialog.get() : nullptr;
}

CanvasScaler* LevelCanvasScaler() {
  auto* canvas = SceneObject::Find("LevelCanvas");
  return canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
}

void TakeScaleFactor(float heightBG, float kZoom, float& currentScaleFactor, float& offset) {
  auto* s = LevelCanvasScaler();
  if (!s) return;
  currentScaleFactor = s->scaleFactor;
  offset = VerticalLimit(heightBG * kZoom, currentScaleFactor);
}

}  // namespace hr::strip
