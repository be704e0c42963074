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
  // The user's answer on a form: true agreed, false declined, nullopt closed without answering.
  using FormAnswer = std::function<void(std::optional<bool> agreed)>;
  // Puts a form on screen and calls the answer once, later, on the game thread.
  using FormPresenter = std::function<void(FormAnswer answer)>;
  virtual ~ConsentService() = default;

  virtual void RequestConsentInfoUpdate(bool tagUnderAgeOfConsent,
                                        const ConsentDebugSettings& debug, Done done) = 0;
  virtual ConsentStatus consentStatus() const = 0;
  virtual bool CanRequestAds() const = 0;
  virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
  virtual PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const = 0;
  virtual void ShowPrivacyOptionsForm(Done done) = 0;
  virtual void Reset() = 0;  // forgets what the user answered
  // How a service without a screen of its own shows its forms; one that draws its own ignores it.
  virtual void SetFormPresenter(FormPresenter presenter) { (void)presenter; }
};

}  // namespace hr
