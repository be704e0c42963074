#pragma once
#include <string>
#include <string_view>

namespace hr {

class SceneObject;

// The advertising component as the application core and level play reach it, on the
// controller's own scene object. Its flags are read by the crash report's metadata and the
// analytics keys; this build shows no advertisement, so they stay false.
class AdsLink {
 public:
  virtual ~AdsLink() = default;

  // Continues the held scene change through AppController::HelperCallbackLoadLevel; true only
  // when an advertisement took over the screen.
  virtual bool BrelShowInterstitial() = 0;
  virtual bool BrelShowInterstitialOnLoadingScreen() = 0;
  virtual void CleanUpBanner(bool destroy) = 0;
  // The consent service's privacy-options button and form and the reset of the stored consent,
  // as the map's menu reaches them; without an advertising component there is nothing to do.
  virtual void UpdatePrivacyButton(SceneObject* button) { (void)button; }
  virtual void ShowPrivacyOptionsForm() {}
  virtual void ResetConsentInformation() {}
  // This device is on the remote list of advertising test devices.
  virtual bool IsThisTestDevice() const { return false; }
  // Whether that id is on the remote list of advertising test devices.
  virtual bool IsTestDeviceId(std::string_view deviceId) const {
    (void)deviceId;
    return false;
  }
  // What the debug overlay shows of the advertising service.
  virtual bool AdmobInitialized() const { return false; }
  virtual std::string GetAdsPluginNameAndVersion() const { return {}; }
  virtual std::string GetInterstitialStatus() const { return {}; }
  virtual std::string GetRewardedStatus() { return {}; }
  virtual std::string GetBannerStatus() const { return {}; }

  // There is no banner in this build.
  void RequestBanner() {}

  bool IsRewardReady() const { return false; }
  bool IsAdmobBannerLoaded() const { return false; }

  bool adsInProcess = false;
  bool isRequestInterstitialInProcess = false;
  bool isRequestRewardedVideoInProcess = false;
  bool IsHighestInterReady = false;
  bool IsHightInterReady = false;
  bool IsLowInterReady = false;
  // The share of the screen height a banner would take; layouts keep it free.
  static constexpr float kBannerHeightInPercent = 0.22f;
  float bannerHeightInPercent = kBannerHeightInPercent;
};

}  // namespace hr
