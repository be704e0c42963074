#pragma once
#include <string_view>

#include "scripting/ScriptBridge.h"

namespace hr {

class SceneObject;

// What the rule actions ask of the in-scene panel (`GameButtonsPanel`): its task list, its
// slide-in hint panel, its scrolling of the level view and its story player. The game sets one bridge
// for the run, which does nothing while no panel runs; without one these actions do nothing.
class ScriptHud : public ScriptBridge<ScriptHud> {
 public:
  virtual ~ScriptHud() = default;
  // The task list (`TextPanelWorker`): a free text or a picture in place of the entries.
  virtual void DisplayText(bool show, std::string_view key) = 0;
  virtual void DisplayImage(bool show, std::string_view path) = 0;
  // The hidden-item background of the entry of that name; false when there is no such entry.
  virtual bool SetTaskHidden(std::string_view name, bool hidden) = 0;
  // The slide-in hint panel (`ExtraHintPanelManager`).
  virtual void SetExtraHint(std::string_view key) = 0;
  virtual void ClearExtraHint(bool immediately) = 0;
  virtual void ScrollMoveToObj(SceneObject& target, float delay) = 0;
  // The in-scene story player: its elements destroyed, its script name cleared, its panel shown.
  virtual void ResetStoryPlayer() = 0;
  // Builds and plays the script at `filepath` (unchanged when empty) from `folderName`; its end
  // raises the script-finished event with `scriptName`.
  virtual void PlayStory(std::string_view filepath, std::string_view folderName,
                         std::string_view scriptName) = 0;
};

}  // namespace hr
