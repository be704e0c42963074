/*
 * Answers pointer enter and exit by running the matching list of calls, handing over a string of
 * the object's path and the event name; events arriving while the component is inactive or
 * disabled are dropped.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void EventTrigger::Fields(FieldVisitor& f) {
  f("onPointerEnter", onPointerEnterCalls);
  f("onPointerExit", onPointerExitCalls);
}

void EventTrigger::OnPointerEnter(PointerEventData&) {
  if (isActiveAndEnabled())
    UiActions::InvokeAll(onPointerEnterCalls, gameObject().path() + " onPointerEnter");
}

void EventTrigger::OnPointerExit(PointerEventData&) {
  if (isActiveAndEnabled())
    UiActions::InvokeAll(onPointerExitCalls, gameObject().path() + " onPointerExit");
}

REGISTER_COMPONENT(EventTrigger);

}  // namespace hr
