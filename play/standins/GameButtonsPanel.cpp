/*
 * Gives the play one panel, reached through Instance, that registers the tap wall on Awake and
 * passes text, image and hide requests to the task list. TaskList looks the list up on each call,
 * so the panel keeps no pointer to it that could go stale.
 */
#include "play/standins/GameButtonsPanel.h"

#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "play/GameLogicFind.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "play/standins/GUIPanelResizer.h"

namespace hr {

REGISTER_COMPONENT(GameButtonsPanel);

void GameButtonsPanel::Fields(FieldVisitor& f) {
  f("WallGO", WallGO);
  f("prescriptPanel", prescriptPanel);
  f("countHint", countHint);
}

void GameButtonsPanel::Awake() {
  Instance = this;
  if (auto* wall = WallGO.get()) GameLogicRegistry::RegisterScreenWall(*this, *wall);
}

void GameButtonsPanel::OnDestroy() {
  // Another panel may have taken Instance over in its own Awake, so it is cleared only while it
  // still points here.
  if (Instance.get() == this) Instance.reset();
}

TextPanelWorker* GameButtonsPanel::TaskList() const {
  // The list under the panel fitter comes first, then the find logic's own; the result is null
  // when neither has one, so callers check it.
  if (auto* resizer = GetComponent<GUIPanelResizer>())
    if (auto* panel = resizer->TextPanel.get())
      if (auto* list = panel->GetComponent<TextPanelWorker>()) return list;
  auto* logic = GameLogicFind::Instance.get();
  return logic ? logic->TextPanelList() : nullptr;
}

void GameButtonsPanel::DisplayText(bool show, std::string_view key) {
  if (auto* list = TaskList()) list->DisplayText(show, key);
}

void GameButtonsPanel::DisplayImage(bool show, std::string_view path) {
  if (auto* list = TaskList()) list->DisplayImage(show, path);
}

bool GameButtonsPanel::SetTaskHidden(std::string_view name, bool hidden) {
  auto* list = TaskList();
  auto* entry = list ? list->GetElementWithName(name, false) : nullptr;
  auto* task = entry ? entry->GetComponent<TaskObjectScript>() : nullptr;
  // False tells the caller that no entry of that name with a task script was found.
  if (!task) return false;
  task->SetHidden(hidden);
  return true;
}

void GameButtonsPanel::textItemClick(std::string_view itemName) {
  BrelUtils::BrelDebugOut("GameButtonsPanel : textItemClick - " + std::string(itemName));
  wordsLit = false;
}

}  // namespace hr
