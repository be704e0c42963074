#include "platform/prefs/Preferences.h"

#include <nlohmann/json.hpp>

namespace hr {

const char* ToString(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

PrefType TypeOf(const PrefValue& value) {
  // PrefValue's alternatives are listed in PrefType's order.
  return static_cast<PrefType>(value.index());
}

nlohmann::json DumpJson(const Preferences& prefs) {
  auto out = nlohmann::json::object();  // nlohmann's object is a std::map, so keys come out sorted
  for (const auto& entry : prefs.Entries()) {
    auto value = std::visit([](const auto& v) { return nlohmann::json(v); }, entry.value);
    out[entry.key] = {{"type", ToString(entry.type)}, {"value", std::move(value)}};
  }
  return out;
}

}  // namespace hr
