#pragma once
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Base of Scrollbar and Slider: a value that runs along one axis of the handle's parent rect, set
// by dragging there or by move keys along that axis, and announced when it changes.
class SlidingSelectable : public Selectable,
                          public IInitializePotentialDragHandler,
                          public IDragHandler {
 public:
  Handle<SceneObject> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  float value = 0;
  UiEvent<float> onValueChanged;
  std::vector<UiActionCall> onValueChangedCalls;

  void Fields(FieldVisitor& f) override;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;

 protected:
  int axis() const;  // 0 horizontal, 1 vertical
  bool reversed() const;
  void Set(float v, bool notify);
  virtual void UpdateVisuals() = 0;

 private:
  virtual float Constrain(float v) const = 0;  // into range and onto a step
  virtual float moveStep() const = 0;
  virtual void DragTo(const PointerEventData& e) = 0;
};

}  // namespace hr

HR_ENUM_NAMES(hr::SlideDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
