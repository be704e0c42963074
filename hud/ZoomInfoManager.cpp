/*
 * Shows a short zoom guide as a dialog, followed by a scrolling page when PanoramaPage holds.
 * SetupInfoPanel opens it from Start or, if waitBeforeSetup is set, from Update, and starts the
 * ReadyToNext timer. Buttons, the mouse wheel and the timers all lead to NextButton or
 * CloseButton, and both of these stop the running sequences so that an old timer cannot act on the
 * new state.
 */
#include "hud/ZoomInfoManager.h"

#include "core/GameSettings.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "hud/PanoramaScrollingManager.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(ZoomInfoManager);
static const bool kZoomInfoActions [[maybe_unused]] = [] {
  UiActions::Register<ZoomInfoManager>("ZoomInfoManager", "NextButton",
                                       &ZoomInfoManager::NextButton);
  UiActions::Register<ZoomInfoManager>("ZoomInfoManager", "CloseButton",
                                       &ZoomInfoManager::CloseButton);
  return true;
}();

namespace {

bool PanoramaPage() {
  return GameSettings::showPanoramaScrollTutorial && PanoramaScrollingManager::Instance.get();
}

void SetInteractable(const Handle<SceneObject>& object, bool on) {
  auto* o = object.get();
  if (auto* button = o ? o->GetComponent<Button>() : nullptr) button->interactable = on;
}

void ShowSprite(const Handle<SceneObject>& object, const SpriteRef& sprite) {
  auto* o = object.get();
  // An unset sprite leaves the picture already there.
  if (auto* image = o ? o->GetComponent<UIImage>() : nullptr; image && sprite)
    image->SetSprite(sprite.sprite);
}

void SetShown(const Handle<SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

}  // namespace

void ZoomInfoManager::Fields(FieldVisitor& f) {
  f("wheelZoom", wheelZoom);
  f("touchZoom", touchZoom);
  f("mouseScroll", mouseScroll);
  f("touchScroll", touchScroll);
  f("waitBeforeSetup", waitBeforeSetup);
  f("zoomImage", zoomImage);
  f("zoomText", zoomText);
  f("scrollImage", scrollImage);
  f("nextButton", nextButton);
  f("closeButton", closeButton);
}

void ZoomInfoManager::Start() {
  if (GameSettings::showPrescriptBeforeScene) SetupInfoPanel();
}

void ZoomInfoManager::Update() {
  if (waitBeforeSetup) SetupInfoPanel();
  if (readyToClose && Input::Current().GetAxis("Mouse ScrollWheel") != 0) Advance();
}

void ZoomInfoManager::SetupInfoPanel() {
  if (auto* dialogs = KeyInputManager::Instance.get()) dialogs->ActivateDialog(&gameObject());
  if (auto* image = GetComponent<UIImage>()) image->setEnabled(true);
  if (auto* animator = GetComponent<Animator>()) animator->setEnabled(true);
  // Cleared so that Update does not open the panel again on the next frame, also when Start opened
  // it.
  waitBeforeSetup = false;
  ShowSprite(zoomImage, Input::Current().mousePresent() ? wheelZoom : touchZoom);
  StartSequence(ReadyToNext(), "ReadyToNext");
}

// At 1 second the next step unlocks, and at 5 seconds the panel advances by itself. Without a
// panorama page the close button unlocks at 1.5 seconds, and the advance at 5 comes before
// ReadyToClose's own close at 5.5.
Sequence ZoomInfoManager::ReadyToNext() {
  co_await Wait::Seconds(1);
  if (PanoramaPage())
    SetInteractable(nextButton, true);
  else
    StartSequence(ReadyToClose(), "ReadyToClose");
  readyToClose = true;
  co_await Wait::Seconds(4);
  Advance();
}

Sequence ZoomInfoManager::ReadyToClose() {
  co_await Wait::Seconds(0.5f);
  SetInteractable(closeButton, true);
  co_await Wait::Seconds(4);
  CloseButton();
}

void ZoomInfoManager::Advance() {
  if (PanoramaPage())
    NextButton();
  else
    CloseButton();
}

void ZoomInfoManager::NextButton() {
  StopSequences();
  // Nothing sets this again once the first page's timer is stopped, so the wheel no longer acts on
  // the second page; PanoramaPage still holds there and Advance would come back here.
  readyToClose = false;
  SetShown(closeButton, true);
  SetShown(scrollImage, true);
  ShowSprite(scrollImage, Input::Current().mousePresent() ? mouseScroll : touchScroll);
  SetShown(nextButton, false);
  SetShown(zoomImage, false);
  auto* text = zoomText.get();
  if (auto* label = text ? text->GetComponent<Text>() : nullptr)
    label->setText(LanguageController::TextOf("This is a 360 panorama, you can scroll it"));
  // The close button unlocks after 0.5 seconds and the page closes by itself 4 seconds later.
  StartSequence(ReadyToClose(), "ReadyToClose");
}

void ZoomInfoManager::CloseButton() {
  // The wheel can still lead here while the panel closes, as readyToClose may stay true; the first
  // call alone sends the trigger and deactivates the dialog.
  if (isClosing) return;
  isClosing = true;
  SetInteractable(closeButton, false);
  StopSequences();
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("closeZoomInfoPanel");
  if (auto* dialogs = KeyInputManager::Instance.get())
    dialogs->DeactivateDialog(&gameObject(), true);
}

}  // namespace hr
