#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/AdsService.h"
#include "platform/services/Clipboard.h"
#include "platform/services/ConsentService.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalizationService.h"
#include "platform/services/PushService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/StoreReview.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/VirtualCursor.h"

namespace hr {

// One of each outside service, as the game reaches them through Engine::services. The device is
// declared first so that it outlives the services that ask it about the network.
class Services {
 public:
  std::unique_ptr<DeviceInfo> device;
  std::unique_ptr<Clipboard> clipboard;
  std::unique_ptr<UrlOpener> urlOpener;
  std::unique_ptr<CrashReporter> crashReporter;
  std::unique_ptr<RemoteConfigService> remoteConfig;
  std::unique_ptr<PushService> push;
  std::unique_ptr<StoreReview> storeReview;
  std::unique_ptr<LocalNotifications> notifications;
  std::unique_ptr<LocalizationService> localization;
  std::unique_ptr<VirtualCursor> cursor;
  std::unique_ptr<AdsService> ads;
  std::unique_ptr<ConsentService> consent;

  void Update(float gameTime);  // once per frame, after main-thread work
  void EndFrame();              // once per frame, at its end
};

struct ServicesConfig {
  std::filesystem::path dataDir;     // device id, crash report, remote config cache, notifications;
                                     // empty: memory
  std::filesystem::path contentDir;  // Resources/Localization/<code>.json
  std::string appVersion = "0.1.0";
  std::string packageName;         // the game's own package id, as the device reports it
  std::string remoteConfigSource;  // a path or an http(s) URL; empty: no remote
  bool videoAvailable = false;     // SDL video runs: the real clipboard and browser
  std::string developerConfig;     // JSON text (see DeveloperConfig); empty: none
  std::string developerConfigName = "developer config";  // for log lines
  float displayDpi = 0;  // what the display reports; 0: it does not say
  Vec2 screenSize{};     // the window's pixels; zero: not known yet
};

// The local implementations, set up as the developer config says. No language is active until
// the game picks one.
std::unique_ptr<Services> MakeLocalServices(const ServicesConfig& config);

}  // namespace hr
