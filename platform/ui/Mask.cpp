/*
 * Decides whether a point shows through masks by walking from the object up to the root and
 * testing each clipping object's screen rectangle.
 */
#include "platform/ui/Mask.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"

namespace hr {

REGISTER_COMPONENT(Mask);

void Mask::Fields(FieldVisitor& f) { f("showMaskGraphic", showMaskGraphic); }

bool Mask::Clips(const SceneObject& obj) {
  if (!obj.rect()) return false;
  if (auto* m = obj.GetComponent<Mask>(); m && m->enabled()) return true;
  auto* r = obj.GetComponent<RectMask2D>();
  return r && r->enabled();
}

bool Mask::IsVisibleThroughMasks(const SceneObject& obj, Vec2 screenPointYDown) {
  for (const SceneObject* o = &obj; o; o = o->parent()) {
    if (!Clips(*o)) continue;
    Rect pixels;
    // When ScreenRectOf returns false the object hides nothing, and the walk goes on to its
    // parent.
    if (Canvas::ScreenRectOf(*o, pixels) && !pixels.Contains(screenPointYDown)) return false;
  }
  return true;
}

}  // namespace hr
