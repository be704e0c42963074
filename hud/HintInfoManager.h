#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

class SceneObject;

// The first location's two tutorials on "HintInfoPanel": first the photo hint, then the hint.
// Each puts a bubble on its button, lays blocking panels over the rest of the screen and holds
// the score timer and tap counting until the button is used or the panels are tapped. They run
// once per installation; the in-scene panel drives the steps its buttons take.
class HintInfoManager : public Component {
 public:
  using Objects = std::vector<Handle<SceneObject>>;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void SkipPhotoHintButton();
  void SkipHintButton();
  void CloseTabHelper(std::string_view tabName, float waitTime);
  void TryToShowHintInfo();
  void SetPanelActive(const Objects& panels, bool value);
  void SetPhotoHintPanelSize();
  void SetHintPanelSize();

  Handle<SceneObject> PhotoHintInfo;
  Handle<SceneObject> SecondPhotoHintInfo;
  bool resizePhotoHintBlockers = true;
  Objects PhotoHintInfoBlockers;
  Handle<SceneObject> HintInfo;
  bool resizeHintBlockers = true;
  Objects HintInfoBlockers;
  Handle<SceneObject> BlockToRemove;
  float hintInfoBlockerHintButtonSizeMultiplier = 1;
  bool isHintInfoEnabled = false;
  bool isPhotoHintFirstInfoEnabled = false;
  bool isPhotoHintSecondInfoEnabled = false;
  bool readyToStart = false;
  bool readyToSkipPhotoHint = false;
  bool readyToSkipHint = false;
  bool readyToShowHint = false;

 private:
  Sequence ShowPhotoHintInfo();
  Sequence ShowHintInfo();
  Sequence PrepareToSkipHint();
  Sequence CloseTab(Objects panels, Handle<SceneObject> bubble, float waitTime);
};

}  // namespace hr
