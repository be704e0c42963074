#pragma once
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace hr {

// Small helpers shared by the rule records: attribute presence, case folding, number output and
// the walk over an element's descendants.
class ScriptText {
 public:
  static std::optional<std::string> Text(const pugi::xml_attribute& attribute);
  static std::string Lower(std::string_view text);
  // Absent and zero-length are both empty.
  static bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
  // The shortest text that reads back as the same float ("0.5", "2", "-1").
  static std::string Number(float value);
  static bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
  }
  // The text with every occurrence of `part` taken out.
  static std::string Without(std::string_view text, std::string_view part);

  // Every element of that exact name below root, at any depth, in document order. A loop, not a
  // recursion: a deeply nested file must not exhaust the stack.
  template <class Fn>
  static void ForEachDescendant(const pugi::xml_node& root, const char* name, Fn&& fn) {
    pugi::xml_node n = root.first_child();
    while (n) {
      if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) fn(n);
      if (n.first_child()) {
        n = n.first_child();
        continue;
      }
      while (n && n != root && !n.next_sibling()) n = n.parent();
      if (!n || n == root) break;
      n = n.next_sibling();
    }
  }
};

}  // namespace hr
