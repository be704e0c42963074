#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace hr {

// Characters with one colour each, tags removed.
struct StyledText {
  std::u32string chars;
  std::vector<Color32> colors;
};

// `<color=#RRGGBB>` / `<color=#RRGGBBAA>` ... `</color>` spans, nestable. A tag without its partner
// or with a bad value stays in the text as written. Span alpha is multiplied by the base alpha.
class RichText {
 public:
  static StyledText Parse(std::string_view utf8, Color32 base, bool rich);
};

}  // namespace hr
