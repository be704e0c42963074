#pragma once
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/RichText.h"

typedef struct _TTF_Font TTF_Font;

namespace hr {

// One piece of a line in one font and colour, x from the line's left, y from the line's top.
struct TextRun {
  std::string utf8;
  Color32 color;
  TTF_Font* font = nullptr;
  int x = 0, y = 0, width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
  float top = 0;  // from the top of the text
};

struct LaidOutText {
  std::vector<TextLine> lines;
  int width = 0;     // widest line
  float height = 0;  // top of the first line to the bottom of the last
  int fontHeight = 0;
  bool brokeWord = false;  // a word wider than the limit had to be cut
};

// Line breaking: at spaces, around CJK characters, at '\n'; a word wider than the limit is cut
// where it must. Spaces at a wrapped line's ends take no room. Characters the main font lacks
// come from the fallback font when that has them.
class TextLayout {
 public:
  struct Fonts {
    TTF_Font* primary = nullptr;
    TTF_Font* fallback = nullptr;
  };
  // maxWidth <= 0: lines end only at '\n'.
  static LaidOutText Build(const StyledText& text, Fonts fonts, float maxWidth, float lineSpacing);
};

}  // namespace hr
