#pragma once
#include <string>
#include <string_view>

namespace hr {

// Push notifications, started once with the application id the service knows the game by.
class PushService {
 public:
  virtual ~PushService() = default;
  virtual void Start(std::string_view appId) = 0;
  virtual bool started() const = 0;
  virtual std::string appId() const = 0;
};

}  // namespace hr
