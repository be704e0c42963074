/*
 * Measures and places children for both rows and columns. CalcAlongAxis combines child sizes into
 * the group's stored totals, and SetChildrenAlongAxis reads those totals to share out the group's
 * real size, so on a given axis measuring must come before placing. Both get child sizes from
 * GetChildSizes and use the same test of isVertical and axis to choose between the main and cross
 * axis.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutUtility.h"

namespace hr {

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& f) {
  LayoutGroup::Fields(f);
  f("spacing", spacing);
  f("childForceExpandWidth", childForceExpandWidth);
  f("childForceExpandHeight", childForceExpandHeight);
  f("childControlWidth", childControlWidth);
  f("childControlHeight", childControlHeight);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis, bool controlSize, bool forceExpand) const {
  ChildSizes s{};
  if (controlSize) {
    s.min = LayoutUtility::GetMinSize(child.gameObject(), axis);
    s.preferred = LayoutUtility::GetPreferredSize(child.gameObject(), axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child.gameObject(), axis);
  } else {
    // A child whose size is not controlled reports its current sizeDelta as both minimum and
    // preferred, so it is never asked to shrink.
    s.min = s.preferred = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
    s.flexible = 0;
  }
  // Raises flexible to at least 1: a child with 0 joins in sharing the surplus, while one with 3
  // keeps its 3.
  if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True across the run of children: axis 1 of a row or axis 0 of a column.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  for (RectTransform* child : rectChildren) {
    ChildSizes s = GetChildSizes(*child, axis, control, expand);
    if (alongOtherAxis) {
      totalMin = std::max(s.min + combinedPadding, totalMin);
      totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // Each child added one spacing, but there is one gap fewer than children: three children with
  // spacing 10 added 30 and need 20. The empty check keeps a childless group at its padding alone.
  if (!alongOtherAxis && !rectChildren.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = axis == 0 ? ownSize().x : ownSize().y;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());

  if (alongOtherAxis) {
    const float inner = size - combinedPadding;
    for (RectTransform* child : rectChildren) {
      ChildSizes s = GetChildSizes(*child, axis, control, expand);
      // The inner max keeps the upper bound from dropping below s.min, which std::clamp requires.
      // With inner 80, min 20 and preferred 50 the result is 50, or 80 when the child is flexible.
      // A minimum above the inner size wins, so the child overflows.
      float required =
          std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // An uncontrolled child keeps its size and is only shifted inside its slot: slot 80, own
        // size 30 and alignment 0.5 move it by 25.
        float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }

  float pos = float(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  const float surplus = size - totalPreferred(axis);
  if (surplus > 0) {
    // Without flexible children the whole run is shifted by the alignment. GetStartOffset adds the
    // padding back itself, hence the subtraction. Otherwise a surplus of 60 over a total flexible
    // of 3 gives 20 per unit.
    if (totalFlexible(axis) == 0)
      pos = GetStartOffset(axis, totalPreferred(axis) - combinedPadding);
    else
      flexMultiplier = surplus / totalFlexible(axis);
  }
  float minMaxLerp = 0;
  // At 0 children get their minimum and at 1 their preferred size; totals of 100 and 200 with size
  // 150 give 0.5. Equal totals are skipped to avoid dividing by zero.
  if (totalMin(axis) != totalPreferred(axis))
    minMaxLerp = Clamp01((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)));
  for (RectTransform* child : rectChildren) {
    ChildSizes s = GetChildSizes(*child, axis, control, expand);
    float childSize = Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
      SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing;
  }
}

}  // namespace hr
