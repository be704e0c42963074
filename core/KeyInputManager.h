#pragma once
#include <deque>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

class SceneObject;

// The dialog stack, one current and one previous dialog, kept for the whole run: it pauses a
// location while a dialog is open, plays a dialog's open and close, and every frame turns keys and
// gamepad buttons into the action that fits the open dialog (by its object's name) or the scene.
class KeyInputManager : public Component {
 public:
  static inline Handle<KeyInputManager> Instance;
  static constexpr float kFadeCloseTime = 0.5f;
  static constexpr float kPlainCloseTime = 0.1f;

  Handle<SceneObject> currentActiveDialog;
  Handle<SceneObject> previousActiveDialog;
  bool closeDialogInProcess = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ActivateDialog(SceneObject* dialog);
  void DeactivateDialog(SceneObject* panel, bool destroy);
  void CloseActiveDialog(bool hide);
  void ClearActiveDialogs();
  bool isDialogOpened() const { return currentActiveDialog.get() != nullptr; }
  // Closes waiting for their turn behind the one that runs.
  size_t queuedCloses() const { return closes_.size(); }

 private:
  struct Close {
    Handle<SceneObject> dialog;
    float time = 0;
    bool destroy = false;
  };
  void BeginClose(SceneObject* dialog, float time, bool destroy);
  Sequence RunCloses();

  // Routing, one frame (KeyInputRouting.cpp). A check answers true when it ends the frame.
  void Route();
  bool PrescriptTest();
  void SkipAction();
  bool Back();
  bool Confirm();
  bool Fire();
  bool Space();
  void GamepadButtons();

  std::deque<Close> closes_;
  SequenceHandle closer_;
  bool pausedLocation_ = false;  // this stack paused the running location
};

}  // namespace hr
