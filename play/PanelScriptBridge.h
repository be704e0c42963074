#pragma once
#include "scripting/ScriptHud.h"

namespace hr {

// The rule actions' way to the in-scene panel's task list while a panel runs. The slide-in hint,
// the scrolling and the in-scene story come with the HUD and the story player; until then those
// actions find nothing to act on.
class PanelScriptBridge final : public ScriptHud {
 public:
  void DisplayText(bool show, std::string_view key) override;
  void DisplayImage(bool show, std::string_view path) override;
  bool SetTaskHidden(std::string_view name, bool hidden) override;
  void SetExtraHint(std::string_view) override {}
  void ClearExtraHint(bool) override {}
  void ScrollMoveToObj(SceneObject&, float) override {}
  void ResetStoryPlayer() override {}
  void PlayStory(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace hr
