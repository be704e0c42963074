/*
 * Keeps `dragging` true from the begin-drag event to the end-drag event, and resets it in Start
 * whatever value was loaded.
 */
#include "hud/MouseOverControl.h"

#include "platform/scene/ComponentRegistry.h"

namespace hr {

void MouseOverControl::Fields(FieldVisitor& f) { f("dragging", dragging); }

void MouseOverControl::Start() { dragging = false; }

void MouseOverControl::OnBeginDrag(PointerEventData&) { dragging = true; }

void MouseOverControl::OnEndDrag(PointerEventData&) { dragging = false; }

REGISTER_COMPONENT(MouseOverControl);

}  // namespace hr
