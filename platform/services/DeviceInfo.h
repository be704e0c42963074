#pragma once
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/services/SystemLanguage.h"

namespace hr {

enum class Reachability { None, ViaCarrier, ViaLocalArea };

// Facts about the device and the running application. The window feeds focus and screen size.
class DeviceInfo {
 public:
  // The density assumed when the display does not say: a medium-density screen.
  static constexpr float kDefaultDpi = 160;

  virtual ~DeviceInfo() = default;

  virtual std::string platformName() const = 0;
  virtual std::string appVersion() const = 0;
  // The application's own package id, as its store knows it; empty when the platform has none.
  virtual std::string packageName() const = 0;
  // Whether an application with that package id is installed and can be launched.
  virtual bool isAppInstalled(std::string_view packageId) const = 0;
  virtual Language systemLanguage() const = 0;
  virtual int systemMemoryMB() const = 0;
  virtual std::string deviceUniqueId() const = 0;  // stable across runs where storage allows
  virtual Reachability reachability() const = 0;
  virtual bool isDevelopmentBuild() const = 0;
  virtual float dpi() const = 0;
  virtual Vec2 screenSize() const = 0;  // pixels

  virtual bool hasFocus() const = 0;
  virtual void SetFocus(bool focused) = 0;  // raises focusChanged only on a change
  virtual void SetScreenSize(Vec2 pixels) = 0;

  virtual void RequestQuit() = 0;  // the frame loop reads quitRequested and stops
  virtual bool quitRequested() const = 0;

  Event<bool> focusChanged;
};

}  // namespace hr
