#pragma once
#include "scripting/ScriptApp.h"

namespace hr {

// The rule actions' way to the application controller, its audio and the screen parameters;
// each call does nothing while the component it needs is missing.
class ControllerScriptBridge final : public ScriptApp {
 public:
  int CurrentStepIndex() const override;
  std::optional<std::string> RouteLocation(int index) const override;
  bool SetCurrentStep() override;
  void MoveToLevel(int level, bool tryInterstitial, std::string_view levelName,
                   bool skipOffers) override;
  int LastPlayedLevel() const override;
  int MaxPlayedLevel() const override;
  void SetMaxPlayedLevel(int level) override;
  std::string GetFolderNameForLevel(std::string_view levelName) const override;
  void CreatePopupBubble(SceneObject& target, const std::string& text,
                         const std::string& bubbleName, float hideTime, BubbleArrow arrow,
                         float scale, bool parentToCanvas) override;
  void PlaySpecificSound(std::string_view file, int channel, float volume, bool loop) override;
  AudioSource* BackgroundSource() override;
  void FadeIn(AudioSource& source, float duration, float delay) override;
  float MinZoom() const override;
};

}  // namespace hr
