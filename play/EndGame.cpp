/*
 * Ends a scene and decides where the player goes next. Update watches the live game logics until
 * one has nothing left, then starts SheduleOpenWinScreen, which waits and calls DialogTrue. That
 * saves the play and takes one of three exits: the stand dialog, the win screen, or a direct move
 * to another level. The flag stop keeps Update from starting the sequence again, and levelEnded
 * lets the level end only once however often DialogTrue is called.
 */
#include "play/EndGame.h"

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/sequence/Wait.h"
#include "play/EndScreen.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PanelLinks.h"
#include "scripting/GamePlayManager.h"

namespace hr {

REGISTER_COMPONENT(EndGame);

namespace {

GameLogicFind* FirstLiveLogic() {
  if (auto* f = GameLogicFind::Instance.get()) return f;
  if (auto* p = GameLogicFindPair::Instance.get()) return p;
  return GameLogicDifference::Instance.get();
}

void OpenDialog(SceneObject* dialog) {
  if (!dialog) return;
  if (auto* keys = KeyInputManager::Instance.get())
    keys->ActivateDialog(dialog);
  else
    HelpFunctions::PlayDialogAnimation(dialog);
}

}  // namespace

void EndGame::Fields(FieldVisitor& f) {
  f("dialog", dialog);
  f("steamDialog", steamDialog);
  f("stand", stand);
  f("readyToShowEndscreen", readyToShowEndscreen);
}

void EndGame::Awake() {
  if (!steamDialog.get()) steamDialog = dialog;
}

void EndGame::Update() {
  if (stand.get() && atStand && Input::Current().GetButtonDown("Fire1")) {
    // Cleared first, so one press opens the win screen once.
    atStand = false;
    stand->SetActive(false);
    OpenWinscreen();
  }
  if (stop || !readyToShowEndscreen) return;
  auto* find = GameLogicFind::Instance.get();
  auto* pairs = GameLogicFindPair::Instance.get();
  auto* diff = GameLogicDifference::Instance.get();
  if ((find && find->isNullItems) || (pairs && pairs->isNullItems) ||
      (diff && diff->selectedItemsCount == 0))
    StartSequence(SheduleOpenWinScreen());
}

Sequence EndGame::SheduleOpenWinScreen() {
  // Has to be set before the first wait, since Update keeps running during the waits and would
  // start more sequences.
  stop = true;
  HelpFunctions::LockScreen(true);
  auto* panel = LiveInstance<panel::GameButtonsPanel>::Get();
  // Held as a handle because the panel object may be destroyed between frames; the loop below then
  // ends as well.
  Handle<SceneObject> prescript(panel ? panel->prescriptPanelObject() : nullptr);
  if (prescript.get() && prescript->activeInHierarchy()) {
    while (prescript.get() && prescript->activeInHierarchy()) co_await Wait::Frame();
    co_await Wait::Seconds(1);
  } else {
    co_await Wait::Seconds(3);
  }
  DialogTrue();
}

void EndGame::RequestBanner(bool needStop) {
  auto* app = AppController::Instance.get();
  // With needStop set, the request goes through only once the end sequence has begun.
  if (!app || (needStop && !stop) || !HelpFunctions::GetBoolConfig("showBanner")) return;
  if (!app->ShowEndscreen(HelpFunctions::GetSceneName(-1))) return;
  if (BrelPlayer::GetFeature(BrelPlayer::FeatureId_UnlockNoAds)) return;
  if (auto* ads = app->ADsManager()) ads->RequestBanner();
}

void EndGame::ShowBannerAfterStand() { RequestBanner(false); }

void EndGame::DialogTrue() {
  RequestBanner(true);
  if (levelEnded) return;
  levelEnded = true;
  HelpFunctions::IgnoreClicking(true);
  if (auto* logic = FirstLiveLogic()) logic->SavePlayedItemsToPrefs();
  if (auto* rules = GamePlayManager::Instance.get())
    rules->RiseEvent(Rule::ET_didSceneCompleted, HelpFunctions::GetSceneName(-1));
  BrelUtils::BrelDebugNote("EndGame: LevelEnded");
  auto* app = AppController::Instance.get();
  if (app && app->foundStandItem > 0 && stand.get()) {
    StartSequence(EnableSkipStand());
    OpenDialog(stand.get());
    return;
  }
  // Without an AppController the win screen opens too, so the bridge exit below is reached only
  // with one.
  if (!app || app->ShowEndscreen(HelpFunctions::GetSceneName(-1))) {
    if (app) {
      auto* find = GameLogicFind::Instance.get();
      auto* pairs = GameLogicFindPair::Instance.get();
      auto* diff = GameLogicDifference::Instance.get();
      GameLogicFind* first = find ? find : (pairs ? static_cast<GameLogicFind*>(pairs) : diff);
      if (first && first->countBlackScreen == 0)
        app->AchivLevelsWithoutBlackScreen(app->AchivLevelsWithoutBlackScreen() + 1);
      auto* panel = LiveInstance<panel::GameButtonsPanel>::Get();
      if (panel && panel->hintsGiven() == 0)
        app->AchivLevelsWithoutHint(app->AchivLevelsWithoutHint() + 1);
    }
    OpenWinscreen();
    return;
  }
  MoveOnFromBridge();
}

void EndGame::InvokeDialogTrue(float seconds) {
  Invoke(
      "DialogTrue", [this] { DialogTrue(); }, seconds);
}

// Uses the AppController without a null check, relying on DialogTrue to call this only when there
// is one.
void EndGame::MoveOnFromBridge() {
  auto* app = AppController::Instance.get();
  std::string scene = HelpFunctions::GetSceneName(-1);
  HelpFunctions::SetStarsForLevel(scene, 3);
  // The maximum only rises here: replaying level 4 with a maximum of 9 leaves 9, while finishing 9
  // makes it 10.
  if (app->MaxPlayedLevel() < app->LastPlayedLevel() + 1)
    app->MaxPlayedLevel(app->LastPlayedLevel() + 1);
  bool skipMap = app->IsSkipMap();
  bool onRoute = app->CheckOnRoute();
  // The short circuit means SetCurrentStep is called only on a route. When it returns false, the
  // target is the scene count minus one, so 20 scenes give 19.
  if (onRoute && !app->SetCurrentStep()) {
    app->MoveToLevel(HelpFunctions::GetSceneCountInGame() - 1, false, "", false);
    return;
  }
  if (skipMap) {
    app->MoveToLevel(HelpFunctions::GetSceneIndex(scene) + 1, false, app->GetLocationOnRoute(false),
                     false);
    return;
  }
  app->MoveToLevel(1, true, "", false);
}

void EndGame::OpenWinscreen() {
  OpenDialog(dialog.get());
  // With stop set, DialogTrue makes the request itself. This covers an end reached without the
  // sequence, as through InvokeDialogTrue, where DialogTrue's own request is turned down.
  if (!stop) RequestBanner(false);
  if (auto* screen = LiveInstance<EndScreen>::Get()) screen->ScoreAndStarsCalculation();
  if (auto* app = AppController::Instance.get()) {
    app->PlayedLevelsRateCount(app->PlayedLevelsRateCount() + 1);
    app->CheckRateDialog();
  }
}

Sequence EndGame::EnableSkipStand() {
  // Update ignores presses until atStand is set, so a tap left over from the search cannot close
  // the stand dialog at once.
  co_await Wait::Seconds(2);
  atStand = true;
}

}  // namespace hr
