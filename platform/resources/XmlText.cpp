/*
 * Parses XML text with pugixml and turns whatever is wrong with it into a message with a line and
 * column. LoadXmlText checks nesting first, then the parse result, then the UTF-8 encoding, and
 * reports the first failure. The tree itself gives the depth, but the place of a depth error comes
 * from a second scan of the raw text.
 */
#include "platform/resources/XmlText.h"

#include <algorithm>
#include <optional>

namespace hr {
namespace {

// The offset of the first byte that starts no well-formed UTF-8 character.
std::optional<size_t> BadUtf8At(std::string_view text) {
  // Read as unsigned, since bytes from 0x80 up would be negative where char is signed and fail the
  // range tests.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned c = s[i];
    size_t length = 0;
    unsigned min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, min = 0x10000;
    } else {
      // Continuation bytes cannot lead a character, C0 and C1 could only begin overlong forms, and
      // F5 upward lies past the last character.
      return i;
    }
    // A character cut off by the end of the text is reported at its lead byte, and the loop below
    // never reads past the end.
    if (i + length > n) return i;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4. E2 82 AC
    // starts as 2, becomes 0x82, then 0x20AC.
    unsigned code = c & (0xFFu >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return i;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last character.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return i;
    i += length;
  }
  return std::nullopt;
}

// Where the first element past the depth limit opens, by a scan of the tags that steps over
// quoted values, comments and sections.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i)) {
    auto skipTo = [&](std::string_view end) {
      // An unterminated construct moves i to the end of the text, which ends the outer loop.
      auto at = text.find(end, i);
      i = at == std::string_view::npos ? text.size() : at + end.size();
    };
    if (text.substr(i, 4) == "<!--") {
      skipTo("-->");
    } else if (text.substr(i, 9) == "<![CDATA[") {
      skipTo("]]>");
    } else if (text.substr(i, 2) == "<?" || text.substr(i, 2) == "<!") {
      skipTo(">");
    } else if (text.substr(i, 2) == "</") {
      --depth;
      skipTo(">");
    } else {
      const size_t open = i;
      char quote = 0;
      // A '>' inside quotes does not close the tag, as in <a b="x>y">; only the same kind of quote
      // ends the value.
      for (++i; i < text.size() && (quote || text[i] != '>'); ++i) {
        if (!quote && (text[i] == '"' || text[i] == '\''))
          quote = text[i];
        else if (text[i] == quote)
          quote = 0;
      }
      // Tested before the self-closing check because <a/> occupies a level too, though it leaves
      // nothing open for what follows.
      if (depth + 1 > kMaxXmlDepth) return open;
      const bool empty = i < text.size() && text[i - 1] == '/';
      if (!empty) ++depth;
    }
  }
  return 0;
}

}  // namespace

// Uses parent and sibling links instead of a call stack, so a hugely nested document cannot
// overflow it while being measured. For <a><b/></a> the answer is 2; a null or childless root
// gives 0.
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
    // Climbs until some ancestor has a next sibling, taking one off depth per step; arriving back
    // at root ends the walk.
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n && n != root) n = n.next_sibling();
  }
  return deepest;
}

std::string TextPlace(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const auto before = text.substr(0, offset);
  const size_t line = size_t(std::count(before.begin(), before.end(), '\n')) + 1;
  const size_t lineStart = before.rfind('\n');
  const size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string LoadXmlText(pugi::xml_document& doc, std::string_view text, unsigned options) {
  auto result = doc.load_buffer(text.data(), text.size(), options);
  // Comes before the parse result so that a text both malformed and too deep is emptied rather
  // than left partly loaded.
  if (XmlDepth(doc) > kMaxXmlDepth) {
    doc.reset();
    return TextPlace(text, TooDeepAt(text)) + ": nested deeper than " +
           std::to_string(kMaxXmlDepth) + " levels";
  }
  // pugixml reports offsets into the text as given, before any conversion.
  if (!result)
    return TextPlace(text, size_t(std::max<ptrdiff_t>(0, result.offset))) + ": " +
           result.description();
  // Only for text pugixml read as UTF-8; bytes in another encoding would fail this test without
  // being wrong.
  if (result.encoding == pugi::encoding_utf8)
    if (auto at = BadUtf8At(text)) return TextPlace(text, *at) + ": not valid UTF-8";
  return {};
}

}  // namespace hr
