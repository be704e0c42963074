/*
 * Answers a scene change's request for an advertisement by logging a reason for showing none and
 * then telling the controller to load the level. ShouldShowAd only selects which reason is logged,
 * though it also uses up showFirstAd. The rewarded-video queries report that nothing is loaded.
 */
#include <exception>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/TAGsManager.h"
#include "services/ADsManager.h"
#include "services/AnalyticsManager.h"

namespace hr {

bool ADsManager::BrelShowInterstitial() {
  // A pacing value that cannot be read must not keep the player from the next scene.
  std::string reason = "WaitBetweenAds";
  try {
    reason = ShouldShowAd() ? "NoAdsEnabled" : "WaitBetweenAds";
  } catch (const std::exception& e) {
    BrelUtils::BrelDebugError(std::string("ADM: BrelShowInterstitial: ") + e.what());
  }
  BrelUtils::BrelDebugNote("ADM: IntNotShow: " + reason);
  if (auto* analytics = AnalyticsManager::Instance.get())
    analytics->LogEventAssync("AdsNotShowing", {{"Reason", reason}});
  // Comes after the event, whose keys are thus taken before the controller moves on.
  if (auto* app = AppController::Instance.get()) app->HelperCallbackLoadLevel();
  return false;
}

bool ADsManager::ShouldShowAd() {
  auto* app = AppController::Instance.get();
  if (app && app->isNoAdsMode) return false;
  // Spent by the first call outside no-ads mode; a call in that mode returns earlier and leaves
  // it.
  if (showFirstAd) {
    showFirstAd = false;
    return true;
  }
  if (HelpFunctions::GetIntConfig(TAGsManager::feature_SecondsBetweenADs) > 0) return true;
  int most = HelpFunctions::GetIntConfig(TAGsManager::feature_ScenesBetweenADs);
  BrelUtils::BrelDebugOut("DEBUG: maxScenesBetweenAds = " + std::to_string(most));
  // The limit itself is not enough: with a limit of 3, three scenes give false and four give true.
  if (app && app->ScenesPlayedFromLastAD() > most) return true;
  BrelUtils::BrelDebugOut(
      "ADM: BrelShowInterstitial : ScenesPlayedFromLastAD < maxScenesBetweenAds");
  return false;
}

std::string ADsManager::GetRewardedStatus() {
  IsRewardedVideoLoaded();
  return "Rew waiting";
}

bool ADsManager::IsRewardedVideoLoaded() {
  BrelUtils::BrelDebugWarning("ADM: rewardBasedVideo == null");
  return false;
}

}  // namespace hr
