#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

struct AdapterStatus {
  std::string name;
  bool ready = false;
  std::string description;
};

struct AdResult {
  bool ok = false;
  std::string error;      // why not, when !ok
  bool rewarded = false;  // a rewarded ad watched to the end
};

// Mobile advertising: banners, interstitials and rewarded ads, loaded then shown. Every answer
// comes later on the game thread, never inside the call; a component that asks binds the answer
// to itself with AnswerTo(this, ...) (platform/base/Answers.h), as with every service.
class AdsService {
 public:
  using InitDone = std::function<void(const std::vector<AdapterStatus>&)>;
  using Done = std::function<void(const AdResult&)>;
  virtual ~AdsService() = default;

  virtual void Initialize(InitDone done) = 0;
  virtual bool initialized() const = 0;
  virtual void SetApplicationVolume(float volume) = 0;  // 0..1, for the ads' own sound

  virtual void LoadBanner(std::string_view adUnit, Done done) = 0;
  virtual void ShowBanner(Done done) = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void LoadInterstitial(std::string_view adUnit, Done done) = 0;
  virtual void ShowInterstitial(Done done) = 0;
  virtual void LoadRewarded(std::string_view adUnit, Done done) = 0;
  virtual void ShowRewarded(Done done) = 0;
};

}  // namespace hr
