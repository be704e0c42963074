/*
 * Keeps an on/off state and shows it by enabling a graphic. Clicks, Submit and the public setters
 * all end in Set, which asks the group for leave to switch off, stores the state, has the group
 * turn the others off, and then raises the callbacks.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ToggleGroup.h"

namespace hr {

void Toggle::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("isOn", isOn);
  f("graphic", graphic);
  f("group", group);
  f("onValueChanged", onValueChangedCalls);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (auto* g = group.get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (auto* g = group.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (auto* old = group.get()) old->UnregisterToggle(this);
  group = newGroup;
  // A disabled toggle stays out of the new group's list until OnEnable registers it.
  if (newGroup && isActiveAndEnabled()) newGroup->RegisterToggle(this);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn == value) return;
  auto* g = group.get();
  bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (inGroup && !value && g->RefusesOff(this)) return;
  // Stored before the group is told: the others may then switch off, because RefusesOff already
  // sees this toggle as on.
  isOn = value;
  if (inGroup && value) g->NotifyToggleOn(this, notify);
  ShowGraphic();
  if (!notify) return;
  // By now the graphic and the group are up to date, so listeners see the settled state.
  onValueChanged.Invoke(isOn);
  UiActions::InvokeAll(onValueChangedCalls, gameObject().path() + " onValueChanged",
                       isOn ? "true" : "false");
}

void Toggle::ShowGraphic() {
  if (auto* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::UserToggle() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) UserToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
  FlashPressed();
  UserToggle();
}

REGISTER_COMPONENT(Toggle);

}  // namespace hr
