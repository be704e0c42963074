/*
 * Overrides the four layout passes so that the shared base class code stacks the children in a
 * column.
 */
#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace hr {

// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace hr
