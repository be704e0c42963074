#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Answers.h"
#include "platform/services/ConsentService.h"

namespace hr {

// Consent kept in a file of the data folder, as a real service keeps it on the device. With no
// answer on record an update finds consent required; the developer config may set what every
// update finds instead. The forms are drawn by whoever sets the form presenter; without one a
// required form fails. Status is Unknown until an info update answers; a debug geography
// overrides the region as the real service's does. A declined answer is on record too: nothing
// is asked again, but advertisements may not be requested.
class LocalConsentService : public ConsentService {
 public:
  // Empty: nothing is kept between runs.
  explicit LocalConsentService(std::filesystem::path file = {});

  void RequestConsentInfoUpdate(bool tagUnderAgeOfConsent, const ConsentDebugSettings& debug,
                                Done done) override;
  ConsentStatus consentStatus() const override { return status_; }
  bool CanRequestAds() const override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override { return privacy_; }
  void ShowPrivacyOptionsForm(Done done) override;
  void Reset() override;
  void SetFormPresenter(FormPresenter presenter) override { presenter_ = std::move(presenter); }

  // What every update finds (Obtained, Required or NotRequired), whatever is on record.
  void SetConsent(ConsentStatus status) { forced_ = status; }
  // Makes the next updates fail with this text; nullopt lets them succeed.
  void SetUpdateError(std::optional<std::string> error) { updateError_ = std::move(error); }

  const std::vector<std::string>& calls() const { return calls_; }
  bool underAgeTagged() const { return underAge_; }
  // The answer on record: true agreed, false declined, nullopt none.
  std::optional<bool> storedAnswer() const { return stored_; }

 private:
  void Answer(Done done, std::optional<std::string> error);
  void Present(Done done);
  void Record(bool agreed);
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::optional<ConsentStatus> forced_;
  std::optional<bool> stored_;
  std::optional<std::string> updateError_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  PrivacyOptionsRequirement privacy_ = PrivacyOptionsRequirement::Unknown;
  bool declined_ = false;  // this run's status comes from a declined answer
  bool underAge_ = false;
  bool formShown_ = false;
  FormPresenter presenter_;
  std::vector<std::string> calls_;
  Answers answers_;
};

}  // namespace hr
