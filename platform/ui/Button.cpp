/*
 * Turns left clicks and submits into calls of the button's listeners, with both routes going
 * through Press() and its state check.
 */
#include "platform/ui/Button.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerEventData.h"

namespace hr {

void Button::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("onClick", onClickCalls);
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  // Press() checks this again; testing here first keeps a disabled button from flashing.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  FlashPressed();
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  InvokeOnClick();
}

void Button::InvokeOnClick() {
  // Listeners added in code run before those wired in the scene.
  onClick.Invoke();
  UiActions::InvokeAll(onClickCalls, gameObject().path() + " onClick");
}

REGISTER_COMPONENT(Button);

}  // namespace hr
