#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/Fields.h"

namespace hr {

// Writes fields into a JSON object, as a scene file would hold them.
class JsonFieldWriter : public FieldVisitor {
 public:
  nlohmann::json result = nlohmann::json::object();

 protected:
  void Field(std::string_view name,
             const std::function<void(const nlohmann::json&, FieldContext&)>& read,
             const std::function<void(nlohmann::json&)>& write) override;
};

}  // namespace hr
