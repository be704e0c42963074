#include "platform/resources/XmlText.h"

#include <algorithm>

namespace hr {

int XmlDepth(const pugi::xml_node& root) {
  int deepest = 0;
  int depth = 0;
  pugi::xml_node n = root.first_child();
  if (!n) return 0;
  depth = 1;
  // Walks the tree through its own links: down, across, then back up.
  while (n && n != root) {
    deepest = std::max(deepest, depth);
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n && n != root) n = n.next_sibling();
  }
  return deepest;
}

std::string LoadXmlText(pugi::xml_document& doc, std::string_view text) {
  auto result = doc.load_buffer(text.data(), text.size());
  if (XmlDepth(doc) > kMaxXmlDepth) {
    doc.reset();
    return "nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
  }
  return result ? std::string() : std::string(result.description());
}

}  // namespace hr
