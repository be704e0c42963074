#pragma once

namespace hr {

// Advertising until the advertising component exists: no interstitial is ever shown, so every
// held change resumes at once. Tests can make it show one and report its end themselves.
class AdsStandIn {
 public:
  // True when an interstitial showed; the change then waits for InterstitialEnded.
  bool BrelShowInterstitial();
  bool BrelShowInterstitialOnLoadingScreen() { return false; }
  void CleanUpBanner(bool destroy);
  void RequestBanner() {}
  void RequestInterstitialAd();
  void RequestRewardedVideo();
  // The shown interstitial closed or failed; an ad may report both.
  void InterstitialEnded();

  bool adsInProcess = false;
  bool admobInitialized = false;
  bool IsLowInterReady = false;
  bool IsHightInterReady = false;
  bool IsHighestInterReady = false;
  bool isRequestInterstitialInProcess = false;
  bool isRequestRewardedVideoInProcess = false;
  bool IsRewardReady() const { return false; }
  bool IsAdmobBannerLoaded() const { return false; }

  bool showsInterstitials = false;  // tests only
  int interstitialRequests = 0;
  int rewardedRequests = 0;
  int bannerCleanUps = 0;
};

}  // namespace hr
