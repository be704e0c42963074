/*
 * Passes task list requests from scripts on to the running panel. Each call walks anew from the
 * panel to its resizer and list, so nothing is kept between calls, and a missing link makes the
 * request do nothing.
 */
#include "play/PanelScriptBridge.h"

#include "platform/scene/SceneObject.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "play/standins/GUIPanelResizer.h"
#include "play/standins/GameButtonsPanel.h"

namespace hr {
namespace {

// The task list of the running panel: the `TextPanel` of the resizer on the panel's object.
TextPanelWorker* TaskList() {
  auto* panel = GameButtonsPanel::Instance.get();
  auto* resizer = panel ? panel->gameObject().GetComponent<GUIPanelResizer>() : nullptr;
  auto* list = resizer ? resizer->TextPanel.get() : nullptr;
  return list ? list->GetComponent<TextPanelWorker>() : nullptr;
}

}  // namespace

void PanelScriptBridge::DisplayText(bool show, std::string_view key) {
  if (auto* list = TaskList()) list->DisplayText(show, key);
}

void PanelScriptBridge::DisplayImage(bool show, std::string_view path) {
  if (auto* list = TaskList()) list->DisplayImage(show, path);
}

// Returns true only when the entry and its TaskObjectScript were found and changed, so the caller
// can tell a missing task from a hidden one.
bool PanelScriptBridge::SetTaskHidden(std::string_view name, bool hidden) {
  auto* list = TaskList();
  auto* entry = list ? list->GetElementWithName(name, false) : nullptr;
  auto* task = entry ? entry->GetComponent<TaskObjectScript>() : nullptr;
  if (!task) return false;
  task->SetHidden(hidden);
  return true;
}

}  // namespace hr
