#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "scripting/SceneEnding.h"

namespace hr {

// The single exit of every game mode: notices that nothing is left to find, waits so the last
// find can be seen, stores what was played and opens the end screen (or, on a bridge, moves on).
class EndGame : public Component, public SceneEnding {
 public:
  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

  void DialogTrue() override;
  // DialogTrue as a delayed call by name, owned by this component.
  void InvokeDialogTrue(float seconds);
  void OpenWinscreen();
  void ShowBannerAfterStand();
  Sequence SheduleOpenWinScreen();
  Sequence EnableSkipStand();

  Handle<SceneObject> dialog;
  Handle<SceneObject> steamDialog;
  Handle<SceneObject> stand;
  bool readyToShowEndscreen = true;
  bool atStand = false;
  bool stop = false;
  bool levelEnded = false;

 private:
  void RequestBanner(bool needStop);
  void MoveOnFromBridge();
};

}  // namespace hr
