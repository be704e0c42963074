#pragma once
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

class Graphic;
class ToggleGroup;

// An on/off switch flipped by a click or Submit. In a group only one is on at a time.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  bool isOn = true;
  Handle<Graphic> graphic;  // the check mark: enabled while on
  Handle<ToggleGroup> group;
  UiEvent<bool> onValueChanged;
  std::vector<UiActionCall> onValueChangedCalls;  // a call without an argument gets "true"/"false"

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  // Moves the toggle to another group (or none), keeping the group's one-on rule.
  void SetGroup(ToggleGroup* newGroup);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();
  void UserToggle();
};

}  // namespace hr
