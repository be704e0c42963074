#pragma once
#include <memory>
#include <utility>

#include <pugixml.hpp>

namespace hr {

// An element of a parsed document, holding the document so that the element stays valid for as
// long as anyone keeps it.
struct XmlElement {
  XmlElement() = default;
  XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node)
      : document(std::move(document)), node(node) {}

  std::shared_ptr<const pugi::xml_document> document;
  pugi::xml_node node;

  explicit operator bool() const { return static_cast<bool>(node); }
};

}  // namespace hr
