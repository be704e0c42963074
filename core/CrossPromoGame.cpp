/*
 * Converts a promoted game's text fields to and from JSON, tolerating incomplete records when
 * reading.
 */
#include "core/CrossPromoGame.h"

#include <nlohmann/json.hpp>

namespace hr {
namespace {

std::string Text(const nlohmann::json& record, const char* field) {
  if (!record.is_object()) return {};
  auto it = record.find(field);
  // The type is checked before the conversion, which would throw on a number: a Version of 3 reads
  // as empty, "3" as itself.
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void to_json(nlohmann::json& j, const CrossPromoGame& g) {
  j = {{"PackageName", g.PackageName},
       {"NameKey", g.NameKey},
       {"StartCrosspromoImage", g.StartCrosspromoImage},
       {"GalleryCrosspromoImage", g.GalleryCrosspromoImage},
       {"GooglePlayLink", g.GooglePlayLink},
       {"IosLink", g.IosLink},
       {"MacosLink", g.MacosLink},
       {"HuaweiLink", g.HuaweiLink},
       {"WinstoreLink", g.WinstoreLink},
       {"XboxLink", g.XboxLink},
       {"Version", g.Version}};
}

void from_json(const nlohmann::json& j, CrossPromoGame& g) {
  // The whole object is replaced, so pictures it already held are dropped. All arguments are
  // strings, so the compiler cannot notice two in the wrong order.
  g = CrossPromoGame(Text(j, "PackageName"), Text(j, "NameKey"), Text(j, "StartCrosspromoImage"),
                     Text(j, "GalleryCrosspromoImage"), Text(j, "GooglePlayLink"),
                     Text(j, "IosLink"), Text(j, "MacosLink"), Text(j, "HuaweiLink"),
                     Text(j, "WinstoreLink"), Text(j, "XboxLink"), Text(j, "Version"));
}

}  // namespace hr
