/*
 * Renders short strings and judges the result by size, offset, line count and pixel colour, so no
 * stored picture is needed. The fixture supplies one renderer and base settings; a test changes
 * those or a copy, then calls PreferredSize, BestFitSize or Render. Sizes measured in the same
 * font often serve as the yardstick, such as a line height or a sum of widths, which keeps
 * font-specific numbers out of many checks. Both fonts must be on the machine, or the tests are
 * skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Log.h"
#include "platform/render/TextRenderer.h"

namespace hr {
namespace {

constexpr const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running. Both fonts are required even for a
    // test that uses one.
    if (!std::filesystem::exists(kLatin) || !std::filesystem::exists(kCjk))
      GTEST_SKIP() << "test fonts missing";
    settings.font = kLatin;
    settings.fontSize = 16;
  }
  // Takes a plain function pointer, so a lambda passed here must capture nothing.
  static int Count(const Image& img, bool (*pred)(Color32)) {
    int n = 0;
    for (Color32 c : img.pixels) n += pred(c);
    return n;
  }
  TextRenderer text;
  TextSettings settings;
};

// The limits leave out the faint pixels at glyph edges, so the counts are of solid strokes and
// stay below the full inked area.
bool Red(Color32 c) { return c.a > 200 && c.r > 200 && c.g < 60 && c.b < 60; }
bool White(Color32 c) { return c.a > 200 && c.r > 200 && c.g > 200 && c.b > 200; }
bool Ink(Color32 c) { return c.a > 100; }

TEST_F(TextRendererTest, ColourSpansColourOnlyTheirText) {
  TextImage img = text.Render("ab <color=#FF0000>RED</color> cd", settings, {300, 40});
  ASSERT_FALSE(img.image.empty());
  EXPECT_GT(Count(img.image, Red), 20);
  EXPECT_GT(Count(img.image, White), 20);
  // These start values would satisfy both checks below if no pixel were red; the count of red
  // pixels above is what catches that.
  int redMin = img.image.width, redMax = 0;
  for (int y = 0; y < img.image.height; ++y)
    for (int x = 0; x < img.image.width; ++x)
      if (Red(img.image.at(x, y))) redMin = std::min(redMin, x), redMax = std::max(redMax, x);
  EXPECT_GT(redMin, img.image.width / 5) << "the span starts after 'ab '";
  EXPECT_LT(redMax, img.image.width * 4 / 5) << "and ends before ' cd'";

  TextImage translucent = text.Render("<color=#00FF0040>faint</color>", settings, {300, 40});
  int maxAlpha = 0;
  // Glyph edges are fainter than the span's own alpha, so the maximum is what shows it: 0x40 is
  // 64, and 62 to 66 pass.
  for (Color32 c : translucent.image.pixels) maxAlpha = std::max<int>(maxAlpha, c.a);
  EXPECT_NEAR(maxAlpha, 0x40, 2);
}

TEST_F(TextRendererTest, MalformedTagsShowAsWritten) {
  const char* cases[] = {
      "<color=#ff0000>never closed", "closed twice</color>",      "<color=#zzzzzz>bad</color>",
      "<color=#ff00>short</color>",  "<color=#ff0000 no end",     "<color=>empty</color>",
      "<colour=#ff0000>x</colour>",  "< color=#ff0000>x</color>",
  };
  // With richText off the tag's characters are measured as text. An equal size with it on means
  // the malformed tag was kept as text too.
  TextSettings plain = settings;
  plain.richText = false;
  for (const char* c : cases) {
    EXPECT_EQ(text.PreferredSize(c, settings), text.PreferredSize(c, plain)) << c;
    EXPECT_FALSE(text.Render(c, settings, {400, 40}).image.empty()) << c;
  }
  // Each closing tag must pair with its own opening tag: one left over would show as text and make
  // the line far wider than "abc".
  Vec2 nested = text.PreferredSize("<color=#ff0000>a<color=#00ff00>b</color>c</color>", settings);
  EXPECT_NEAR(nested.x, text.PreferredSize("abc", settings).x, 1.0f);
  // FF and FE never occur in UTF-8, and C3 begins a two-byte character that the string does not
  // finish.
  EXPECT_NO_FATAL_FAILURE(text.Render("bytes \xff\xfe broken \xc3", settings, {200, 40}));
}

TEST_F(TextRendererTest, WrapsAtSpacesAroundCjkAndCutsLongWords) {
  const float lineHeight = text.PreferredSize("A", settings).y;
  Vec2 one = text.PreferredSize("one two three four five six", settings);
  Vec2 wrapped = text.PreferredSize("one two three four five six", settings, 70);
  EXPECT_NEAR(one.y, lineHeight, 0.5f);
  EXPECT_GE(wrapped.y, 3 * lineHeight);
  EXPECT_LE(wrapped.x, 70);
  EXPECT_GT(text.PreferredSize("one\ntwo", settings).y, lineHeight * 1.9f);

  // There is no space to break at, so keeping the word whole would exceed 60 pixels and give a
  // single line.
  Vec2 cut = text.PreferredSize("Supercalifragilisticexpialidocious", settings, 60);
  EXPECT_LE(cut.x, 60);
  EXPECT_GE(cut.y, 3 * lineHeight);

  TextSettings cjk = settings;
  cjk.font = kCjk;
  // Eighteen characters without a space: at about 16 pixels each, five fit in 80, which makes four
  // lines; the check asks for at least three.
  Vec2 han = text.PreferredSize("隐藏的物品就在这个房间里面请仔细寻找", cjk, 80);
  EXPECT_LE(han.x, 80);
  EXPECT_GE(han.y, 3 * text.PreferredSize("隐", cjk).y);

  TextSettings spaced = settings;
  spaced.lineSpacing = 2;
  EXPECT_GT(text.PreferredSize("a\nb", spaced).y,
            text.PreferredSize("a\nb", settings).y + lineHeight * 0.8f);
}

TEST_F(TextRendererTest, OtherScriptsRenderAndMissingGlyphsComeFromTheFallback) {
  for (const char* s : {"Привет, мир", "Γειά σου κόσμε", "Grüße, ça va?"}) {
    TextImage img = text.Render(s, settings, {300, 40});
    EXPECT_GT(Count(img.image, Ink), 30) << s;
    EXPECT_EQ(img.lineCount, 1) << s;
  }
  TextSettings mixed = settings;
  mixed.fallbackFont = kCjk;
  Vec2 withFallback = text.PreferredSize("钥匙Key", mixed);
  TextSettings cjkOnly = settings;
  cjkOnly.font = kCjk;
  Vec2 latinPart = text.PreferredSize("Key", settings);
  Vec2 hanPart = text.PreferredSize("钥匙", cjkOnly);
  EXPECT_NEAR(withFallback.x, latinPart.x + hanPart.x, 2.f)
      << "each part measured in the font that has it";
  EXPECT_GT(Count(text.Render("钥匙", mixed, {100, 40}).image, Ink), 30);
}

TEST_F(TextRendererTest, BestFitPicksTheLargestSizeThatFits) {
  settings.bestFit = true;
  settings.minSize = 8;
  settings.maxSize = 48;
  struct Case {
    const char* text;
    Vec2 box;
  } cases[] = {
      {"Open the chest", {200, 60}},
      {"A much longer sentence that has to wrap over several lines to fit", {150, 80}},
      {"Hi", {400, 200}},
      // Boxes that the largest size overflows a little and a lot.
      {"Your privacy", {215, 40}},
      {"We and our partners would like to use cookies for ads", {640, 60}},
      {"We and our partners would like to use cookies for ads", {300, 30}},
  };
  for (const Case& c : cases) {
    int size = text.BestFitSize(c.text, settings, c.box);
    ASSERT_GE(size, settings.minSize);
    ASSERT_LE(size, settings.maxSize);
    TextSettings at = settings;
    at.fontSize = size;
    Vec2 fits = text.PreferredSize(c.text, at, c.box.x);
    EXPECT_LE(fits.y, c.box.y + 0.5f) << c.text;
    // The next size up must overflow in height, past the same half pixel allowed above, or in
    // width; otherwise the answer was not the largest. At maxSize there is nothing larger to try.
    if (size < settings.maxSize) {
      at.fontSize = size + 1;
      Vec2 bigger = text.PreferredSize(c.text, at, c.box.x);
      EXPECT_TRUE(bigger.y > c.box.y + 0.5f || bigger.x > c.box.x)
          << c.text << " could be " << size + 1;
    }
    EXPECT_EQ(text.Render(c.text, settings, c.box).fontSize, size);
  }
  EXPECT_EQ(text.BestFitSize("Hi", settings, {400, 200}), 48);
  // Even minSize does not fit here and is returned all the same. The case stands outside the table
  // because the height check there would fail.
  EXPECT_EQ(text.BestFitSize("far too much text for a box this small", settings, {20, 5}), 8);
}

TEST_F(TextRendererTest, AlignmentPlacesTheInkInsideTheBox) {
  const Vec2 box{200, 100};
  for (int a = 0; a < 9; ++a) {
    settings.alignment = TextAnchor(a);
    TextImage img = text.Render("Key", settings, box);
    ASSERT_FALSE(img.image.empty());
    float left = img.offset.x, right = box.x - (img.offset.x + float(img.image.width));
    float top = img.offset.y, bottom = box.y - (img.offset.y + float(img.image.height));
    // Anchors run row by row: 5 gives column 2 and row 1, the right edge at middle height.
    int col = a % 3, row = a / 3;
    // The arguments are the gaps before and after the ink. A gap of -1 lets the ink stick out by
    // one pixel; centred text needs gaps that differ by less than 8.
    auto side = [](float near, float far, int pos) {
      if (pos == 0) return near >= -1 && near < 3;
      if (pos == 2) return far >= -1 && far < 8;  // the descent leaves room below
      return std::abs(near - far) < 8;
    };
    EXPECT_TRUE(side(left, right, col)) << "anchor " << a << " left " << left << " right " << right;
    EXPECT_TRUE(side(top, bottom, row)) << "anchor " << a << " top " << top << " bottom " << bottom;
  }
}

TEST_F(TextRendererTest, ShadowAndOutlineGrowTheImageInTheirColours) {
  TextImage bare = text.Render("Shadow", settings, {200, 40});
  TextSettings shadowed = settings;
  shadowed.shadow = true;
  shadowed.shadowColor = {0, 0, 1, 1};
  shadowed.shadowDistance = {3, -2};  // right and down
  TextImage sh = text.Render("Shadow", shadowed, {200, 40});
  // The shadow reaches only right and down, so the top left corner stays put and the image grows
  // by 3 and 2. Note the signs: a negative y in shadowDistance is down, while offset.y grows
  // downwards.
  EXPECT_EQ(sh.offset, bare.offset);
  EXPECT_EQ(sh.image.width, bare.image.width + 3);
  EXPECT_EQ(sh.image.height, bare.image.height + 2);
  EXPECT_GT(Count(sh.image, [](Color32 c) { return c.a > 200 && c.b > 200 && c.r < 40; }), 20);

  TextSettings outlined = settings;
  outlined.outline = true;
  outlined.outlineColor = {1, 0, 0, 1};
  outlined.outlineWidth = 2;
  TextImage ol = text.Render("Shadow", outlined, {200, 40});
  // The outline reaches 2 pixels beyond the text on each side, so the corner moves up and left by
  // 2 and the width grows by 4.
  EXPECT_EQ(ol.offset, bare.offset - Vec2(2, 2));
  EXPECT_EQ(ol.image.width, bare.image.width + 4);
  EXPECT_GT(Count(ol.image, Red), 50);
  EXPECT_GT(Count(ol.image, White), 10) << "the text stays on top";
}

TEST_F(TextRendererTest, VerticalOverflowTruncatesOrNot) {
  const char* five = "1\n2\n3\n4\n5";
  // The step from line to line is taken as a difference, since the height of a lone line need not
  // equal it. The box holds the first line, one step and a spare pixel: room for two lines, not
  // for three.
  const float line = text.PreferredSize("1\n2", settings).y - text.PreferredSize("1", settings).y;
  Vec2 box{100, text.PreferredSize("1", settings).y + line + 1};
  EXPECT_EQ(text.Render(five, settings, box).lineCount, 2);
  settings.verticalOverflow = VerticalOverflow::Overflow;
  EXPECT_EQ(text.Render(five, settings, box).lineCount, 5);
  // Without wrapping, the box width of 30 no longer breaks the line.
  settings.horizontalOverflow = HorizontalOverflow::Overflow;
  EXPECT_EQ(text.Render("no wrapping here at all", settings, {30, 100}).lineCount, 1);
}

TEST_F(TextRendererTest, MissingFontLogsOnceAndDrawsNothing) {
  LogCapture log;
  settings.font = "/no/such/font.ttf";
  EXPECT_TRUE(text.Render("x", settings, {50, 50}).image.empty());
  EXPECT_EQ(text.PreferredSize("x", settings), Vec2(0, 0));
  settings.bestFit = true;
  text.Render("x", settings, {50, 50});
  // Three calls met the same missing font, so the failure has to be remembered rather than
  // reported each time.
  EXPECT_EQ(log.Count("cannot open font"), 1);
  EXPECT_TRUE(text.Render("", TextSettings{}, {10, 10}).image.empty());
}

}  // namespace
}  // namespace hr
