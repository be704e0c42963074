#include "platform/services/RemoteConfigService.h"

namespace hr {

const char* ToString(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::Default: return "Default";
    case ConfigOrigin::Cached: return "Cached";
    case ConfigOrigin::Remote: return "Remote";
  }
  return "?";
}

std::optional<nlohmann::json> RemoteConfigService::GetJson(std::string_view key) const {
  auto text = GetString(key);
  if (!text) return std::nullopt;
  auto value = nlohmann::json::parse(*text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace hr
