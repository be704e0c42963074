#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class SceneObject;

// Clips its children to its rect. The graphic on the same object is the mask's shape (drawn only
// when showMaskGraphic); clipping is by the rect's screen box.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;

  void Fields(FieldVisitor& f) override;

  // True when every enabled Mask or RectMask2D on the object and its parents contains the point
  // (screen pixels, y down).
  static bool IsVisibleThroughMasks(const SceneObject& obj, Vec2 screenPointYDown);
  // An enabled clipping component (Mask or RectMask2D) is on this object.
  static bool Clips(const SceneObject& obj);
};

}  // namespace hr
