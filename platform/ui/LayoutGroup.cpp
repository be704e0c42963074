/*
 * Holds what layout groups share: gathering children, storing totals per axis, and turning padding
 * and alignment into positions. LateUpdate starts a rebuild only from a layout root, and the
 * rebuilder then calls the groups below it. The horizontal input step refills rectChildren and the
 * later steps reuse it, so it must run first.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

namespace hr {

void LayoutGroup::Fields(FieldVisitor& f) {
  f("padding", padding);
  f("childAlignment", childAlignment);
}

bool LayoutGroup::IsLayoutRoot(const SceneObject& obj) {
  for (const SceneObject* p = obj.parent(); p; p = p->parent()) {
    for (auto& c : p->components()) {
      if (!c->enabled()) continue;
      if (dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get()))
        return false;
    }
  }
  return true;
}

void LayoutGroup::LateUpdate() {
  if (RectTransform* rt = gameObject().rect(); rt && IsLayoutRoot(gameObject()))
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren.clear();
  SceneObject& self = gameObject();
  for (int i = 0; i < self.childCount(); ++i) {
    SceneObject* c = self.GetChild(i);
    if (LayoutUtility::TakesPartInLayout(*c)) rectChildren.push_back(c->rect());
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Reads the anchor as a 3 by 3 grid, row by row: value 5 gives 5 % 3 = 2, so 1.0 on x, and 5 / 3
  // = 1, so 0.5 on y.
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

Vec2 LayoutGroup::ownSize() const {
  const RectTransform* rt = gameObject().rect();
  return rt ? rt->rect().size() : Vec2{};
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required =
      requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = axis == 0 ? ownSize().x : ownSize().y;
  // Negative when the content is too large; 120 needed in 100 with centre alignment starts 10
  // before the padding edge.
  float surplus = available - required;
  return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (axis == 0)
    child.sizeDelta.x = size;
  else
    child.sizeDelta.y = size;
  // The size must be written first, because placing reads sizeDelta for the pivot offset.
  SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  // The position is that of the pivot, and y grows upwards from the top anchor: pos 10, height 40
  // and pivot.y 0.5 give -30.
  if (axis == 0)
    child.anchoredPosition.x = pos + child.sizeDelta.x * child.pivot.x;
  else
    child.anchoredPosition.y = -pos - child.sizeDelta.y * (1.f - child.pivot.y);
}

}  // namespace hr
