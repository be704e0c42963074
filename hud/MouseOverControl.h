#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/EventInterfaces.h"

namespace hr {

// Tells whether the player is dragging this scroll view, so that only the dragged view leads.
class MouseOverControl : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  bool dragging = false;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
};

}  // namespace hr
