#pragma once
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A handle sliding in its parent's rect; value 0..1 is the handle's place, size 0..1 its length.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
 public:
  Handle<SceneObject> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  float value = 0;
  float size = 0.2f;
  int numberOfSteps = 0;  // 0 or 1: continuous
  UiEvent<float> onValueChanged;
  std::vector<UiActionCall> onValueChangedCalls;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;

  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  void SetSize(float s);

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;

 private:
  int axis() const;
  bool reversed() const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  bool DragTo(const PointerEventData& e);

  Vec2 grabOffset_;  // where in the handle the pointer took it
};

}  // namespace hr

HR_ENUM_NAMES(hr::ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
