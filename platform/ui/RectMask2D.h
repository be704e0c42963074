#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class SceneObject;

// Clips its children to its rect without needing a graphic.
class RectMask2D : public Component {
 public:
  void Fields(FieldVisitor&) override {}

  // Same as Mask::IsVisibleThroughMasks: either kind of mask counts.
  static bool IsVisibleThroughMasks(const SceneObject& obj, Vec2 screenPointYDown);
};

}  // namespace hr
