#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Answers.h"
#include "platform/services/AdsService.h"

namespace hr {

// This build carries no advertising: initialisation answers with one adapter that is not ready,
// and every load or show fails with kNoAds. Each call is written down for tests.
class LocalAdsService : public AdsService {
 public:
  static constexpr const char* kNoAds = "no advertising in this build";

  struct Call {
    std::string op;       // "Initialize", "LoadBanner", ...
    std::string detail;   // ad unit or volume
    std::string failure;  // the reason it failed; empty if it did not
  };

  void Initialize(InitDone done) override;
  bool initialized() const override { return initialized_; }
  void SetApplicationVolume(float volume) override;

  void LoadBanner(std::string_view adUnit, Done done) override {
    Fail("LoadBanner", adUnit, std::move(done));
  }
  void ShowBanner(Done done) override { Fail("ShowBanner", {}, std::move(done)); }
  void HideBanner() override { calls_.push_back({"HideBanner", {}, {}}); }
  void DestroyBanner() override { calls_.push_back({"DestroyBanner", {}, {}}); }
  void LoadInterstitial(std::string_view adUnit, Done done) override {
    Fail("LoadInterstitial", adUnit, std::move(done));
  }
  void ShowInterstitial(Done done) override { Fail("ShowInterstitial", {}, std::move(done)); }
  void LoadRewarded(std::string_view adUnit, Done done) override {
    Fail("LoadRewarded", adUnit, std::move(done));
  }
  void ShowRewarded(Done done) override { Fail("ShowRewarded", {}, std::move(done)); }

  const std::vector<Call>& calls() const { return calls_; }
  float applicationVolume() const { return volume_; }

 private:
  void Fail(std::string op, std::string_view detail, Done done);

  std::vector<Call> calls_;
  bool initialized_ = false;
  float volume_ = 1;
  Answers answers_;
};

}  // namespace hr
