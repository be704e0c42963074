/*
 * Matches a JSON object's keys with the fields a visitor asks for, one Field call per member.
 * ReportUnknown must run after those calls, since it compares against the names they recorded.
 */
#include "platform/scene/JsonFieldReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hr {

void JsonFieldReader::Field(std::string_view name,
                            const std::function<void(const nlohmann::json&, FieldContext&)>& read,
                            const std::function<void(nlohmann::json&)>&) {
  seen_.emplace_back(name);
  auto it = obj_.find(name);
  // A missing key is no error; the member keeps its value.
  if (it == obj_.end()) return;
  std::string base = ctx_.fieldPath;
  ctx_.fieldPath = base.empty() ? std::string(name) : base + "." + std::string(name);
  read(*it, ctx_);
  ctx_.fieldPath = base;
}

void JsonFieldReader::ReportUnknown() {
  for (auto& [key, value] : obj_.items()) {
    // These two keys are accepted in nested records too.
    if (key == "type" || key == "enabled") continue;
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
    std::string base = ctx_.fieldPath;
    ctx_.fieldPath = base.empty() ? key : base + "." + key;
    ctx_.Error("no such field");
    ctx_.fieldPath = base;
  }
}

}  // namespace hr
