/*
 * Asks the event system for the selection at each call, so events store no copy.
 */
#include "platform/ui/PointerEventData.h"

#include "platform/ui/EventSystem.h"

namespace hr {

SceneObject* BaseEventData::selectedObject() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

}  // namespace hr
