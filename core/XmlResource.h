#pragma once
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace hr {

// An XML text resource read into a document. What parsed before an error stays in the document;
// each caller reports the error as its own rules say.
struct XmlResource {
  bool found = false;
  std::string error;  // empty when it parsed
  bool ok() const { return found && error.empty(); }

  static XmlResource Read(std::string_view path, pugi::xml_document& doc);
};

}  // namespace hr
