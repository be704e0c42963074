#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/JsonText.h"

namespace hr {

// Records carried as {"Items":[...]}, each record's fields by name (the record type gives
// to_json/from_json).
class JsonHelper {
 public:
  // Nothing when the text is no JSON object with an "Items" array.
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json) {
    auto doc = ParseJson(json);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto items = doc->find("Items");
    if (items == doc->end() || !items->is_array()) return std::nullopt;
    std::vector<T> records;
    records.reserve(items->size());
    for (const auto& item : *items) records.push_back(item.template get<T>());
    return records;
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& array) {
    return ToJson(array, false);
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
    nlohmann::json doc = {{"Items", array}};
    return JsonText(doc, prettyPrint ? 4 : -1);
  }
};

}  // namespace hr
