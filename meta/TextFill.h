#pragma once
#include <string>
#include <string_view>

namespace hr {

// Every `what` in `text` replaced by `with`; a replacement is never searched again.
inline std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace hr
