/*
 * Decides whether a held level change waits for an interstitial or goes on at once. A refusal logs
 * its reason and resumes the load through the controller. A show sets adsInProcess, which refuses
 * further shows until InterstitialEnded clears it and resumes the load.
 */
#include "core/standins/AdsStandIn.h"

#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/HelpFunctions.h"
#include "core/standins/AnalyticsStandIn.h"

namespace hr {

bool AdsStandIn::BrelShowInterstitial() {
  auto* app = AppController::Instance.get();
  const char* reason = nullptr;
  // Only the first reason that holds is logged: with UnlockNoAds set, the other two are not looked
  // at.
  if (BrelPlayer::GetFeature(BrelPlayer::FeatureId_UnlockNoAds))
    reason = "UnlockNoAds";
  else if (!showsInterstitials)
    reason = "no interstitial loaded";
  else if (adsInProcess)
    reason = "ads already running";
  if (reason) {
    AnalyticsStandIn::LogEvent("AdsNotShowing", {{"Reason", reason}});
    if (app) app->HelperCallbackLoadLevel();
    return false;
  }
  adsInProcess = true;
  if (app) app->ScenesPlayedFromLastAD(0);
  return true;
}

void AdsStandIn::InterstitialEnded() {
  adsInProcess = false;
  if (auto* app = AppController::Instance.get()) app->HelperCallbackLoadLevel();
}

// There is never a banner to hide.
void AdsStandIn::CleanUpBanner(bool) { ++bannerCleanUps; }

void AdsStandIn::RequestInterstitialAd() { ++interstitialRequests; }

void AdsStandIn::RequestRewardedVideo() { ++rewardedRequests; }

void HelpFunctions::RequestAds() {
  auto* app = AppController::Instance.get();
  if (!app || !app->ADsManager()) return;
  app->ADsManager()->RequestInterstitialAd();
  app->ADsManager()->RequestRewardedVideo();
}

}  // namespace hr
