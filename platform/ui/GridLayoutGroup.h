/*
 * Declares a layout group whose two placing passes go through one routine, SetCellsAlongAxis,
 * called with 0 for the horizontal pass and 1 for the vertical. The cell count is read from
 * rectChildren, the list that the base class gathers in its horizontal input step, so count() is
 * meaningful only after the children have been gathered.
 */
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hr {

// Children in cells of one size, filling rows (or columns) from a corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Fields(FieldVisitor& f) override;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  int count() const { return static_cast<int>(rectChildren.size()); }
};

}  // namespace hr

// Names stand in the same order as the enumerators; keep both lists in step when adding a value.
HR_ENUM_NAMES(hr::GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
HR_ENUM_NAMES(hr::GridLayoutGroup::Axis, "Horizontal", "Vertical");
HR_ENUM_NAMES(hr::GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount");
