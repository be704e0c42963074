/*
 * Sets a rect's size per axis from the minimum or preferred size of its content. LateUpdate() does
 * no sizing itself but asks LayoutRebuilder for a rebuild; the sizing is in Fit(), reached through
 * SetLayoutHorizontal() and SetLayoutVertical().
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

namespace hr {

REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Fields(FieldVisitor& f) {
  f("horizontalFit", horizontalFit);
  f("verticalFit", verticalFit);
}

void ContentSizeFitter::LateUpdate() {
  RectTransform* rt = gameObject().rect();
  if (!rt || !LayoutGroup::IsLayoutRoot(gameObject())) return;
  // A layout group on the same object rebuilds the tree, this fitter included.
  if (auto* g = GetComponent<LayoutGroup>(); g && g->enabled()) return;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void ContentSizeFitter::Fit(int axis) {
  RectTransform* rt = gameObject().rect();
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  // An unconstrained axis keeps its size, so one axis can follow the content while the other is
  // set by hand.
  if (!rt || mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(gameObject(), axis)
                                        : LayoutUtility::GetPreferredSize(gameObject(), axis);
  rt->SetSizeWithCurrentAnchors(
      axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace hr
