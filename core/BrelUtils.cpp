/*
 * Sends each message to the log, the crash reporter or both, according to its severity. The
 * controller supplies the debug flag and the crash metadata when it exists; without it the
 * platform's build flag decides and the metadata step is skipped.
 */
#include "core/BrelUtils.h"

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"

namespace hr {

bool BrelUtils::DevelopmentBuild() {
  if (auto* app = AppController::Instance.get()) return app->isDebugBuild;
  return Log::IsDevelopmentBuild();
}

void BrelUtils::FeedCrashReport(std::string_view message) {
  // The metadata is refreshed even when no crash reporter is there to take the breadcrumb.
  if (auto* app = AppController::Instance.get()) app->UpdateMetaData();
  if (Engine::services && Engine::services->crashReporter)
    Engine::services->crashReporter->LeaveBreadcrumb(message);
}

void BrelUtils::BrelDebugOut(std::string_view message) {
  if (DevelopmentBuild()) Log::Info(message);
}

void BrelUtils::BrelDebugNote(std::string_view message) {
  if (DevelopmentBuild()) Log::Info(message);
  FeedCrashReport(message);
}

void BrelUtils::BrelDebugWarning(std::string_view message) {
  if (DevelopmentBuild()) Log::Warning(message);
  FeedCrashReport(message);
}

void BrelUtils::BrelDebugError(std::string_view message) {
  Log::Error(message);
  FeedCrashReport(message);
}

}  // namespace hr
