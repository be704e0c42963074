/*
 * Guards the JSON library's recursive code with depth checks that use no recursion themselves.
 * Incoming text is scanned for bracket depth before it is parsed, and an outgoing value is
 * measured before it is dumped, so both directions share the one limit. Failures come back as
 * nullopt or as the text null, not as exceptions from the parser.
 */
#include "platform/base/JsonText.h"

#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace hr {
namespace {

// Depth of the brackets outside strings. Malformed text is left to the parser to describe.
std::optional<size_t> TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skipping the escaped character keeps \" from ending the string early.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      // A stray closer may take this below zero; the parser rejects such text.
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error) {
  if (auto at = TooDeepAt(text)) {
    if (error)
      *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
               std::to_string(*at);
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

int JsonDepth(const nlohmann::json& value) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    // For [[1]] the outer array gives 1, the inner 2, and the scalar is skipped.
    deepest = std::max(deepest, depth + 1);
    // Past the limit the exact figure does not matter, and a long chain is not walked further.
    if (deepest > kMaxJsonDepth) return deepest;
    for (const auto& child : *v) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

std::string JsonText(const nlohmann::json& value, int indent) {
  if (JsonDepth(value) > kMaxJsonDepth) {
    Log::Error("JSON: a value nested deeper than " + std::to_string(kMaxJsonDepth) +
               " levels was not written");
    return "null";
  }
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hr
