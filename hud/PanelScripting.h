#pragma once
#include "scripting/ScriptHud.h"

namespace hr {

// The in-scene panel as the rule actions reach it, for the whole run: the task list and the story
// player of the panel that runs now. The view scrolls as the hint scrolls it.
class PanelScripting : public ScriptHud {
 public:
  void DisplayText(bool show, std::string_view key) override;
  void DisplayImage(bool show, std::string_view path) override;
  bool SetTaskHidden(std::string_view name, bool hidden) override;
  void SetExtraHint(std::string_view key) override;
  void ClearExtraHint(bool immediately) override;
  void ScrollMoveToObj(SceneObject& target, float delay) override;
  void ResetStoryPlayer() override;
  void PlayStory(std::string_view filepath, std::string_view folderName,
                 std::string_view scriptName) override;
};

}  // namespace hr
