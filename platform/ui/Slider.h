#pragma once
#include "platform/ui/SlidingSelectable.h"

namespace hr {

// A value between minValue and maxValue set by pressing or dragging along the handle's parent
// rect, or by moving along its axis with keys; the fill grows to the value.
class Slider : public SlidingSelectable {
 public:
  Handle<SceneObject> fillRect;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;

  float normalizedValue() const;
  void setNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }

  void OnPointerDown(PointerEventData& e) override;

 private:
  float Constrain(float v) const override;
  float moveStep() const override;
  void UpdateVisuals() override;
  void DragTo(const PointerEventData& e) override;
};

}  // namespace hr
