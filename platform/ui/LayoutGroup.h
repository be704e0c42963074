#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/TextEnumNames.h"

namespace hr {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Fields(FieldVisitor& f) {
    f("left", left);
    f("right", right);
    f("top", top);
    f("bottom", bottom);
  }
};

// Places the object's children. Sizes are worked out children first (CalculateLayoutInput*),
// then placed parents first (SetLayout*), width before height, by LayoutRebuilder. The outermost
// layout of a tree rebuilds it in LateUpdate every frame.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Fields(FieldVisitor& f) override;
  void LateUpdate() override;

  virtual void CalculateLayoutInputHorizontal();
  virtual void CalculateLayoutInputVertical() = 0;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

  float totalMin(int axis) const { return totalMin_[axis]; }
  float totalPreferred(int axis) const { return totalPreferred_[axis]; }
  float totalFlexible(int axis) const { return totalFlexible_[axis]; }
  float minWidth() const { return totalMin_[0]; }
  float preferredWidth() const { return totalPreferred_[0]; }
  float minHeight() const { return totalMin_[1]; }
  float preferredHeight() const { return totalPreferred_[1]; }

  // No enabled layout group or size fitter above this object.
  static bool IsLayoutRoot(const SceneObject& obj);

 protected:
  // Children taking part, gathered by CalculateLayoutInputHorizontal.
  std::vector<RectTransform*> rectChildren;

  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // 0..1 along the axis (for y, 0 is the top).
  float GetAlignmentOnAxis(int axis) const;
  // Where content of this size (padding excluded) starts, from the left or top edge.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Anchors the child to the top-left and places it `pos` from the left or top edge.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  Vec2 ownSize() const;

 private:
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

}  // namespace hr
