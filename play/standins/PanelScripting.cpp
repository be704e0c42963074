/*
 * Links script requests to the button panel: each call looks up the current GameButtonsPanel and
 * forwards to it, and is dropped, or answered with false, when there is none.
 */
#include "play/standins/PanelScripting.h"

#include "play/standins/GameButtonsPanel.h"

namespace hr {
namespace {

PanelScripting& Panel() {
  static PanelScripting panel;
  return panel;
}

const bool kPanelLinked [[maybe_unused]] = [] {
  // Runs during static initialisation; a HUD that is already set is kept.
  if (!ScriptHud::Current()) ScriptHud::Set(&Panel());
  return true;
}();

}  // namespace

void PanelScripting::DisplayText(bool show, std::string_view key) {
  if (auto* panel = GameButtonsPanel::Instance.get()) panel->DisplayText(show, key);
}

void PanelScripting::DisplayImage(bool show, std::string_view path) {
  if (auto* panel = GameButtonsPanel::Instance.get()) panel->DisplayImage(show, path);
}

bool PanelScripting::SetTaskHidden(std::string_view name, bool hidden) {
  auto* panel = GameButtonsPanel::Instance.get();
  return panel && panel->SetTaskHidden(name, hidden);
}

}  // namespace hr
