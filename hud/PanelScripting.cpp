#include "hud/PanelScripting.h"

#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "play/GameLogicFind.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"

namespace hr {
namespace {

PanelScripting& Panel() {
  static PanelScripting panel;
  return panel;
}

const bool kPanelLinked [[maybe_unused]] = [] {
  if (!ScriptHud::Current()) ScriptHud::Set(&Panel());
  return true;
}();

// The task list of the panel that runs now, else the one the find logic holds.
TextPanelWorker* TaskList() {
  auto* panel = GameButtonsPanel::Instance.get();
  if (auto* resizer = panel ? panel->GetComponent<GUIPanelResizer>() : nullptr)
    if (auto* text = resizer->TextPanel.get())
      if (auto* list = text->GetComponent<TextPanelWorker>()) return list;
  auto* logic = GameLogicFind::Instance.get();
  return logic ? logic->TextPanelList() : nullptr;
}

}  // namespace

void PanelScripting::DisplayText(bool show, std::string_view key) {
  if (auto* list = TaskList()) list->DisplayText(show, key);
}

void PanelScripting::DisplayImage(bool show, std::string_view path) {
  if (auto* list = TaskList()) list->DisplayImage(show, path);
}

bool PanelScripting::SetTaskHidden(std::string_view name, bool hidden) {
  auto* list = TaskList();
  auto* entry = list ? list->GetElementWithName(name, false) : nullptr;
  auto* task = entry ? entry->GetComponent<TaskObjectScript>() : nullptr;
  if (!task) return false;
  task->SetHidden(hidden);
  return true;
}

}  // namespace hr
