#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "scripting/ScriptBridge.h"

namespace hr {

class AudioSource;
class SceneObject;

// What the rule actions ask of the application controller and its audio: the story route, scene
// changes, the played levels, the information bubble and the music. The game sets one bridge
// for the run; without one these actions do nothing.
class ScriptApp : public ScriptBridge<ScriptApp> {
 public:
  // `PopupInfoBubbleManager.BubbleArrowPosition`, the two the actions use.
  enum class BubbleArrow { centerBottom = 0, centerTop = 1 };

  virtual ~ScriptApp() = default;
  virtual int CurrentStepIndex() const = 0;
  // The location of route step `index`; none past the route's end.
  virtual std::optional<std::string> RouteLocation(int index) const = 0;
  // One step on; false when there is no route or it has just ended.
  virtual bool SetCurrentStep() = 0;
  virtual void MoveToLevel(int level, bool tryInterstitial, std::string_view levelName,
                           bool skipOffers) = 0;
  virtual int LastPlayedLevel() const = 0;
  virtual int MaxPlayedLevel() const = 0;
  virtual void SetMaxPlayedLevel(int level) = 0;
  virtual std::string GetFolderNameForLevel(std::string_view levelName) const = 0;
  virtual void CreatePopupBubble(SceneObject& target, const std::string& text,
                                 const std::string& bubbleName, float hideTime, BubbleArrow arrow,
                                 float scale, bool parentToCanvas) = 0;
  // "Sounds/" + file on a script channel at the sound volume times `volume`.
  virtual void PlaySpecificSound(std::string_view file, int channel, float volume, bool loop) = 0;
  virtual AudioSource* BackgroundSource() = 0;
  virtual void FadeIn(AudioSource& source, float duration, float delay) = 0;
  // `GUIParameters.minZoom` of the screen's class.
  virtual float MinZoom() const = 0;
};

}  // namespace hr
