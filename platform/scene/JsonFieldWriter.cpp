/*
 * Turns an object's fields into one JSON object through the write callbacks alone; a repeated name
 * replaces the earlier value.
 */
#include "platform/scene/JsonFieldWriter.h"

namespace hr {

void JsonFieldWriter::Field(std::string_view name,
                            const std::function<void(const nlohmann::json&, FieldContext&)>&,
                            const std::function<void(nlohmann::json&)>& write) {
  nlohmann::json value;
  write(value);
  result[std::string(name)] = std::move(value);
}

}  // namespace hr
