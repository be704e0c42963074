/*
 * Turns marked-up text into characters with one colour each. Parse decodes the UTF-8, MatchedTags
 * finds the tags that have a partner, and a second pass skips those while a colour stack follows
 * the nesting. Tag positions count decoded characters, not bytes.
 */
#include "platform/render/RichText.h"

#include <optional>

#include "platform/render/Utf8.h"

namespace hr {
namespace {

struct Tag {
  size_t begin = 0, end = 0;  // [begin, end) in chars
  bool open = false;
  Color32 color;
  bool matched = false;
};

char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Ignores ASCII case in the text only, so `word` must be given in lower case.
bool StartsWith(const std::u32string& s, size_t at, std::string_view word) {
  if (at + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(s[at + i]) != char32_t(word[i])) return false;
  return true;
}

int Hex(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  return -1;
}

std::optional<Color32> ParseHex(const std::u32string& s, size_t begin, size_t end) {
  size_t n = end - begin;
  // The length test comes first, so s[begin] is read only when there is a value. #FF8000 has
  // length 7 and gives three pairs, 255, 128, 0, with alpha left at 255.
  if ((n != 7 && n != 9) || s[begin] != '#') return std::nullopt;
  uint8_t ch[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < (n - 1) / 2; ++k) {
    int hi = Hex(s[begin + 1 + 2 * k]), lo = Hex(s[begin + 2 + 2 * k]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[k] = uint8_t(hi * 16 + lo);
  }
  return Color32{ch[0], ch[1], ch[2], ch[3]};
}

std::optional<Tag> TagAt(const std::u32string& s, size_t at) {
  if (StartsWith(s, at, "</color>")) return Tag{at, at + 8, false};
  if (!StartsWith(s, at, "<color=")) return std::nullopt;
  size_t value = at + 7;
  size_t close = s.find(U'>', value);
  if (close == std::u32string::npos) return std::nullopt;
  auto color = ParseHex(s, value, close);
  if (!color) return std::nullopt;
  return Tag{at, close + 1, true, *color};
}

std::vector<Tag> MatchedTags(const std::u32string& s) {
  std::vector<Tag> tags;
  // Indices into `tags` of openings still waiting; indices stay valid when the vector grows. A
  // closing tag pairs with the nearest one.
  std::vector<size_t> open;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != U'<') continue;
    auto tag = TagAt(s, i);
    if (!tag) continue;
    if (tag->open) {
      open.push_back(tags.size());
    } else if (!open.empty()) {
      tags[open.back()].matched = true;
      tag->matched = true;
      open.pop_back();
    }
    tags.push_back(*tag);
    // The loop's own increment then lands on the character after the tag.
    i = tag->end - 1;
  }
  // Unmatched tags are dropped from the list, which leaves their characters in the text.
  std::erase_if(tags, [](const Tag& t) { return !t.matched; });
  return tags;
}

}  // namespace

StyledText RichText::Parse(std::string_view utf8, Color32 base, bool rich) {
  StyledText out;
  std::u32string s = Utf8::Decode(utf8);
  if (!rich) {
    out.colors.assign(s.size(), base);
    out.chars = std::move(s);
    return out;
  }
  std::vector<Tag> tags = MatchedTags(s);
  // The base colour stays at the bottom for text outside the spans.
  std::vector<Color32> stack{base};
  size_t next = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Tags are in text order, so one cursor is enough.
    if (next < tags.size() && tags[next].begin == i) {
      const Tag& t = tags[next++];
      if (t.open) {
        Color32 c = t.color;
        // Rounded product with the base alpha, not the enclosing span's: 128 over a base of 128
        // gives 16511 / 255 = 64.
        c.a = uint8_t((unsigned(c.a) * base.a + 127) / 255);
        stack.push_back(c);
      } else if (stack.size() > 1) {
        stack.pop_back();
      }
      i = t.end - 1;
      continue;
    }
    out.chars.push_back(s[i]);
    out.colors.push_back(stack.back());
  }
  return out;
}

}  // namespace hr
