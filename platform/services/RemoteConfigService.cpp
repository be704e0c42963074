/*
 * Gives config origins their log names and builds GetJson on the virtual GetString, so an
 * implementation only has to supply a value's text.
 */
#include "platform/services/RemoteConfigService.h"

#include "platform/base/JsonText.h"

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
  return ParseJson(*text);
}

}  // namespace hr
