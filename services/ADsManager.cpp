/*
 * Takes the device from start-up to a running ads service, each stage started by the answer of the
 * one before. FirstFrame checks the device, waits for the remote configuration and asks for
 * consent; the consent answers lead to InitTimer, which waits and then calls InitMobileAds.
 * Several routes can reach that last call in one run, so adsOff, admobInitializationInProcess and
 * admobInitialized decide there whether it goes ahead. AdmobInit announces the result through
 * OnInitValueChanged, which FirstFrame has subscribed to for the audio volume. The privacy calls
 * stand apart from this chain and keep the map menu's button in step with the consent service.
 */
#include "services/ADsManager.h"

#include <algorithm>
#include <cctype>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/KeyRouteTargets.h"
#include "core/TAGsManager.h"
#include "platform/base/Answers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"
#include "services/ConsentDialog.h"

namespace hr {
namespace {

// Looked up at each use instead of being kept, so an answer that arrives late tests the pointer as
// it is then. Null while the engine has no services.
ConsentService* Consent() { return Engine::services ? Engine::services->consent.get() : nullptr; }
AdsService* Ads() { return Engine::services ? Engine::services->ads.get() : nullptr; }

std::string TestDeviceIds() {
  return HelpFunctions::GetStringConfig(TAGsManager::feature_ADsTestDeviceIDs).value_or("");
}

// The map menu's holder on "DialogCanvas", when the map is the scene shown.
keys::MainMenuObjectHolder* MenuHolder() {
  auto* canvas = SceneObject::Find("DialogCanvas");
  return canvas ? canvas->GetComponent<keys::MainMenuObjectHolder>() : nullptr;
}

// Ids are typed into the remote list by hand: spaces around them and their case do not count.
std::string_view Trimmed(std::string_view s) {
  // The range from tab to carriage return covers codes 9 to 13, so line breaks and vertical tabs
  // are trimmed as well as tabs.
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first: this form of std::equal reads as many characters from b as a
  // has and would run past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char above 127 can be,
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void ADsManager::Awake() {
  auto* app = AppController::Instance.get();
  // With no controller this component counts as the owner; otherwise only the one on the
  // controller's own object does. For a copy elsewhere Start does nothing, so the consent and
  // start chain is not run twice.
  owner_ = !app || &app->gameObject() == &gameObject();
  if (!owner_) return;
  // The local consent service has no screen of its own: its form is the game's dialog.
  if (auto* consent = Consent()) consent->SetFormPresenter(&ConsentDialog::Present);
}

void ADsManager::Start() {
  if (owner_) StartSequence(FirstFrame());
}

Sequence ADsManager::FirstFrame() {
  adsOff = HelpFunctions::CheckAdsOff();
  if (adsOff) {
    BrelUtils::BrelDebugOut("ADM: too little memory for advertising on this device");
    co_return;
  }
  // The consent and delay switches are remote values, so they are read after this wait. Sixty
  // checks of 0.1 second come to about six seconds.
  co_await TAGsManager::WaitUntilFetched(kConfigChecks, kConfigCheckSeconds);
  // Subscribed before any timer can start, so the change to initialized cannot be missed.
  audio_ = OnInitValueChanged.Subscribe([this](bool value) { SetAdsAudio(value); });
  // Our services answer on the game thread already; there is no switch to set.
  auto* consent = Consent();
  // Consent that already stands, or a consent switch that is off, starts the timer without waiting
  // for an answer. The consent request below still runs in the first case and may start a second
  // timer, which the checks in InitTimer and InitMobileAds absorb.
  if ((consent && consent->CanRequestAds()) ||
      !HelpFunctions::GetBoolConfig(TAGsManager::showAdmobConsent))
    StartInitTimer();
  InitializeGoogleMobileAdsConsent();
}

bool ADsManager::IsTestDevice(std::string_view deviceId, std::string_view testDeviceIds) {
  std::string_view device = Trimmed(deviceId);
  // Two empty strings compare equal, so without this an unknown device id would match a blank
  // entry in the list.
  if (device.empty()) return false;
  // For device "ab12" and the list "X9, AB12 " the second entry trims to "AB12" and matches; an
  // entry "AB1" does not, because the lengths differ.
  for (const auto& id : HelpFunctions::SplitAtCommas(testDeviceIds))
    if (SameIgnoringCase(Trimmed(id), device)) return true;
  return false;
}

bool ADsManager::IsThisTestDevice() const {
  auto* device = Engine::services ? Engine::services->device.get() : nullptr;
  return device && IsTestDeviceId(device->deviceUniqueId());
}

bool ADsManager::IsTestDeviceId(std::string_view deviceId) const {
  return IsTestDevice(deviceId, TestDeviceIds());
}

ConsentDebugSettings ADsManager::DebugSettings(std::string_view testDeviceIds) {
  return {DebugGeography::EEA, HelpFunctions::SplitAtCommas(testDeviceIds)};
}

void ADsManager::InitializeGoogleMobileAdsConsent() {
  auto* consent = Consent();
  if (!consent || !HelpFunctions::GetBoolConfig(TAGsManager::showAdmobConsent)) return;
  std::string ids = TestDeviceIds();
  auto* app = AppController::Instance.get();
  // A debug build or a listed test device asks for consent with the European geography and the
  // test ids; other devices send default settings.
  bool debug = (app && app->isDebugBuild) || IsThisTestDevice();
  ConsentDebugSettings settings = debug ? DebugSettings(ids) : ConsentDebugSettings{};
  consent->RequestConsentInfoUpdate(false, settings,
                                    AnswerTo(this, [this](const std::optional<std::string>& error) {
                                      OnConsentInfoUpdated(error);
                                    }));
}

void ADsManager::OnConsentInfoUpdated(const std::optional<std::string>& error) {
  auto* consent = Consent();
  // A service that has gone by the time the answer comes takes the error route, under a message of
  // its own.
  if (error || !consent) return ConsentError(error.value_or("no consent service"));
  if (consent->CanRequestAds()) return ConsentGranted();
  consent->LoadAndShowConsentFormIfRequired(
      AnswerTo(this, [this](const std::optional<std::string>& formError) {
        // Fetched again, because the form can stay up for a long time before this answer comes.
        auto* service = Consent();
        if (formError) return ConsentError(*formError);
        // A form that closes without error and without leave to request ads ends this chain: no
        // timer is started from here.
        if (service && service->CanRequestAds()) ConsentGranted();
      }));
}

// The error route joins the granted one at the timer; only the log entry differs.
void ADsManager::ConsentError(const std::string& error) {
  BrelUtils::BrelDebugError("Admob: " + error);
  StartInitTimer();
}

void ADsManager::ConsentGranted() {
  BrelUtils::BrelDebugNote("Admob: Consent granted");
  StartInitTimer();
}

void ADsManager::StartInitTimer() { StartSequence(InitTimer()); }

// A positive delay is waited in seconds, so 5 waits five seconds; zero or less waits a single
// frame. Things may change during the wait, so InitMobileAds tests the same flags again.
Sequence ADsManager::InitTimer() {
  if (adsOff || admobInitialized) co_return;
  int delay = HelpFunctions::GetIntConfig(TAGsManager::admobInitDelay);
  if (delay > 0)
    co_await Wait::Seconds(static_cast<float>(delay));
  else
    co_await Wait::Frame();
  InitMobileAds();
}

void ADsManager::InitMobileAds() {
  auto* ads = Ads();
  // Of two timers that run out, the second finds the start in process or done and leaves. A
  // missing ads service returns before any flag is set, so a later call can still try.
  if (adsOff || admobInitialized || admobInitializationInProcess || !ads) return;
  // Set before the call: if the answer came inside Initialize, setting it afterwards would leave
  // it on for good.
  admobInitializationInProcess = true;
  ads->Initialize(AnswerTo(this, [this](const std::vector<AdapterStatus>& adapters) {
    admobInitializationInProcess = false;
    auto* app = AppController::Instance.get();
    if ((app && app->isDebugBuild) || HelpFunctions::GetBoolConfig(TAGsManager::useTestAds))
      for (const auto& adapter : adapters)
        BrelUtils::BrelDebugNote("Adapter " + adapter.name + " is " +
                                 (adapter.ready ? "Ready" : "NotReady"));
    AdmobInit(true);
  }));
}

void ADsManager::AdmobInit(bool value) {
  // Listeners hear changes only, and the new value is stored before the event is raised, so one
  // that reads admobInitialized sees it.
  if (value == admobInitialized) return;
  admobInitialized = value;
  OnInitValueChanged.Raise(value);
}

void ADsManager::SetAdsAudio(bool value) {
  auto* ads = Ads();
  auto* app = AppController::Instance.get();
  if (value && ads && app) ads->SetApplicationVolume(app->MusicVolume());
}

void ADsManager::UpdatePrivacyButton(SceneObject* button) {
  auto* consent = Consent();
  if (!button) return;
  // With no consent service the button is hidden, as it is for any status other than Required.
  button->SetActive(consent && consent->PrivacyOptionsRequirementStatus() ==
                                   PrivacyOptionsRequirement::Required);
}

void ADsManager::ShowPrivacyOptionsForm() {
  BrelUtils::BrelDebugOut("Showing privacy options form.");
  auto* consent = Consent();
  if (!consent || !MenuHolder()) return;
  consent->ShowPrivacyOptionsForm(AnswerTo(this, [this](const std::optional<std::string>& error) {
    if (error)
      BrelUtils::BrelDebugError("Error showing privacy options form with error: " + *error);
    // Looked up again: the map may have gone while the form was up.
    if (auto* holder = MenuHolder()) UpdatePrivacyButton(holder->privacyButtonObject());
  }));
}

void ADsManager::ResetConsentInformation() {
  if (auto* consent = Consent()) consent->Reset();
  // The requirement status is read again after the reset, so the button does not go on showing the
  // earlier answer.
  if (auto* holder = MenuHolder()) UpdatePrivacyButton(holder->privacyButtonObject());
}

REGISTER_COMPONENT(ADsManager);

}  // namespace hr
