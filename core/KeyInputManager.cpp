/*
 * Opens and closes dialogs in two steps that run apart: the stack changes at once, while the panel
 * is hidden or destroyed later by a single queued sequence. Opening and closing also pair the
 * pause of a location through pausedLocation_, so a pause set elsewhere is not lifted here. A
 * dialog opened again during its close has to survive, which both the queue and the running close
 * provide for.
 */
#include "core/KeyInputManager.h"

#include <algorithm>

#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "core/PanelFadeAnimationScript.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"

namespace hr {

void KeyInputManager::Awake() {
  gameObject().DontDestroyOnLoad();
  if (Instance.get() && Instance.get() != this) {
    Destroy();
    return;
  }
  Instance = this;
}

void KeyInputManager::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void KeyInputManager::ActivateDialog(SceneObject* dialog) {
  if (!dialog) return;
  // Has to run before currentActiveDialog is set, because isDialogOpened reads it: a dialog opened
  // over another one does not pause again.
  if (HelpFunctions::IsPlayLevel() && !isDialogOpened() && !HelpFunctions::isGamePaused()) {
    HelpFunctions::PauseGame(true);
    HelpFunctions::IgnoreClicking(true);
    pausedLocation_ = true;
  }
  auto* current = currentActiveDialog.get();
  // One earlier dialog is remembered: opening A, B and then C leaves B as previous and forgets A.
  if (current && current != dialog && current->activeInHierarchy()) previousActiveDialog = current;
  currentActiveDialog = dialog;
  // Open again before its turn to close came: it stays.
  std::erase_if(closes_, [dialog](const Close& c) { return c.dialog.get() == dialog; });
  HelpFunctions::PlayDialogAnimation(dialog);
}

void KeyInputManager::CloseActiveDialog(bool hide) {
  if (auto* current = currentActiveDialog.get(); hide && current) {
    auto* fade = current->GetComponent<PanelFadeAnimationScript>();
    if (fade) fade->hidePanel = true;
    BeginClose(current, fade ? kFadeCloseTime : kPlainCloseTime, false);
  }
  currentActiveDialog.reset();
  if (auto* previous = previousActiveDialog.get(); previous && previous->activeInHierarchy()) {
    currentActiveDialog = previous;
    previousActiveDialog.reset();
  }
}

void KeyInputManager::DeactivateDialog(SceneObject* panel, bool destroy) {
  ControllerValues::PlayMenuButton();
  if (!panel) return;
  // The stack changes first, so that isDialogOpened below sees what remains and the queued close
  // does not take the panel for the current dialog.
  if (panel == currentActiveDialog.get())
    CloseActiveDialog(false);
  else if (panel == previousActiveDialog.get())
    previousActiveDialog.reset();
  auto* fade = panel->GetComponent<PanelFadeAnimationScript>();
  if (fade) fade->hidePanel = true;
  BeginClose(panel, fade ? kFadeCloseTime : kPlainCloseTime, destroy);
  if (HelpFunctions::IsPlayLevel() && !isDialogOpened() && pausedLocation_) {
    pausedLocation_ = false;
    HelpFunctions::PauseGame(false);
    if (!HelpFunctions::isStandardLogicCanceled()) HelpFunctions::IgnoreClicking(false);
  }
}

// Forgets the dialogs without hiding them or lifting the pause; closes already queued still run.
void KeyInputManager::ClearActiveDialogs() {
  currentActiveDialog.reset();
  previousActiveDialog.reset();
  pausedLocation_ = false;
}

void KeyInputManager::BeginClose(SceneObject* dialog, float time, bool destroy) {
  closes_.push_back(Close{Handle<SceneObject>(dialog), time, destroy});
  // A running sequence picks up the new entry by itself.
  if (!closer_.IsRunning()) closer_ = StartSequence(RunCloses(), "close");
}

// One close at a time, in the order asked; each hides (or destroys) its dialog after its time.
Sequence KeyInputManager::RunCloses() {
  while (!closes_.empty()) {
    Close close = closes_.front();
    closes_.pop_front();
    closeDialogInProcess = true;
    // The waits add up: two fading dialogs closed together go after about 0.5 and 1 second.
    co_await Wait::Seconds(close.time);
    // During the wait the dialog may have gone or been opened again. This entry has already left
    // the queue, so ActivateDialog could not remove it.
    if (auto* dialog = close.dialog.get(); dialog && dialog != currentActiveDialog.get()) {
      if (close.destroy)
        dialog->Destroy();
      else
        dialog->SetActive(false);
    }
    co_await Wait::Frame();
    closeDialogInProcess = false;
  }
}

REGISTER_COMPONENT(KeyInputManager);

}  // namespace hr
