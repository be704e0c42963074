/*
 * Fills and fades in the text with the missing stars, then waits for a tap to close the dialog.
 * StartGetMoreStarsPanel is the entry: it sets the text, opens both fades and starts SkipDialog,
 * which raises readyToSkip after a second. Until then Update ignores taps.
 */
#include "meta/GetMoreStarsPanel.h"

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/PanelFadeAnimationScript.h"
#include "meta/EndScreenController.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"

namespace hr {

REGISTER_COMPONENT(GetMoreStarsPanel);

void GetMoreStarsPanel::Fields(FieldVisitor& f) {
  f("starsCountInfoText", starsCountInfoText);
  f("firstAchieveInfoText", firstAchieveInfoText);
}

// Returns 0 also when there is no AppController or no location after this one, so a 0 does not
// prove that a next location is open.
int GetMoreStarsPanel::MissingStars() {
  auto* app = AppController::Instance.get();
  if (!app) return 0;
  const std::string here = HelpFunctions::GetSceneName(-1);
  const std::string next = app->GetLevelNameByIndex(HelpFunctions::GetLocationIndex(here) + 1);
  if (next.empty()) return 0;
  return EndScreenController::StarsGap(next, HelpFunctions::GetStarsForLevel(here));
}

void GetMoreStarsPanel::Fade(bool open) {
  for (auto* o : {starsCountInfoText.get(), firstAchieveInfoText.get()})
    if (auto* fade = o ? o->GetComponent<PanelFadeAnimationScript>() : nullptr) {
      fade->resetPanel = open;
      fade->openPanel = open;
      fade->hidePanel = !open;
    }
}

void GetMoreStarsPanel::StartGetMoreStarsPanel() {
  if (auto* o = starsCountInfoText.get())
    if (auto* text = o->GetComponentInChildren<Text>(true))
      text->setText(EndScreenController::StarsTipText(MissingStars()));
  Fade(true);
  StartSequence(SkipDialog(), "SkipDialog");
}

Sequence GetMoreStarsPanel::SkipDialog() {
  co_await Wait::Seconds(1);
  readyToSkip = true;
}

void GetMoreStarsPanel::Update() {
  if (!readyToSkip || !Input::Current().GetButtonDown("Fire1")) return;
  Fade(false);
  if (auto* keys = KeyInputManager::Instance.get()) keys->DeactivateDialog(&gameObject(), false);
  // Reset so that the next showing waits its own second before a tap counts.
  readyToSkip = false;
}

}  // namespace hr
