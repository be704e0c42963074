#pragma once
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiEvent.h"

namespace hr {

// Clicked by a left click or tap, or Submit while selected. Does nothing when not interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UiEvent<> onClick;
  std::vector<UiActionCall> onClickCalls;  // wired in scene files

  void Fields(FieldVisitor& f) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  // Runs the click's listeners as a press would, whatever the button's state.
  void InvokeOnClick();

 private:
  void Press();
};

}  // namespace hr
