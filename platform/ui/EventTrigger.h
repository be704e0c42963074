#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiActions.h"

namespace hr {

// Runs the calls a scene file wires to the pointer entering or leaving this object's rectangle
// (edge strips that pan what lies beneath them).
class EventTrigger : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  std::vector<UiActionCall> onPointerEnterCalls;
  std::vector<UiActionCall> onPointerExitCalls;

  void Fields(FieldVisitor& f) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
};

}  // namespace hr
