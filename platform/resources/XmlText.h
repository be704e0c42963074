#pragma once
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace hr {

// Readers walk XML documents recursively, so outside documents deeper than this are refused.
inline constexpr int kMaxXmlDepth = 128;

// Parses outside XML text into `doc`. Returns "" on success, else the reason. A malformed document
// keeps what parsed before the fault (readers go on with it); one nested too deep is left empty.
std::string LoadXmlText(pugi::xml_document& doc, std::string_view text);

// Element nesting below the document node, counted without recursion.
int XmlDepth(const pugi::xml_node& root);

}  // namespace hr
