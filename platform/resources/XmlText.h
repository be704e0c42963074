#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace hr {

// Readers walk XML documents recursively, so outside documents deeper than this are refused.
inline constexpr int kMaxXmlDepth = 128;

// Parses outside XML text into `doc`. Returns "" on success, else the reason with its place
// ("line 3, column 7: ..."). A malformed document keeps what parsed before the fault (readers go
// on with it); one nested too deep is left empty. A UTF-8 text with a byte sequence that is no
// character is an error too, though the document holds all of it. No DOCTYPE is ever fetched.
std::string LoadXmlText(pugi::xml_document& doc, std::string_view text,
                        unsigned options = pugi::parse_default);

// Element nesting below the document node, counted without recursion.
int XmlDepth(const pugi::xml_node& root);

// "line L, column C" of a byte offset into the text, both counted from 1.
std::string TextPlace(std::string_view text, size_t offset);

}  // namespace hr
