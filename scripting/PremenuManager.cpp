/*
 * Holds the start screen until a tap or a timer moves on to the last played level. Start either
 * opens the promotion and starts no timers, or counts this start and runs the skip guard beside
 * the automatic advance. After a promotion, SetReadyToSkip gets the screen moving again. The tap
 * and the timer both end in LoadNextScene.
 */
#include "scripting/PremenuManager.h"

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "core/TAGsManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Text.h"

namespace hr {

REGISTER_COMPONENT(PremenuManager);

namespace {
constexpr std::string_view kSessionsKey = "SessionsFromLastPromo";
}

void PremenuManager::Fields(FieldVisitor& f) {
  f("activityIndicator", activityIndicator);
  f("frontImage", frontImage);
  f("frontBackground", frontBackground);
  f("storyText", storyText);
  f("crossPromoPanel", crossPromoPanel);
  f("alpha", alpha);
  f("scale", scale);
  f("press", press);
  f("readyToSkip", readyToSkip);
}

void PremenuManager::Start() {
  if (!Instance.get()) {
    Instance = this;
    LiveInstance<keys::PremenuManager>::Set(*this, *this);
  }
  if (OpenPromotion()) return;
  auto* prefs = Engine::prefs;
  // Only starts without a promotion are counted; OpenPromotion sets the count back to 0 when it
  // opens the panel.
  if (prefs) prefs->SetInt(kSessionsKey, prefs->GetInt(kSessionsKey, 0) + 1);
  StartSequence(ReadyToSkip());
  StartSequence(WaitTimeBeforeLoadNextScene());
}

void PremenuManager::OnDestroy() { LiveInstance<keys::PremenuManager>::Clear(*this); }

bool PremenuManager::OpenPromotion() {
  auto* prefs = Engine::prefs;
  if (!crossPromoPanel.get() || !prefs || !HelpFunctions::GetBoolConfig(TAGsManager::showPromo))
    return false;
  int between = 0;
  try {
    between = HelpFunctions::GetIntConfig(TAGsManager::feature_OpensBetweenStartCrossPromo);
  } catch (const std::exception& e) {
    // An unreadable count must not leave the start screen without its timers.
    BrelUtils::BrelDebugError(std::string("PremenuManager: no launch promotion: ") + e.what());
    return false;
  }
  // With between at 3 and a stored count of 0, three starts pass and raise the count to 3, and the
  // fourth opens the panel.
  if (prefs->GetInt(kSessionsKey, 0) < between) return false;
  prefs->SetInt(kSessionsKey, 0);
  if (auto* keys = KeyInputManager::Instance.get())
    keys->ActivateDialog(crossPromoPanel.get());
  else
    HelpFunctions::PlayDialogAnimation(crossPromoPanel.get());
  return true;
}

void PremenuManager::StartLoadNextScene() {
  if (!readyToSkip) return;
  press = true;
  StartSequence(LoadNextScene());
}

// Sets the flag directly, without the two second guard, and starts the automatic advance whichever
// value is passed.
void PremenuManager::SetReadyToSkip(bool value) {
  readyToSkip = value;
  StartSequence(WaitTimeBeforeLoadNextScene());
}

Sequence PremenuManager::LoadNextScene() {
  if (auto* spinner = activityIndicator.get()) spinner->SetActive(true);
  // Gives the spinner time to appear before the move.
  co_await Wait::Seconds(0.1f);
  auto* app = AppController::Instance.get();
  if (!app) co_return;
  // Level 1 is the map, so a last played level of 0 or 1 is raised to 2, and the start leads into
  // a location.
  if (app->LastPlayedLevel() <= 1) app->LastPlayedLevel(2);
  app->MoveToLevel(app->LastPlayedLevel(), false, "", false);
}

Sequence PremenuManager::ReadyToSkip() {
  co_await Wait::Seconds(kSkipGuardSeconds);
  readyToSkip = true;
}

Sequence PremenuManager::WaitTimeBeforeLoadNextScene() {
  co_await Wait::Seconds(GameSettings::timeBeforeClosePremenu);
  co_await LoadNextScene();
}

}  // namespace hr
