#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hr {

class SceneObject;

// Takes the taps that reach a background instead of an object: a tap within a few millimetres of
// a listed object whose picture is opaque there picks it; any other counts as a miss.
class BackCatcher : public Component {
 public:
  void Start() override;

  void OnBackgroundTap();
  // Both in the background's units, the tap measured from its lower-left corner.
  void ProcessForFindScene(Vec2 tapLocalPosition, float criticalDistance);
  // The point measured from the target's lower-left corner in its own units.
  static bool CheckPointForRaycastMask(SceneObject* target, Vec2 point);

  // The screen's dots per inch as the near-miss rule takes them: 240 when unknown, within 40..640.
  static float ScreenDensity(float dpi);
  // 5 mm (6.6 mm in a panorama) in background units, from the units that 100 screen pixels span.
  static float CriticalDistance(float unitsPer100Pixels, float dpi, bool panorama);

  bool isPanorama = false;

 private:
  void CountMiss();
  // From the catcher's pivot to its lower-left corner, where its frame starts.
  Vec2 Origin() const;
  // An object's rectangle in the catcher's frame.
  Rect RectInFrame(const SceneObject& o) const;
  // A point of the catcher's frame measured from the object's lower-left corner in its units.
  Vec2 PointInObject(const SceneObject& o, Vec2 point) const;
};

}  // namespace hr
