/*
 * Moves the component's own panel each frame by the input axes, each with its own switch and
 * speed. Start fetches the rectangle; until then Update moves nothing.
 */
#include "hud/ScrollWithGamepadHelpScript.h"

#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace hr {

void ScrollWithGamepadHelpScript::Fields(FieldVisitor& f) {
  f("scrollHorizontal", scrollHorizontal);
  f("horizontalSpeed", horizontalSpeed);
  f("scrollVertical", scrollVertical);
  f("verticalSpeed", verticalSpeed);
}

void ScrollWithGamepadHelpScript::Start() { scrollPanel = rect(); }

void ScrollWithGamepadHelpScript::Update() {
  // A switched-off direction steps nothing, rather than its last step again every frame.
  const Input& input = Input::Current();
  // Frame time makes the speed a rate per second: 1000 at full axis over 0.02 s steps 20.
  h = scrollHorizontal ? horizontalSpeed * input.GetAxis("Horizontal") * Time::deltaTime() : 0;
  v = scrollVertical ? verticalSpeed * input.GetAxis("Vertical") * Time::deltaTime() : 0;
  // Subtracted, so the panel moves against the axis.
  if (scrollPanel) scrollPanel->anchoredPosition -= Vec2{h, v};
}

REGISTER_COMPONENT(ScrollWithGamepadHelpScript);

}  // namespace hr
