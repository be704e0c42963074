#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AdsLink.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;
struct ConsentDebugSettings;

// The advertising component beside the application controller: it decides once per run whether
// the device may carry advertising, asks for consent after the remote configuration and starts
// the advertising service. No advertisement is ever shown: the scene-change entry records why
// and hands the change straight back.
class ADsManager : public Component, public AdsLink {
 public:
  using InitValueChanged = std::function<void(bool)>;
  static constexpr int kConfigChecks = 60;
  static constexpr float kConfigCheckSeconds = 0.1f;

  void Awake() override;
  void Start() override;

  // ---- start and consent ----
  Sequence FirstFrame();
  void InitializeGoogleMobileAdsConsent();
  void OnConsentInfoUpdated(const std::optional<std::string>& error);
  Sequence InitTimer();
  void InitMobileAds();
  void SetAdsAudio(bool value);
  void UpdatePrivacyButton(SceneObject* button) override;
  void ShowPrivacyOptionsForm() override;
  void ResetConsentInformation() override;
  bool AdmobInit() const { return admobInitialized; }
  bool AdmobInitialized() const override { return admobInitialized; }
  void AdmobInit(bool value);
  // Whether the device id is one of the comma-separated test-device ids, whole, trimmed and in
  // any case; an empty id is none.
  static bool IsTestDevice(std::string_view deviceId, std::string_view testDeviceIds);
  bool IsThisTestDevice() const override;
  bool IsTestDeviceId(std::string_view deviceId) const override;
  static ConsentDebugSettings DebugSettings(std::string_view testDeviceIds);

  // ---- scene-change entry and status ----
  bool BrelShowInterstitial() override;
  bool ShouldShowAd();
  bool BrelShowInterstitialOnLoadingScreen() override { return false; }
  void CleanUpBanner(bool destroy) override { (void)destroy; }
  std::string GetAdsPluginNameAndVersion() const override { return "Admob"; }
  std::string GetInterstitialStatus() const override { return "Int waiting"; }
  std::string GetRewardedStatus() override;
  std::string GetBannerStatus() const override { return "Banner waiting"; }
  bool IsRewardedVideoLoaded();

  bool adsOff = false;
  bool admobInitializationInProcess = false;
  bool admobInitialized = false;
  Event<bool> OnInitValueChanged;
  bool showFirstAd = true;

 private:
  void StartInitTimer();
  void ConsentGranted();
  void ConsentError(const std::string& error);
  bool owner_ = false;  // false for a copy that came with a second controller object
  Subscription audio_;
};

}  // namespace hr
