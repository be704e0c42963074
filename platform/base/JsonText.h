#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hr {

// nlohmann's writer, comparisons and copies recurse once per level, so outside JSON deeper than
// this is refused before anything is built from it.
inline constexpr int kMaxJsonDepth = 128;

// Outside JSON text to a value, never throwing: nullopt when the text is malformed or nested
// deeper than kMaxJsonDepth, and `error` (when given) then holds the reason.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr);

// The nesting depth of a value, counted without recursion (a scalar is 0, [] is 1).
int JsonDepth(const nlohmann::json& value);

// A value as text; invalid UTF-8 is replaced. A value nested deeper than kMaxJsonDepth (only code
// can build one) is logged and written as null rather than overflowing the stack.
std::string JsonText(const nlohmann::json& value, int indent = -1);

}  // namespace hr
