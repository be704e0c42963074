/*
 * Overrides the four layout passes for a row; padding, spacing and the size flags come from the
 * base classes.
 */
#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace hr {

// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace hr
