#pragma once
#include <string>
#include <string_view>

namespace hr {

// Broken sequences decode to U+FFFD, so any byte string is safe to lay out.
class Utf8 {
 public:
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t cp);
  static std::string Encode(std::u32string_view text);
};

}  // namespace hr
