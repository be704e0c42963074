#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hr {

// Children in one row or column. Along the main axis they share the space from their minimum to
// preferred sizes, then any surplus by flexible size; across it each fills the inner size up to
// its preferred size (or all of it when flexible).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

  void Fields(FieldVisitor& f) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                           bool forceExpand) const;
};

}  // namespace hr
