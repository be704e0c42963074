/*
 * Builds the local set of services from the configuration, with the developer config overriding
 * chosen defaults, and forwards the frame calls to the services that need them. MakeLocalServices
 * makes each configurable service, applies its overrides through the concrete type, and then moves
 * it into Services. The device comes first, because the remote config's online check and the
 * cursor's size both depend on it.
 */
#include "platform/services/Services.h"

#include <system_error>

#include "platform/services/DeveloperConfig.h"
#include "platform/services/JsonLocalizationService.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalConsentService.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/LocalStoreReview.h"
#include "platform/services/MemoryClipboard.h"
#include "platform/services/RecordingNotifications.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/SdlClipboard.h"
#include "platform/services/SdlUrlOpener.h"

namespace hr {
namespace {

// An empty path tells the remote config and the notifications to keep things in memory. Without
// the check, the bare name would become a file in the working directory.
std::filesystem::path InData(const ServicesConfig& config, const char* name) {
  return config.dataDir.empty() ? std::filesystem::path{} : config.dataDir / name;
}

std::unique_ptr<LocalDeviceInfo> MakeDevice(const ServicesConfig& config,
                                            const DeveloperConfig& dev) {
  auto device = std::make_unique<LocalDeviceInfo>(config.appVersion, config.dataDir);
  device->SetPackageName(config.packageName);
  device->SetInstalledApps(dev.installedApps);
  if (dev.reachability) device->SetReachability(*dev.reachability);
  if (dev.developmentBuild) device->SetDevelopmentBuild(*dev.developmentBuild);
  // A positive developer value wins, then a positive display value; otherwise the device keeps its
  // own. A developer dpi of 0 with a display dpi of 96 gives 96.
  if (dev.dpi && *dev.dpi > 0)
    device->SetDpi(*dev.dpi);
  else if (config.displayDpi > 0)
    device->SetDpi(config.displayDpi);
  // Both sides must be positive, so a size such as 1920 by 0 is ignored as a whole.
  if (config.screenSize.x > 0 && config.screenSize.y > 0) device->SetScreenSize(config.screenSize);
  return device;
}

std::unique_ptr<LocalRemoteConfig> MakeRemoteConfig(const ServicesConfig& config,
                                                    const DeveloperConfig& dev,
                                                    const DeviceInfo& device) {
  // The main configuration wins over the developer config. With both empty there is no remote, and
  // a normal fetch falls back to the cache.
  const std::string& source =
      config.remoteConfigSource.empty() ? dev.remoteConfigSource : config.remoteConfigSource;
  auto remote =
      std::make_unique<LocalRemoteConfig>(source, InData(config, "remote_config_cache.json"));
  if (dev.remoteConfigMode) remote->SetMode(*dev.remoteConfigMode, dev.remoteConfigSeconds);
  // Holds a reference, so the device must outlive every fetch made on this object. It is asked
  // again at each fetch, so a change in reachability counts from the next one.
  remote->SetOnlineCheck([&device] { return device.reachability() != Reachability::None; });
  return remote;
}

}  // namespace

void Services::Update(float gameTime) {
  // Late answers are delivered only from this call, so skipping it holds them back.
  if (remoteConfig) remoteConfig->Update(gameTime);
}

void Services::EndFrame() {
  if (crashReporter) crashReporter->EndFrame();
  if (cursor) cursor->EndFrame();
}

std::unique_ptr<Services> MakeLocalServices(const ServicesConfig& config) {
  auto dev = DeveloperConfig::Parse(config.developerConfig, config.developerConfigName);
  if (!config.dataDir.empty()) {
    // A failure does not stop startup; the remote config and the notifications log a warning when
    // a later save fails.
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
  }
  auto services = std::make_unique<Services>();
  auto device = MakeDevice(config, dev);
  services->remoteConfig = MakeRemoteConfig(config, dev, *device);
  // Only the pointer moves; the device keeps its address, so the reference held by the online
  // check stays valid.
  services->device = std::move(device);

  // Without video, links are recorded instead of opened and the clipboard stays inside the
  // process.
  if (config.videoAvailable) {
    services->clipboard = std::make_unique<SdlClipboard>();
    services->urlOpener = std::make_unique<SdlUrlOpener>();
  } else {
    services->clipboard = std::make_unique<MemoryClipboard>();
    services->urlOpener = std::make_unique<RecordingUrlOpener>();
  }

  auto crash = std::make_unique<LocalCrashReporter>(InData(config, "crash_report.json"));
  if (dev.crashDependencies) crash->SetDependenciesAvailable(*dev.crashDependencies);
  services->crashReporter = std::move(crash);

  auto review = std::make_unique<LocalStoreReview>();
  if (dev.reviewShows) review->SetShows(*dev.reviewShows);
  services->storeReview = std::move(review);

  auto notifications =
      std::make_unique<RecordingNotifications>(InData(config, "notifications.json"));
  // Sets what the user will answer, not the current permission: it takes effect only after a
  // RequestPermission.
  if (dev.notificationAnswer) notifications->SetPermissionAnswer(*dev.notificationAnswer);
  services->notifications = std::move(notifications);

  auto consent = std::make_unique<LocalConsentService>(InData(config, "consent.json"));
  if (dev.consent) consent->SetConsent(*dev.consent);
  services->consent = std::move(consent);

  services->push = std::make_unique<LocalPushService>();
  services->localization = std::make_unique<JsonLocalizationService>(config.contentDir);
  // Reads the size through services->device, because the local pointer was emptied by the move
  // above.
  services->cursor = std::make_unique<VirtualCursor>(services->device->screenSize());
  services->ads = std::make_unique<LocalAdsService>();
  return services;
}

}  // namespace hr
