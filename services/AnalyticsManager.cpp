/*
 * Delivers each event as custom keys on the crash reporter and one log note, holding events back
 * in waiting_ until the reporter is ready. The queue is emptied from two places: Update, once the
 * reporter is ready, and LogEventAssync, just before it delivers a new event.
 */
#include "services/AnalyticsManager.h"

#include <exception>

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "core/TAGsManager.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"

namespace hr {
namespace {

std::string Flag(bool value) { return value ? "True" : "False"; }

CrashReporter* Reporter() {
  return Engine::services ? Engine::services->crashReporter.get() : nullptr;
}

}  // namespace

void AnalyticsManager::Awake() {
  // The first live instance keeps the role; a later copy returns without touching Instance or the
  // link.
  if (Instance.get()) return;
  Instance = this;
  LiveInstance<AnalyticsLink>::Set(*this, *this);
}

void AnalyticsManager::Update() {
  if (!waiting_.empty() && ReporterReady()) DeliverWaiting();
}

bool AnalyticsManager::ReporterReady() {
  auto* app = AppController::Instance.get();
  auto* tags = app ? app->TAGsManager() : nullptr;
  return tags && tags->firebaseIsInitialized && Reporter();
}

// Without a controller the names are empty and the flags "False", so the same seven keys are set
// for every event and none keeps a value from an earlier one.
AnalyticsManager::Keys AnalyticsManager::MomentKeys() {
  auto* app = AppController::Instance.get();
  const AdsLink* ads = app ? app->ADsManager() : nullptr;
  return {{"currentSceneName", HelpFunctions::GetSceneName(-1)},
          {"currentRouteName", app ? app->CurrentStep() : std::string()},
          {"levelToLoad", app ? HelpFunctions::GetSceneName(app->levelToLoad) : std::string()},
          {"loadSceneInProgress", Flag(app && app->loadSceneInProgress)},
          {"adsInProcess", Flag(ads && ads->adsInProcess)},
          {"requestIntInProcess", Flag(ads && ads->isRequestInterstitialInProcess)},
          {"requestRewVideoInProcess", Flag(ads && ads->isRequestRewardedVideoInProcess)}};
}

void AnalyticsManager::LogEventAssync(std::string_view eventName, const Parameters& parameters) {
  Event event{std::string(eventName), parameters, MomentKeys()};
  if (!ReporterReady()) {
    // Room is made before the new event is added, so the queue never exceeds the limit: with 100
    // waiting, the next event pushes out the first.
    if (waiting_.size() >= kMaxWaitingEvents) {
      Log::Debug("AnalyticsManager: crash reporter not ready; event dropped: " +
                 waiting_.front().name);
      waiting_.pop_front();
    }
    waiting_.push_back(std::move(event));
    return;
  }
  // Earlier events go first, or this one would overtake them.
  DeliverWaiting();
  Deliver(event);
}

void AnalyticsManager::DeliverWaiting() {
  while (!waiting_.empty()) {
    // Taken off the queue before delivery, so an event logged meanwhile cannot disturb the one in
    // hand.
    Event event = std::move(waiting_.front());
    waiting_.pop_front();
    Deliver(event);
  }
}

void AnalyticsManager::Deliver(const Event& event) {
  auto* reporter = Reporter();
  if (!reporter) return;
  for (const auto& [key, value] : event.keys) reporter->SetCustomKey(key, value);
  // A failure while the text is built or noted costs this event its note only; the remaining
  // events are still delivered.
  try {
    BrelUtils::BrelDebugNote(BreadcrumbText(event.name, event.parameters));
  } catch (const std::exception&) {
    BrelUtils::BrelDebugError("Error AnalyticsManager log");
  }
}

std::string AnalyticsManager::BreadcrumbText(std::string_view eventName,
                                             const Parameters& parameters) {
  std::string text = "Log Event " + std::string(eventName) + " with parameters:\n";
  for (const auto& p : parameters) text += "{" + p.name + ", " + ValueText(p.value) + "}\n";
  return text;
}

REGISTER_COMPONENT(AnalyticsManager);

}  // namespace hr
