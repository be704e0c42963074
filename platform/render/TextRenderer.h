#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Image.h"
#include "platform/base/Math.h"

namespace hr {

class FontCache;
struct LaidOutText;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalOverflow : uint8_t { Wrap, Overflow };
enum class VerticalOverflow : uint8_t { Truncate, Overflow };

struct TextSettings {
  std::string font;          // file path
  std::string fallbackFont;  // file path for characters `font` lacks (CJK); optional
  int fontSize = 14;         // pixels
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow =
      VerticalOverflow::Truncate;  // Truncate drops lines below the box
  float lineSpacing = 1.f;         // multiplies the font's line advance
  bool richText = true;            // <color=#RRGGBB[AA]>...</color>
  bool bestFit = false;  // largest size in minSize..maxSize that fits the box (fontSize ignored)
  int minSize = 10;
  int maxSize = 40;
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowDistance{1, -1};  // pixels, y up: (1, -1) is right and down
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.5f};
  int outlineWidth = 1;  // pixels, 1..8
};

struct TextImage {
  Image image;        // straight alpha, just the ink and its effects; empty when nothing shows.
                      // Draw it 1:1 (SpriteMesh::Quad) at box top-left + offset.
  Vec2 offset;        // image top-left from the box top-left, pixels, y down (may be negative)
  int fontSize = 0;   // the size used, after best fit
  int lineCount = 0;  // lines drawn
};

// Text to pixels with SDL_ttf, for drawing as a textured quad. Fonts are cached per path and size.
// A missing font logs once and draws nothing.
class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Lays the text out inside a box of `box` pixels.
  TextImage Render(std::string_view text, const TextSettings& settings, Vec2 box);
  // Width of the widest line and height of all lines at settings.fontSize, wrapping at maxWidth
  // when it is > 0 and the settings wrap.
  Vec2 PreferredSize(std::string_view text, const TextSettings& settings, float maxWidth = 0);
  // The size best fit picks for this box.
  int BestFitSize(std::string_view text, const TextSettings& settings, Vec2 box);

 private:
  LaidOutText Layout(std::string_view text, const TextSettings& settings, int size, float maxWidth);
  bool Fits(std::string_view text, const TextSettings& settings, int size, Vec2 box);

  std::unique_ptr<FontCache> fonts_;
};

}  // namespace hr
