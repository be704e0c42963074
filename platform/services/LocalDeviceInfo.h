#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/DeviceInfo.h"

namespace hr {

// The device this desktop build runs on. Reachability and the build flag are not measured: tests
// and the developer config set them; the dpi is the display's answer unless the config overrides it.
class LocalDeviceInfo : public DeviceInfo {
 public:
  // The device id lives in `dataDir`/device_id; an empty or unwritable folder keeps it in memory
  // for this run only. The language is read from the environment once, here.
  LocalDeviceInfo(std::string appVersion, const std::filesystem::path& dataDir);

  std::string platformName() const override { return "Linux"; }
  std::string appVersion() const override { return appVersion_; }
  std::string packageName() const override { return packageName_; }
  bool isAppInstalled(std::string_view packageId) const override;
  Language systemLanguage() const override { return language_; }
  int systemMemoryMB() const override;
  std::string deviceUniqueId() const override { return deviceId_; }
  Reachability reachability() const override { return reachability_; }
  bool isDevelopmentBuild() const override { return developmentBuild_; }
  float dpi() const override { return dpi_; }
  Vec2 screenSize() const override { return screenSize_; }

  bool hasFocus() const override { return focused_; }
  void SetFocus(bool focused) override;
  void SetScreenSize(Vec2 pixels) override { screenSize_ = pixels; }

  void RequestQuit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }

  void SetReachability(Reachability r) { reachability_ = r; }
  void SetDevelopmentBuild(bool dev) { developmentBuild_ = dev; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  void SetPackageName(std::string name) { packageName_ = std::move(name); }
  void SetLanguage(Language language) { language_ = std::move(language); }
  // This desktop has no store apps: the developer config and tests say which are installed.
  void SetInstalledApps(std::vector<std::string> ids) { installedApps_ = std::move(ids); }

 private:
  std::string appVersion_;
  std::string packageName_;
  std::vector<std::string> installedApps_;
  Language language_;
  std::string deviceId_;
  Reachability reachability_ = Reachability::ViaLocalArea;
  bool developmentBuild_ = false;
  float dpi_ = kDefaultDpi;
  Vec2 screenSize_{1280, 720};
  bool focused_ = true;
  bool quitRequested_ = false;
};

}  // namespace hr
