/*
 * Rasterises a string through one shared renderer and draws the result as a textured quad. Draw
 * builds pixel-sized settings from the fields and the Shadow and Outline components beside it,
 * compares them with those the kept picture was made from, and renders again when they differ. The
 * size queries build their settings the same way at scale 1 but keep their own results, so
 * measuring does not discard the picture. All of them fill one scratch object, so settings
 * obtained for one scale are overwritten by the next request.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/SpriteMesh.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SystemFonts.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {

REGISTER_COMPONENT(Text);

namespace {

// Decides whether a kept picture or size may be reused. A setting that affects the output must be
// compared here, or changing it would leave the old result on show.
bool Same(const TextSettings& a, const TextSettings& b) {
  return a.font == b.font && a.fallbackFont == b.fallbackFont && a.fontSize == b.fontSize &&
         a.color == b.color && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.bestFit == b.bestFit &&
         a.minSize == b.minSize && a.maxSize == b.maxSize && a.shadow == b.shadow &&
         a.shadowColor == b.shadowColor && a.shadowDistance == b.shadowDistance &&
         a.outline == b.outline && a.outlineColor == b.outlineColor &&
         a.outlineWidth == b.outlineWidth;
}

// One measured size with the inputs it was measured for; a wrap of 0 means unwrapped.
struct SizeCache {
  bool valid = false;
  std::string text;
  TextSettings settings;
  float wrap = 0;
  Vec2 size;
};

}  // namespace

// The settings member is a snapshot of what the picture was rendered with, while scratch holds the
// current request; they are separate so that the two can be compared.
struct Text::Cached {
  bool valid = false;
  std::string text;
  TextSettings settings;
  TextSettings scratch;
  Vec2 box;
  TextImage picture;
  SizeCache width, height;
};

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", text);
  f("font", font);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("supportRichText", supportRichText);
  f("resizeTextForBestFit", resizeTextForBestFit);
  f("resizeTextMinSize", resizeTextMinSize);
  f("resizeTextMaxSize", resizeTextMaxSize);
  f("lineSpacing", lineSpacing);
  f("horizontalOverflow", horizontalOverflow);
  f("verticalOverflow", verticalOverflow);
}

TextRenderer& Text::SharedRenderer() {
  static TextRenderer renderer;
  return renderer;
}

const std::string& Text::FontPath() {
  // The paths are looked up again when the font or the default language changes. A failed lookup
  // is kept too, so the warning below appears once per change and not on each draw.
  if (resolved_ && font.path == fontKey_ && defaultLanguage == languageKey_) return fontPath_;
  resolved_ = true;
  fontKey_ = font.path;
  languageKey_ = defaultLanguage;
  fontPath_.clear();
  fallbackPath_.clear();
  if (!font.path.empty()) {
    Resources* res = Resources::Current();
    if (auto found = res ? res->FindFont(font.path) : std::nullopt)
      fontPath_ = found->string();
    else
      Log::Warning("Text '" + gameObject().path() + "': font '" + font.path +
                   "' not found, using the system font");
  }
  if (fontPath_.empty()) {
    if (auto sys = SystemFonts::ForLanguage(defaultLanguage)) fontPath_ = sys->string();
  }
  // Each face covers what the other lacks: the CJK face has no Latin digits of its own.
  auto fallback = SystemFonts::IsCjk(defaultLanguage) ? SystemFonts::Default() : SystemFonts::Cjk();
  // A fallback equal to the main font would add no glyphs, so it is left empty.
  if (fallback && fallback->string() != fontPath_) fallbackPath_ = fallback->string();
  return fontPath_;
}

void Text::FillSettings(float scale, TextSettings& s) {
  // Rounds to whole pixels but stays at 1 or more: size 14 at scale 1.5 becomes 21, and size 10 at
  // scale 0.04 becomes 1 instead of 0.
  auto px = [scale](int v) { return std::max(1, int(std::lround(float(v) * scale))); };
  static const TextSettings kDefaults;
  s.font = FontPath();  // string fields are assigned, not replaced, so they keep their buffers
  s.fallbackFont = fallbackPath_;
  s.fontSize = px(fontSize);
  s.color = color;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.bestFit = resizeTextForBestFit;
  s.minSize = px(resizeTextMinSize);
  s.maxSize = px(resizeTextMaxSize);
  // The target still holds the previous call's values, so effects are reset first; otherwise a
  // removed shadow would stay. Resetting the colours and distances as well keeps settings without
  // effects equal to each other.
  s.shadow = s.outline = false;
  s.shadowColor = kDefaults.shadowColor;
  s.shadowDistance = kDefaults.shadowDistance;
  s.outlineColor = kDefaults.outlineColor;
  s.outlineWidth = kDefaults.outlineWidth;
  for (auto& c : gameObject().components()) {
    auto* e = dynamic_cast<Shadow*>(c.get());
    if (!e || !e->enabled()) continue;
    // The cast to Shadow also admits outlines, so the narrower type is tested first. If several
    // enabled effects of one kind exist, the last one wins.
    if (dynamic_cast<Outline*>(e)) {
      s.outline = true;
      s.outlineColor = e->effectColor;
      // The width is a whole number of pixels from 1 to 8: a distance of 1.5 at scale 2 gives 3,
      // and a distance of 0 still gives 1.
      s.outlineWidth = std::clamp(int(std::lround(std::fabs(e->effectDistance.x) * scale)), 1, 8);
    } else {
      s.shadow = true;
      s.shadowColor = e->effectColor;
      s.shadowDistance = e->effectDistance * scale;
    }
  }
}

Text::Cached& Text::cache() {
  if (!cache_) cache_ = std::make_shared<Cached>();
  return *cache_;
}

const TextSettings& Text::Settings(float scale) {
  TextSettings& s = cache().scratch;  // refilled in place, so an unchanged text allocates nothing
  FillSettings(scale, s);
  return s;
}

float Text::preferredWidth() {
  const TextSettings& s = Settings(1.f);
  SizeCache& c = cache().width;
  if (!c.valid || c.text != text || !Same(c.settings, s)) {
    c = {true, text, s, 0, SharedRenderer().PreferredSize(text, s, 0)};
  }
  return c.size.x;
}

float Text::preferredHeight() {
  const TextSettings& s = Settings(1.f);
  const RectTransform* rt = gameObject().rect();
  // The height depends on the rect's width only when wrapping, so with overflow a resized rect
  // does not force a new measurement.
  float wrap = rt && horizontalOverflow == HorizontalOverflow::Wrap ? rt->rect().width : 0.f;
  SizeCache& c = cache().height;
  if (!c.valid || c.text != text || c.wrap != wrap || !Same(c.settings, s)) {
    c = {true, text, s, wrap, SharedRenderer().PreferredSize(text, s, wrap)};
  }
  return c.size.y;
}

int Text::BestFitFontSize() {
  const RectTransform* rt = gameObject().rect();
  if (!resizeTextForBestFit || !rt) return fontSize;
  // Scale 1 keeps the answer in the same units as fontSize, whatever size the text is shown at.
  return SharedRenderer().BestFitSize(text, Settings(1.f), rt->rect().size());
}

void Text::Draw(UiDrawContext& ctx) {
  Color tintColor = tint();
  tintColor.a *= ctx.alpha;
  const RectTransform* rt = gameObject().rect();
  // The text's own colour is rendered into the picture and the tint is applied to the quad, so
  // either alpha being zero makes the text invisible.
  if (!rt || text.empty() || tintColor.a * color.a <= 0) return;
  Affine toPixels = ctx.worldToPixel * transform().localToWorld();
  // Pixels per local unit, as the square root of the area scale: axes scaled by 2 and -2 give 2,
  // and by 1 and 4 also give 2.
  float scale = std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
  // Written as a negation so that NaN is rejected too; the divisions by scale below rely on it.
  if (!(scale > 1e-4f)) return;
  Rect r = rt->rect();
  Vec2 box = r.size() * scale;
  const TextSettings& s = Settings(scale);
  Cached& c = cache();
  if (!c.valid || c.box != box || c.text != text || !Same(c.settings, s)) {
    c.valid = true;
    c.text = text;
    c.settings = s;
    c.box = box;
    c.picture = SharedRenderer().Render(text, s, box);
    ++renderCount_;
  }
  const Image& img = c.picture.image;
  if (img.empty()) return;
  Color32 vc = Color32::From(tintColor);
  MeshBuffer& out = ctx.Batch(&img, drawState());
  // The picture's offset is in pixels, down from the box's top left, while local y runs up. At
  // scale 2, an offset of (4, 6) from a corner at (0, 100) gives (2, 97).
  Vec2 topLeft{r.xMin() + c.picture.offset.x / scale, r.yMax() - c.picture.offset.y / scale};
  // No rotation or mirroring: d is negative here because local y runs up and pixel y runs down.
  if (toPixels.b == 0 && toPixels.c == 0 && toPixels.a > 0 && toPixels.d < 0) {
    // Upright: place the picture on whole pixels so it stays 1:1 and sharp.
    Vec2 p = toPixels.Apply(topLeft);
    SpriteMesh::Quad({std::round(p.x), std::round(p.y), float(img.width), float(img.height)}, vc,
                     out);
    return;
  }
  // Otherwise the picture is measured back into local units, 40 pixels at scale 2 being 20, and
  // the full transform turns it.
  Vec2 size{img.width / scale, img.height / scale};
  Rect local{topLeft.x, topLeft.y - size.y, size.x, size.y};
  SpriteMesh::Simple(nullptr, local, toPixels, vc, out);
}

}  // namespace hr
