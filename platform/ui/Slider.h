#pragma once
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along the handle's parent
// rect, or by moving along its axis with keys; the fill grows to the value.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  Handle<SceneObject> fillRect;
  Handle<SceneObject> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  UiEvent<float> onValueChanged;
  std::vector<UiActionCall> onValueChangedCalls;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;

 private:
  int axis() const;
  bool reversed() const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void DragTo(const PointerEventData& e);
  float step() const;
};

}  // namespace hr

HR_ENUM_NAMES(hr::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
