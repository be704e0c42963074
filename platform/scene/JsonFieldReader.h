#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"

namespace hr {

// Reads fields of a JSON object into members; reports unknown keys and bad values.
class JsonFieldReader : public FieldVisitor {
 public:
  JsonFieldReader(const nlohmann::json& obj, FieldContext& ctx) : obj_(obj), ctx_(ctx) {}
  void ReportUnknown();

 protected:
  void Field(std::string_view name,
             const std::function<void(const nlohmann::json&, FieldContext&)>& read,
             const std::function<void(nlohmann::json&)>& write) override;

 private:
  const nlohmann::json& obj_;
  FieldContext& ctx_;
  std::vector<std::string> seen_;
};

}  // namespace hr
