/*
 * Registers the component and passes its mask test on to Mask, so both classes give the same
 * answer.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Mask.h"

namespace hr {

REGISTER_COMPONENT(RectMask2D);

bool RectMask2D::IsVisibleThroughMasks(const SceneObject& obj, Vec2 screenPointYDown) {
  return Mask::IsVisibleThroughMasks(obj, screenPointYDown);
}

}  // namespace hr
