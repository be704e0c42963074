#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/TextRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextEnumNames.h"

namespace hr {

class TextRenderer;

// Text in a rect. The picture is rendered at the pixel size it is shown at and kept until the
// text, size, colour, box or effects change; group alpha and colour fades only retint it.
class Text : public Graphic {
 public:
  std::string text;
  FontRef font;  // empty: the system font for defaultLanguage
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  float lineSpacing = 1.f;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;

  // Picks the system font of texts without a font of their own.
  static inline std::string defaultLanguage = "en";

  void Fields(FieldVisitor& f) override;
  void setText(std::string_view value) { text = value; }

  // Unwrapped width and wrapped (at the rect's width) height at fontSize, in local units.
  float preferredWidth();
  float preferredHeight();
  Vec2 preferredSize() override { return {preferredWidth(), preferredHeight()}; }
  // The size best fit would choose for the rect now (fontSize when best fit is off).
  int BestFitFontSize();
  // Pictures rendered so far (a redraw of unchanged text renders none).
  int renderCount() const { return renderCount_; }

  void Draw(UiDrawContext& ctx) override;

  // Shared by every Text: font cache and rasteriser.
  static TextRenderer& SharedRenderer();

 protected:
  bool drawsOwnEffects() const override { return true; }

 private:
  struct Cached;
  Cached& cache();
  // The settings for drawing at this many pixels per local unit; valid until the next call.
  const TextSettings& Settings(float pixelScale);
  void FillSettings(float pixelScale, TextSettings& out);
  const std::string& FontPath();
  std::shared_ptr<Cached> cache_;  // shared_ptr keeps the header free of the cache's layout
  int renderCount_ = 0;
  bool resolved_ = false;
  std::string fontKey_, languageKey_;  // what the resolved paths were found for
  std::string fontPath_, fallbackPath_;
};

}  // namespace hr
