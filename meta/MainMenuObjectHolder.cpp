/*
 * Sets up the map's panels in Awake, then decides in Start what a player with a joystick is shown.
 * The stored kControllerTutorialShown value carries that decision from one visit to the next: when
 * absent, the play button's animator is enabled and 1 is stored; at 1 the tutorial sequence runs
 * and stores 2; at 2 nothing more happens.
 */
#include "meta/MainMenuObjectHolder.h"

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Animator.h"

namespace hr {

REGISTER_COMPONENT(MainMenuObjectHolder);

namespace {

// An empty handle counts as not shown, so a wait on a missing panel ends at once.
bool Shown(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o && o->activeInHierarchy();
}

}  // namespace

void MainMenuObjectHolder::Fields(FieldVisitor& f) {
  f("crossPromoPanel", crossPromoPanel);
  f("activityIndicator", activityIndicator);
  f("scrollMapPanel", scrollMapPanel);
  f("menuPanel", menuPanel);
  f("confirmExitPanel", confirmExitPanel);
  f("mapPanel", mapPanel);
  f("mobileUIPanel", mobileUIPanel);
  f("standaloneUIPanel", standaloneUIPanel);
  f("standPanel", standPanel);
  f("controllerTutorial", controllerTutorial);
  f("playButton", playButton);
  f("prescriptCanvas", prescriptCanvas);
  f("privacyButton", privacyButton);
  f("resetConsentButton", resetConsentButton);
  f("modePanel", modePanel);
}

void MainMenuObjectHolder::Awake() {
  auto* app = AppController::Instance.get();
  // Without an app there is no ads link either, and both consent buttons end up hidden.
  AdsLink* ads = app ? app->ADsManager() : nullptr;
  if (auto* button = privacyButton.get()) {
    if (ads)
      ads->UpdatePrivacyButton(button);
    else
      button->SetActive(false);
  }
  if (auto* button = resetConsentButton.get())
    button->SetActive((app && app->isDebugBuild) || (ads && ads->IsThisTestDevice()));
  if (auto* menu = menuPanel.get())
    menu->SetActive((app && app->firstOpenMenu) || GameSettings::alwaysShowMenu);
  if (auto* desktop = standaloneUIPanel.get()) desktop->SetActive(false);
  if (auto* touch = mobileUIPanel.get()) touch->SetActive(true);
}

void MainMenuObjectHolder::Start() {
  auto* store = Engine::prefs;
  if (!HelpFunctions::JoystickPresent() || !store) return;
  if (!store->HasKey(kControllerTutorialShown)) {
    auto* button = playButton.get();
    auto* animator = button ? button->GetComponent<Animator>() : nullptr;
    if (animator && button->activeInHierarchy()) animator->setEnabled(true);
    // Stored even when the button is hidden or has no animator, so the next Start goes on to the
    // dialog.
    store->SetInt(kControllerTutorialShown, 1);
  } else if (store->GetInt(kControllerTutorialShown, 0) == 1) {
    StartSequence(ShowControllerTutorial());
  }
}

Sequence MainMenuObjectHolder::ShowControllerTutorial() {
  while (Shown(menuPanel)) co_await Wait::Frame();
  // MenuButtons turns this canvas on as the menu goes away, so it is waited for after the menu and
  // not before.
  if (prescriptCanvas.get())
    while (Shown(prescriptCanvas)) co_await Wait::Frame();
  co_await Wait::Seconds(1);
  auto* keys = KeyInputManager::Instance.get();
  if (auto* dialog = controllerTutorial.get(); dialog && keys) keys->ActivateDialog(dialog);
  // Reached only after the waits; a sequence that ends earlier leaves 1 stored, and a later Start
  // tries again.
  if (Engine::prefs) Engine::prefs->SetInt(kControllerTutorialShown, 2);
}

}  // namespace hr
