#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "core/LanguageController.h"
#include "core/LanguageTable.h"
#include "meta/MainMenuObjectHolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// At the size best fit chooses, a text stays inside its rectangle, a line that may not wrap is
// not wider, and no word is wider than the rectangle (it would be broken in the middle).
void ExpectFits(Text& text, bool cjk) {
  SCOPED_TRACE(text.gameObject().path() + ": " + text.text);
  const Vec2 box = text.rect()->size();
  const int size = text.fontSize;
  const std::string whole = text.text;
  const HorizontalOverflow overflow = text.horizontalOverflow;
  text.fontSize = text.BestFitFontSize();
  std::fprintf(stderr, "DBG %s '%s' size %d box %f %f pw %f ph %f\n",
               text.gameObject().path().c_str(), whole.c_str(), text.fontSize, box.x, box.y,
               text.preferredWidth(), text.preferredHeight());
  EXPECT_LE(text.preferredHeight(), box.y + 0.5f);
  if (overflow == HorizontalOverflow::Overflow) EXPECT_LE(text.preferredWidth(), box.x + 0.5f);
  text.horizontalOverflow = HorizontalOverflow::Overflow;
  std::istringstream words(whole);
  for (std::string word; !cjk && words >> word;) {
    text.text = word;
    EXPECT_LE(text.preferredWidth(), box.x + 0.5f) << "broken word: " << word;
  }
  text.text = whole;
  text.horizontalOverflow = overflow;
  text.fontSize = size;
}

// The map's menu and its ticker as every language writes them.
TEST(MapTexts, TheMenuAndTheTickerFitInEveryLanguageWithNoWordBroken) {
  for (int i = 0; i < LanguageTable::SupportedCount(); ++i) {
    const LanguageRow* row = LanguageTable::Supported(i);
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(std::string(row->code));
    test::GameHarness h({}, {"--lang", std::string(row->code)});
    ASSERT_TRUE(h.ok() && h.ToTheMap());
    auto* holder = SceneObject::Find("DialogCanvas")->GetComponent<MainMenuObjectHolder>();
    auto* ticker = SceneObject::Find("MapTickerCanvas/Ticker/Line");
    ASSERT_TRUE(holder && holder->menuPanel.get() && ticker);
    holder->menuPanel->SetActive(true);
    h.Step(2);
    const bool cjk = LanguageController::IsCjk(row->code);
    std::vector<Text*> texts = holder->menuPanel->GetComponentsInChildren<Text>();
    texts.push_back(ticker->GetComponent<Text>());
    for (Text* t : texts)
      if (!t->text.empty()) ExpectFits(*t, cjk);
  }
}

}  // namespace
}  // namespace hr
