#include "hud/FocusOnEnable.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"

namespace hr {

void FocusOnEnable::Awake() { m_Button = GetComponent<Button>(); }

void FocusOnEnable::OnEnable() { StartSequence(SelectLater(), "SelectLater"); }

Sequence FocusOnEnable::SelectLater() {
  // Real time: the dialogs that carry it pause the game.
  co_await Wait::RealSeconds(kDelaySeconds);
  if (auto* button = m_Button.get()) button->Select();
}

REGISTER_COMPONENT(FocusOnEnable);

}  // namespace hr
