/*
 * Turns attributes, names and floats into strings for the rule records; each function returns its
 * own copy.
 */
#include "scripting/ScriptText.h"

#include <charconv>

#include <pugixml.hpp>

namespace hr {

std::optional<std::string> ScriptText::Text(const pugi::xml_attribute& attribute) {
  // An attribute that is present but empty gives an empty string, not nullopt.
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::string ScriptText::Lower(std::string_view text) {
  std::string out(text);
  // ASCII only: every name in the vocabularies is ASCII, and other bytes must stay unmatched.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string ScriptText::Number(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string ScriptText::Without(std::string_view text, std::string_view part) {
  std::string out(text);
  // An empty part is found at every position and erasing it changes nothing, so the loop below
  // would never end.
  if (part.empty()) return out;
  for (auto at = out.find(part); at != std::string::npos; at = out.find(part, at))
    out.erase(at, part.size());
  return out;
}

}  // namespace hr
