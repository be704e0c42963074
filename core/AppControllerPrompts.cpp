/*
 * Puts prompts in front of the player: the rating request, a plain dialog and popup bubbles.
 * CheckRateDialog decides whether the current level asks for a rating, then either starts the
 * store's review sequence or opens the rate dialog. The review sequence leaves a per-level marker
 * in the preferences, which CheckRateDialog reads to avoid asking again. DisplayDialog and
 * CreatePopupBubble build their objects from prefabs and do nothing more when one cannot be made.
 */
#include "core/AppController.h"

#include "core/BrelUtils.h"
#include "core/BubbleLink.h"
#include "core/DialogPanelManager.h"
#include "core/HelpFunctions.h"
#include "core/KeyRouteTargets.h"
#include "core/TAGsManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"

namespace hr {
void AppController::CheckRateDialog() {
  BrelUtils::BrelDebugNote("AppCtrl: CheckRateDialog");
  if (PlayerRatedGame() == 0) {
    std::string list =
        HelpFunctions::GetStringConfig(TAGsManager::feature_ScenesWithRateDialog).value_or("");
    int index = HelpFunctions::GetLocationIndex("");
    // The configured list counts levels from 1 but the marker uses the index from 0: index 4
    // matches entry "5" and is marked as showRateOnLevel4.
    std::string number = std::to_string(index + 1);
    std::string marker = "showRateOnLevel" + std::to_string(index);
    for (const auto& entry : Route::Split(list)) {
      if (entry != number || (Engine::prefs && Engine::prefs->HasKey(marker))) continue;
      if (GameSettings::useInAppReview) {
        StartSequence(ShowInAppReview(), "inAppReview");
        // Leaves at once, so a number listed twice cannot start a second review before the marker
        // is written.
        return;
      }
      BrelUtils::BrelDebugNote("AppCtrl: CheckRateDialog - Open");
      // A dialog already in the scene is reused; a new one is made only when none is found.
      auto* dialog = SceneObject::Find("RateDialog");
      if (!dialog) dialog = InstantiateDialog(rateDialogPrefab, "RateDialog", true);
      if (auto* r = dialog ? dialog->rect() : nullptr) r->pivot = {0.5f, 0.5f};
      // The rate panel opens itself through its own component; an object without one is pushed
      // like an ordinary dialog.
      if (auto* rate = dialog ? dialog->GetComponent<keys::RatePanelManager>() : nullptr)
        rate->OpenRateDialog();
      else
        PushDialog(dialog);
    }
  }
  BrelUtils::BrelDebugNote("AppCtrl: CheckRateDialog - return");
}

// The local store has one request for the review flow: its answer stands for both the flow's
// request and its launch, and it never fails.
Sequence AppController::ShowInAppReview() {
  BrelUtils::BrelDebugOut("AppCtrl: Show App Review");
  auto* review = Engine::services ? Engine::services->storeReview.get() : nullptr;
  if (!review) {
    BrelUtils::BrelDebugError("Error getting review flow: NoStore");
    co_return;
  }
  // Held by both the callback and this sequence, so a late answer never writes to a freed flag.
  auto answered = std::make_shared<bool>(false);
  review->RequestReview([answered](bool) { *answered = true; });
  co_await Wait::Until([answered] { return *answered; });
  // Either answer, yes or no, sets the marker. Without a store service the sequence has already
  // ended, so no marker is written and a later check can try again.
  if (Engine::prefs)
    Engine::prefs->SetString(
        "showRateOnLevel" + std::to_string(HelpFunctions::GetLocationIndex("")), "true");
}

void AppController::DisplayDialog(std::string_view title, std::string_view info) {
  auto* dialog = InstantiateDialog(dialogPrefab, "Dialog", false);
  if (!dialog) return;
  dialog->transform().setLocalPosition({0, 0, 0});
  // Zero offsets make the panel's edges meet its anchors.
  if (auto* r = dialog->rect()) {
    r->setOffsetMin({0, 0});
    r->setOffsetMax({0, 0});
  }
  if (auto* box = dialog->GetComponent<DialogPanelManager>()) box->SetDialog(title, info);
  PushDialog(dialog);
}

// The bubble is created under the target's parent, as its sibling, and placed at the target's
// position. Returns null without a target, scene manager or template, so callers must check. A
// template lacking BubbleLink still yields an object, but without text or timing set here.
SceneObject* AppController::CreatePopupBubble(SceneObject* targetObject, std::string_view popupText,
                                              std::string_view bubbleName, float hideTimeInSecond,
                                              int position, float scale, bool setParentToCanvas) {
  if (!targetObject) return nullptr;
  auto* scenes = SceneManager::Current();
  SceneObject* bubble =
      scenes && !popupBubblePrefab.empty()
          ? scenes->loader().Instantiate(popupBubblePrefab, targetObject->parent())
          : nullptr;
  if (!bubble) return nullptr;
  bubble->setName(std::string(bubbleName));
  bubble->transform().setPosition(targetObject->transform().position());
  if (auto* link = bubble->GetComponent<BubbleLink>())
    link->CreatePopupBubble(targetObject, popupText, hideTimeInSecond, position, scale,
                            setParentToCanvas);
  else
    BrelUtils::BrelDebugWarning("AppCtrl: the bubble template " + popupBubblePrefab.name +
                                " has no bubble component");
  return bubble;
}

}  // namespace hr
