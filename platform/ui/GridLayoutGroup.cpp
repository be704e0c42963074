/*
 * Arranges children in equal cells, filling row by row or column by column from a chosen corner.
 * The two Calculate methods report the size the grid asks for, and SetCellsAlongAxis then sizes
 * and places the children. The constraint fixes the number of columns or rows, or leaves both to
 * the space available. Widths have to be settled before the vertical pass, because a flexible grid
 * derives its rows from its own width.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

REGISTER_COMPONENT(GridLayoutGroup);

namespace {

// Rounds up, so a partly filled line counts as a whole one: 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// Cells that fit along an axis of `size` with this padding.
int FitCount(float size, float pad, float cell, float space) {
  if (cell + space <= 0) return INT_MAX;
  // A row of n cells has n - 1 gaps, so one extra gap is added before dividing. Size 310, padding
  // 20, cell 90 and spacing 10 give 300.001 / 100, so 3 cells; the 0.001 keeps rounding from
  // losing an exact fit.
  return std::max(1, int(std::floor((size - pad + space + 0.001f) / (cell + space))));
}

}  // namespace

void GridLayoutGroup::Fields(FieldVisitor& f) {
  LayoutGroup::Fields(f);
  f("cellSize", cellSize);
  f("spacing", spacing);
  f("startCorner", startCorner);
  f("startAxis", startAxis);
  f("constraint", constraint);
  f("constraintCount", constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int n = std::max(1, constraintCount);
  int minColumns = 1, preferredColumns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = n;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count(), n);
  } else {
    // Prefers a roughly square grid: 10 children ask for 4 columns. The minimum stays at one
    // column.
    preferredColumns = int(std::ceil(std::sqrt(double(count()))));
  }
  auto width = [this](int columns) {
    // Each column is counted with a gap after it, and the last gap is taken off again.
    return float(padding.horizontal()) + (cellSize.x + spacing.x) * float(columns) - spacing.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(std::max(preferredColumns, 1)), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int n = std::max(1, constraintCount);
  int minRows;
  if (constraint == Constraint::FixedColumnCount)
    minRows = CeilDiv(count(), n);
  else if (constraint == Constraint::FixedRowCount)
    minRows = n;
  else
    minRows =
        CeilDiv(count(), FitCount(ownSize().x, float(padding.horizontal()), cellSize.x, spacing.x));
  float h = float(padding.vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
  // Minimum and preferred height are the same, since the row count is already decided.
  SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  // Both axes are placed in the vertical pass; the horizontal one only sizes the cells' widths so
  // that children laying out their own content see the right width.
  if (axis == 0) {
    for (RectTransform* child : rectChildren) {
      child->anchorMin = child->anchorMax = {0, 1};
      child->sizeDelta = cellSize;
    }
    return;
  }
  const int n = std::max(1, constraintCount);
  const Vec2 size = ownSize();
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = n;
    if (count() > cellsX) cellsY = CeilDiv(count(), cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = n;
    if (count() > cellsY) cellsX = CeilDiv(count(), cellsY);
  } else {
    cellsX = FitCount(size.x, float(padding.horizontal()), cellSize.x, spacing.x);
    cellsY = FitCount(size.y, float(padding.vertical()), cellSize.y, spacing.y);
  }
  // The enum value is split into two flags, so the order of its enumerators matters: 1 flips x, 2
  // flips y and 3 flips both.
  const int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Limited to the cells the children really use: with room for 5 columns but 2 children,
    // actualX is 2, and the offsets below align a block of that width.
    actualX = std::clamp(cellsX, 1, std::max(1, count()));
    actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(count(), perMainAxis)));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, std::max(1, count()));
    actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(count(), perMainAxis)));
  }
  const Vec2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                      float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
  const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count(); ++i) {
    // With 3 cells per row, child 5 lands at x = 2, y = 1. When filling by columns the two
    // formulas swap.
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrored within the used columns, so with 3 of them x = 0 becomes 2 and filling starts at
    // the opposite side.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*rectChildren[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(x),
                      cellSize.x);
    SetChildAlongAxis(*rectChildren[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(y),
                      cellSize.y);
  }
}

}  // namespace hr
