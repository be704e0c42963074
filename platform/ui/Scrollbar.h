#pragma once
#include "platform/ui/SlidingSelectable.h"

namespace hr {

// A handle sliding in its parent's rect; value 0..1 is the handle's place, size 0..1 its length.
class Scrollbar : public SlidingSelectable, public IBeginDragHandler {
 public:
  float size = 0.2f;
  int numberOfSteps = 0;  // 0 or 1: continuous

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;

  void SetSize(float s);

  void OnBeginDrag(PointerEventData& e) override;

 private:
  float Constrain(float v) const override;
  float moveStep() const override;
  void UpdateVisuals() override;
  void DragTo(const PointerEventData& e) override;

  Vec2 grabOffset_;  // where in the handle the pointer took it
};

}  // namespace hr
