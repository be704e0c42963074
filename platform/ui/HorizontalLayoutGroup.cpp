/*
 * Lays children out in a row by passing false for isVertical in each pass, which makes axis 0 the
 * main axis and axis 1 the cross axis.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Fills rectChildren, which this and the later passes walk.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }

void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

}  // namespace hr
