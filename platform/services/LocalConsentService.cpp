#include "platform/services/LocalConsentService.h"

#include <utility>

namespace hr {
namespace {

ConsentStatus ForGeography(ConsentStatus set, DebugGeography geography) {
  if (geography == DebugGeography::NotEEA) return ConsentStatus::NotRequired;
  if (geography == DebugGeography::EEA && set == ConsentStatus::NotRequired)
    return ConsentStatus::Required;
  return set;
}

}  // namespace

void LocalConsentService::Answer(Done done, std::optional<std::string> error) {
  answers_.Post([done = std::move(done), error = std::move(error)] {
    if (done) done(error);
  });
}

void LocalConsentService::RequestConsentInfoUpdate(bool tagUnderAgeOfConsent,
                                                   const ConsentDebugSettings& debug, Done done) {
  calls_.push_back("RequestConsentInfoUpdate");
  underAge_ = tagUnderAgeOfConsent;
  ConsentStatus found = ForGeography(consent_, debug.geography);
  std::optional<std::string> error = updateError_;
  answers_.Post([this, done = std::move(done), found, error] {
    if (!error) {
      status_ = found;
      privacy_ = found == ConsentStatus::NotRequired ? PrivacyOptionsRequirement::NotRequired
                                                     : PrivacyOptionsRequirement::Required;
    }
    if (done) done(error);
  });
}

bool LocalConsentService::CanRequestAds() const {
  return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(Done done) {
  calls_.push_back("LoadAndShowConsentFormIfRequired");
  if (status_ == ConsentStatus::Unknown)
    return Answer(std::move(done), "consent information not updated");
  if (status_ == ConsentStatus::Required)
    return Answer(std::move(done), "no consent form in this build");
  Answer(std::move(done), std::nullopt);
}

void LocalConsentService::ShowPrivacyOptionsForm(Done done) {
  calls_.push_back("ShowPrivacyOptionsForm");
  if (privacy_ != PrivacyOptionsRequirement::Required) {
    return Answer(std::move(done), "privacy options are not required");
  }
  Answer(std::move(done), "no privacy options form in this build");
}

void LocalConsentService::Reset() {
  calls_.push_back("Reset");
  status_ = ConsentStatus::Unknown;
  privacy_ = PrivacyOptionsRequirement::Unknown;
}

}  // namespace hr
