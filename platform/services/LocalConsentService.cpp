/*
 * Answers consent requests from a stored yes or no, and asks the player through the presenter when
 * needed. The constructor loads the stored answer, but status_ stays Unknown until
 * RequestConsentInfoUpdate delivers its result, so that call has to come before either form. A
 * form's answer goes through Record, which changes the status and the file together. Done
 * callbacks are handed to answers_ rather than run directly.
 */
#include "platform/services/LocalConsentService.h"

#include <memory>
#include <system_error>
#include <utility>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

constexpr const char* kAgreed = "agreed";
constexpr const char* kDeclined = "declined";

// NotEEA overrides everything, even an answer on record. EEA only turns NotRequired into Required,
// so an Obtained status stays Obtained.
ConsentStatus ForGeography(ConsentStatus set, DebugGeography geography) {
  if (geography == DebugGeography::NotEEA) return ConsentStatus::NotRequired;
  if (geography == DebugGeography::EEA && set == ConsentStatus::NotRequired)
    return ConsentStatus::Required;
  return set;
}

}  // namespace

LocalConsentService::LocalConsentService(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void LocalConsentService::Load() {
  if (file_.empty()) return;
  std::string error;
  auto text = ReadFileText(file_, kMaxConfigBytes, &error);
  if (!text) return;  // nothing answered yet
  auto doc = ParseJson(*text, &error);
  // Stays null when the text did not parse, is not an object or has no "answer"; each of these
  // ends in the warning below with stored_ still empty.
  const nlohmann::json* answer =
      doc && doc->is_object() && doc->contains("answer") ? &(*doc)["answer"] : nullptr;
  if (answer && *answer == kAgreed) {
    stored_ = true;
  } else if (answer && *answer == kDeclined) {
    stored_ = false;
  } else {
    Log::Warning("Consent: " + file_.string() + ": " +
                 (doc ? std::string("\"answer\" is not \"agreed\" or \"declined\"") : error) +
                 "; asking again");
  }
}

// With no answer on record the file is deleted, so a Reset also holds for the next run. Removing a
// file that does not exist sets no error.
void LocalConsentService::Save() const {
  if (file_.empty()) return;
  std::string error;
  if (stored_) {
    error = WriteFileAtomically(file_, JsonText({{"answer", *stored_ ? kAgreed : kDeclined}}, 2));
  } else {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    if (ec) error = ec.message();
  }
  if (!error.empty())
    Log::Warning("Consent: cannot keep the answer in " + file_.string() + ": " + error);
}

void LocalConsentService::Answer(Done done, std::optional<std::string> error) {
  answers_.Post([done = std::move(done), error = std::move(error)] {
    if (done) done(error);
  });
}

// The result is worked out now and applied when the posted task runs, so a later SetConsent or
// SetUpdateError does not alter a request already made. On an error the status, declined_ and
// privacy_ keep their earlier values.
void LocalConsentService::RequestConsentInfoUpdate(bool tagUnderAgeOfConsent,
                                                   const ConsentDebugSettings& debug, Done done) {
  calls_.push_back("RequestConsentInfoUpdate");
  underAge_ = tagUnderAgeOfConsent;
  ConsentStatus onRecord = stored_ ? ConsentStatus::Obtained : ConsentStatus::Required;
  // A forced status outranks the stored answer, and the geography is applied last: forced
  // NotRequired under EEA gives Required.
  ConsentStatus found = ForGeography(forced_.value_or(onRecord), debug.geography);
  // Comparing the optional with false is true only when it holds false, not when it is empty. A
  // stored "declined" with no override gives Obtained and declined, so CanRequestAds answers
  // false.
  bool declined = !forced_ && stored_ == false && found == ConsentStatus::Obtained;
  std::optional<std::string> error = updateError_;
  answers_.Post([this, done = std::move(done), found, declined, error] {
    if (!error) {
      status_ = found;
      declined_ = declined;
      privacy_ = found == ConsentStatus::NotRequired ? PrivacyOptionsRequirement::NotRequired
                                                     : PrivacyOptionsRequirement::Required;
    }
    if (done) done(error);
  });
}

bool LocalConsentService::CanRequestAds() const {
  return (status_ == ConsentStatus::Obtained && !declined_) ||
         status_ == ConsentStatus::NotRequired;
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(Done done) {
  calls_.push_back("LoadAndShowConsentFormIfRequired");
  if (status_ == ConsentStatus::Unknown)
    return Answer(std::move(done), "consent information not updated");
  // Obtained and NotRequired succeed at once without a form.
  if (status_ != ConsentStatus::Required) return Answer(std::move(done), std::nullopt);
  if (!presenter_) return Answer(std::move(done), "no consent form in this build");
  Present(std::move(done));
}

void LocalConsentService::ShowPrivacyOptionsForm(Done done) {
  calls_.push_back("ShowPrivacyOptionsForm");
  if (privacy_ != PrivacyOptionsRequirement::Required)
    return Answer(std::move(done), "privacy options are not required");
  if (!presenter_) return Answer(std::move(done), "no privacy options form in this build");
  Present(std::move(done));
}

void LocalConsentService::Present(Done done) {
  if (formShown_) return Answer(std::move(done), "a consent form is already shown");
  // Set before the form is posted, so a second request made in the meantime is refused as well.
  formShown_ = true;
  auto token = answers_.token();
  // Shown later, as a real form loads first; the answer is taken once, whatever the form does.
  answers_.Post([this, token, done = std::move(done)]() mutable {
    // The presenter may have been taken away since Present was called. Clearing formShown_ lets a
    // later request try again.
    if (!presenter_) {
      formShown_ = false;
      if (done) done("no consent form in this build");
      return;
    }
    // Copies of the presenter's callback share this one Done, so emptying it after the first
    // answer makes further calls do nothing.
    auto once = std::make_shared<Done>(std::move(done));
    presenter_([this, token, once](std::optional<bool> agreed) {
      Answers::PostWhile(token, [this, once, agreed] {
        if (!*once) return;
        formShown_ = false;
        // A form closed without an answer records nothing and leaves the status alone, yet still
        // finishes without an error.
        if (agreed) Record(*agreed);
        // Moved out and emptied before the call, and formShown_ is already false, so done may
        // itself open another form.
        auto finish = std::move(*once);
        *once = nullptr;
        finish(std::nullopt);
      });
    });
  });
}

// Declining also gives Obtained, as the question has been answered; declined_ carries the refusal.
// Privacy options become Required so the player can change the answer later.
void LocalConsentService::Record(bool agreed) {
  stored_ = agreed;
  status_ = ConsentStatus::Obtained;
  declined_ = !agreed;
  privacy_ = PrivacyOptionsRequirement::Required;
  Save();
}

void LocalConsentService::Reset() {
  calls_.push_back("Reset");
  // Cleared before Save, which then deletes the file. A forced status or update error stays in
  // force.
  stored_.reset();
  Save();
  status_ = ConsentStatus::Unknown;
  privacy_ = PrivacyOptionsRequirement::Unknown;
  declined_ = false;
}

}  // namespace hr
