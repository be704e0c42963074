#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Answers.h"
#include "platform/services/ConsentService.h"

namespace hr {

// Consent as a test or the developer config sets it. The status is Unknown until an info update
// answers; a debug geography overrides the set region as the real service's does. There are no
// forms in this build: where one would be needed the call fails and the status stays Required.
class LocalConsentService : public ConsentService {
 public:
  void RequestConsentInfoUpdate(bool tagUnderAgeOfConsent, const ConsentDebugSettings& debug,
                                Done done) override;
  ConsentStatus consentStatus() const override { return status_; }
  bool CanRequestAds() const override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override { return privacy_; }
  void ShowPrivacyOptionsForm(Done done) override;
  void Reset() override;

  // What an update finds: Obtained, Required or NotRequired.
  void SetConsent(ConsentStatus status) { consent_ = status; }
  // Makes the next updates fail with this text; nullopt lets them succeed.
  void SetUpdateError(std::optional<std::string> error) { updateError_ = std::move(error); }

  const std::vector<std::string>& calls() const { return calls_; }
  bool underAgeTagged() const { return underAge_; }

 private:
  void Answer(Done done, std::optional<std::string> error);

  ConsentStatus consent_ = ConsentStatus::Obtained;
  std::optional<std::string> updateError_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  PrivacyOptionsRequirement privacy_ = PrivacyOptionsRequirement::Unknown;
  bool underAge_ = false;
  std::vector<std::string> calls_;
  Answers answers_;
};

}  // namespace hr
