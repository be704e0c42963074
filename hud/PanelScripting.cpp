#include "hud/PanelScripting.h"

#include "hud/ExtraHintPanelManager.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "play/GameLogicFind.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "scripting/LoadSceneAnimationController.h"
#include "scripting/SetupLoadscreenSceneManager.h"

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

// The story builder of the running location, on a child of the panel's pre-script canvas.
SetupLoadscreenSceneManager* StoryBuilder() {
  auto* panel = GameButtonsPanel::Instance.get();
  auto* canvas = panel ? panel->prescriptPanel.get() : nullptr;
  return canvas ? canvas->GetComponentInChildren<SetupLoadscreenSceneManager>(true) : nullptr;
}

}  // namespace

void PanelScripting::ResetStoryPlayer() {
  auto* builder = StoryBuilder();
  if (!builder) return;
  SceneObject& panel = builder->gameObject();
  if (auto* player = panel.GetComponent<LoadSceneAnimationController>()) {
    // Only what the builder made; a linked scene object stays in its scene.
    for (auto& element : player->activeElements)
      if (auto* o = element.get(); o && o->parent() == &panel) o->Destroy();
    player->activeElements.clear();
    player->scriptName.clear();
  }
  panel.SetActive(true);
  if (auto* canvas = panel.parent()) canvas->SetActive(true);
}

void PanelScripting::PlayStory(std::string_view filepath, std::string_view folderName,
                               std::string_view scriptName) {
  auto* builder = StoryBuilder();
  if (!builder) return;
  if (!filepath.empty()) builder->filepath = filepath;
  builder->folderName = folderName;
  builder->isScript = true;
  builder->SetupLoadscreen();
  // After the build, which names the script after its file: the end is announced under the
  // item's name, for the rule that waits for the item.
  if (auto* player = builder->GetComponent<LoadSceneAnimationController>())
    player->scriptName = scriptName;
}

// The strip the panel fit holds, on the panel that runs now.
static ExtraHintPanelManager* ExtraHint() {
  auto* panel = GameButtonsPanel::Instance.get();
  auto* fit = panel ? panel->GetComponent<GUIPanelResizer>() : nullptr;
  auto* strip = fit ? fit->ExtraHintPanel.get() : nullptr;
  return strip ? strip->GetComponent<ExtraHintPanelManager>() : nullptr;
}

void PanelScripting::SetExtraHint(std::string_view key) {
  if (auto* strip = ExtraHint()) strip->SetExtraHint(key);
}

void PanelScripting::ClearExtraHint(bool immediately) {
  if (auto* strip = ExtraHint()) strip->ClearExtraHint(immediately);
}

void PanelScripting::ScrollMoveToObj(SceneObject& target, float delay) {
  if (auto* panel = GameButtonsPanel::Instance.get()) panel->ScrollMoveToObj(&target, delay);
}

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
