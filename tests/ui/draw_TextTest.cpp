/*
 * Draws labels with a system font on a 400x100 screen and judges them by their pixels, so the
 * pixel checks compare spans, row counts and limits, not exact glyph shapes. SetUp makes the
 * canvas, Label hangs a text on it, Draw renders, and Columns or InkRows then scan the screen.
 * Both scans see the latest picture, so a result needed for a later comparison has to be stored
 * before the next Draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/resources/SystemFonts.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/ui/draw_Fixture.h"

namespace hr::test {
namespace {

class TextDrawTest : public UiDrawTest {
 protected:
  TextDrawTest() : UiDrawTest(400, 100) {}
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so the null canvas is
    // not used.
    if (!SystemFonts::Default()) GTEST_SKIP() << "no system font";
    canvas = MakeCanvas();
  }
  Text* Label(Rect r, std::string s, int size = 24) {
    auto* t = Box("Label", &canvas->gameObject(), r)->AddComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    return t;
  }
  // Columns holding pixels that match, first and last; {INT_MAX, -1} when none.
  std::pair<int, int> Columns(bool (*match)(Color32)) {
    // The start values lose to the first match, so a single hit at column 37 gives {37, 37};
    // callers detect "none" by second < 0.
    std::pair<int, int> span{INT_MAX, -1};
    const Image& s = renderer.screen();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (match(s.at(x, y))) span = {std::min(span.first, x), std::max(span.second, x)};
    return span;
  }
  // Height of the drawn text from its first to its last bright row, blank rows between included:
  // rows 12 to 30 give 30 - 12 + 1 = 19. Blue alone does not count as ink.
  int InkRows() {
    const Image& s = renderer.screen();
    int top = INT_MAX, bottom = -1;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.at(x, y).r > 100 || s.at(x, y).g > 100)
          top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom < 0 ? 0 : bottom - top + 1;
  }
  Canvas* canvas = nullptr;
};

// Dim edge pixels such as (120, 120, 120) match neither White nor Green, so a span covers the
// solid parts of the glyphs.
bool White(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Green(Color32 c) { return c.g > 200 && c.r < 80 && c.b < 80; }

TEST_F(TextDrawTest, ColourSpanColoursOnlyItsText) {
  Label({10, 30, 380, 40}, "AAAA<color=#00FF00>BBBB</color>");
  Draw();
  auto white = Columns(White), green = Columns(Green);
  // An empty green span begins at INT_MAX, which would let the order check below pass with no
  // green drawn, so both colours are asserted first.
  ASSERT_GE(white.second, 0);
  ASSERT_GE(green.second, 0);
  EXPECT_GE(white.first, 10);
  EXPECT_LT(white.second, green.first);

  auto* plain = canvas->gameObject().GetComponentInChildren<Text>();
  plain->supportRichText = false;  // tags show as written, all in the base colour
  Draw();
  EXPECT_LT(Columns(Green).second, 0);
}

TEST_F(TextDrawTest, BestFitPicksASmallerSizeForASmallBox) {
  Text* t = Label({0, 0, 400, 100}, "Hello world");
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 60;
  int large = t->BestFitFontSize();
  Draw();
  int largeRows = InkRows();
  t->gameObject().rect()->sizeDelta = {80, 20};
  int small = t->BestFitFontSize();
  Draw();
  EXPECT_EQ(large, 60);
  EXPECT_LT(small, large);
  EXPECT_GE(small, 8);
  EXPECT_LT(InkRows(), largeRows);
  EXPECT_LE(InkRows(), 20);
}

TEST_F(TextDrawTest, PreferredSizesFollowTheTextAndWrapWidth) {
  Text* t = Label({0, 0, 1000, 100}, "Hello");
  float one = t->preferredWidth();
  float lineHeight = t->preferredHeight();
  EXPECT_GT(one, 20);
  EXPECT_GT(lineHeight, 20);
  t->text = "Hello Hello";
  EXPECT_GT(t->preferredWidth(), 2 * one);
  EXPECT_NEAR(t->preferredHeight(), lineHeight, 1);
  t->gameObject().rect()->sizeDelta = {one * 1.5f, 100};  // room for one word a line
  // A box 1.5 words wide cannot hold both words, so they take two lines; 1.8 leaves some slack
  // below an exact doubling.
  EXPECT_GT(t->preferredHeight(), 1.8f * lineHeight);
  EXPECT_GT(t->preferredWidth(), 2 * one);  // the unwrapped width, whatever the box
  // Twice Label's default of 24, so the two words come to about 4 * one; 3.5 leaves room for
  // rounding.
  t->fontSize = 48;
  EXPECT_GT(t->preferredWidth(), 3.5f * one);
}

TEST_F(TextDrawTest, RendersAgainOnlyWhenTextSizeColourOrBoxChange) {
  Text* t = Label({10, 10, 200, 40}, "Score 10");
  Draw();
  Draw();
  EXPECT_EQ(t->renderCount(), 1);
  t->gameObject().rect()->anchoredPosition = {50, 20};  // moving keeps the picture
  auto* group = t->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Draw();
  EXPECT_EQ(t->renderCount(), 1);
  struct Change {
    const char* what;
    void (*apply)(Text&);
  };
  const Change changes[] = {
      {"text", [](Text& x) { x.text = "Score 20"; }},
      {"size", [](Text& x) { x.fontSize = 30; }},
      {"colour",
       [](Text& x) {
         x.color = {1, 0, 0, 1};
       }},
      {"box",
       [](Text& x) {
         x.gameObject().rect()->sizeDelta = {220, 40};
       }},
  };
  // The changes pile up on one label and each is drawn twice: the first Draw has to render the
  // text, the second has to reuse it, so the count goes 2, 3, 4, 5.
  int expected = 1;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(*t);
    Draw();
    Draw();
    EXPECT_EQ(t->renderCount(), ++expected);
  }
}

}  // namespace
}  // namespace hr::test
