#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hr {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirement { Unknown, NotRequired, Required };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceIds;
};

// The user's consent to personalised advertising, as the ads service needs it before any request.
// Every answer comes later on the game thread: nullopt for success, else the error's text.
// A component that asks binds the answer to itself with AnswerTo(this, ...).
class ConsentService {
 public:
  using Done = std::function<void(const std::optional<std::string>& error)>;
  virtual ~ConsentService() = default;

  virtual void RequestConsentInfoUpdate(bool tagUnderAgeOfConsent,
                                        const ConsentDebugSettings& debug, Done done) = 0;
  virtual ConsentStatus consentStatus() const = 0;
  virtual bool CanRequestAds() const = 0;
  virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
  virtual PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const = 0;
  virtual void ShowPrivacyOptionsForm(Done done) = 0;
  virtual void Reset() = 0;  // forgets what the user answered
};

}  // namespace hr
