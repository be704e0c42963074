/*
 * Builds a small scene from JSON, initialises the TextPanelWorker in it, feeds it entries through
 * TryAddWord and checks what comes out: positions, texts, separators and visibility. Adding
 * decides whether an entry is accepted, and the layout tests call ArrangeWords before they read
 * any position. Each test gets a new fixture, so the entry list starts empty. The last test needs
 * no scene, as it checks a pure text function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/GameLogicRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

using Result = TextPanelWorker::AddWordResult;

// A task strip of 700 x 100 units on a canvas of one pixel per unit, with the demo's entry
// templates and the real font.
class TaskList : public ::testing::Test {
 protected:
  // The members are already built when this body runs. The resources become the current ones
  // before the scene loads and the worker is initialised, so both steps run with them in place.
  TaskList() {
    GameLogicRegistry::Clear();
    if (auto gen = Game::FindGeneratedDir(); !gen.empty()) resources.AddOverlayRoot(gen);
    Resources::SetCurrent(&resources);
    fx.LoadJson(
        R"({"objects": [{"name": "Canvas", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Strip", "rect": {"sizeDelta": [700, 100]},
        "children": [{"name": "TextPanel", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Text", "enabled": false},
                         {"type": "TextPanelWorker", "textPrefab": "TaskWord",
                          "delimiterPrefab": "TaskDelimiter"}]}]}]}]})");
    list = SceneObject::Find("Canvas/Strip/TextPanel")->GetComponent<TextPanelWorker>();
    list->InitTextPanelWorker();
    fx.Step();
  }
  // This body runs before the members are destroyed, so the global pointer is cleared while the
  // resources still exist and never dangles.
  ~TaskList() override { Resources::SetCurrent(nullptr); }

  std::string TextOf(const std::string& name) {
    auto* e = list->GetElementWithName(name, false);
    return e ? e->GetComponent<TaskObjectScript>()->TextScript->text : "<none>";
  }
  // The index must be below WordsCount(), as the result is used without a null check.
  float Y(int i) { return list->GetWordByIndex(i)->rect()->anchoredPosition.y; }
  float X(int i) { return list->GetWordByIndex(i)->rect()->anchoredPosition.x; }
  float W(int i) { return list->GetWordByIndex(i)->rect()->size().x; }

  // The order of these three matters: members are initialised from top to bottom, and each one
  // here is built from those above it.
  std::filesystem::path content = test::SourceDir() / "content";
  Resources resources{content};
  test::SceneFixture fx{content, &resources};
  TextPanelWorker* list = nullptr;
};

TEST_F(TaskList, MeasuresThePanelAndSpacesEntriesByTheSampleWord) {
  EXPECT_FLOAT_EQ(list->textPanelSize.x, 700);
  EXPECT_FLOAT_EQ(list->textPanelSize.y, 100);
  // Heights count from the bottom of the 100 unit panel: a single line sits at the middle, 50, and
  // two lines sit at three quarters and one quarter, 75 and 25.
  EXPECT_FLOAT_EQ(list->ySingleLine, 50);
  EXPECT_FLOAT_EQ(list->yFirstLine, 75);
  EXPECT_FLOAT_EQ(list->ySecondLine, 25);
  EXPECT_GT(list->textMinHorizontalSpacing, 30);  // "WMW" at the words' size
  EXPECT_LT(list->textMinHorizontalSpacing, 120);
}

// Which line each entry ends on: 1 single, 2 upper, 3 lower, 0 out of sight, -1 refused.
struct LayoutCase {
  std::vector<std::string> words;
  // Runs parallel to words, with one number for each entry tried, refused ones included.
  std::vector<int> lines;
};

// In the last case the third entry is refused but the shorter "more" after it still fits, so one
// refusal must not close the list to later entries.
TEST_F(TaskList, LaysEntriesOutOnOneOrTwoCentredLines) {
  const LayoutCase cases[] = {
      {{"cup", "key", "hat"}, {1, 1, 1}},
      {{"candlestick", "lighthouse", "weathervane", "gramophone", "typewriter", "bell",
        "harpsichord"},
       {2, 2, 2, 3, 3, 3, -1}},
      {{"a very long name for one entry", "another very long entry name", "third long entry",
        "more"},
       {2, 3, -1, 3}},
  };
  for (const auto& c : cases) {
    // Goes from the back so that a removal does not shift the indices still to be visited.
    for (int i = list->WordsCount() - 1; i >= 0; --i)
      list->RemoveComponent(list->GetWordByIndex(i));
    fx.Step();
    std::vector<int> lines;
    std::vector<std::string> added;
    for (const auto& w : c.words) {
      auto r = list->TryAddWord(w, w, 1);
      lines.push_back(r == Result::WasAdded ? 0 : -1);
      if (r == Result::WasAdded) added.push_back(w);
    }
    list->ArrangeWords();
    int k = 0;
    // The panel holds accepted entries only, so k counts those while i counts all that were tried.
    // In the last case "more" is i = 3 but k = 2, because the entry before it was refused.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] < 0) continue;
      float y = Y(k++);
      lines[i] = y == list->ySingleLine   ? 1
                 : y == list->yFirstLine  ? 2
                 : y == list->ySecondLine ? 3
                                          : 0;
    }
    EXPECT_EQ(lines, c.lines) << c.words.front();
    // Each line is centred: as much room on the left of its first entry as on the right of its
    // last.
    for (float line : {list->ySingleLine, list->yFirstLine, list->ySecondLine}) {
      int first = -1, last = -1;
      // The first entry found on the line sets both first and last, later ones move only last. A
      // line with fewer than two entries is skipped below.
      for (int i = 0; i < list->WordsCount(); ++i)
        if (Y(i) == line) (first < 0 ? first : last) = i, last = i;
      if (first < 0 || first == last) continue;
      EXPECT_NEAR(X(first), 700 - (X(last) + W(last)), 1.0) << c.words.front();
    }
  }
}

TEST_F(TaskList, SeparatorsStandBetweenNeighboursOnly) {
  for (const char* w : {"cup", "key", "hat", "bell"}) list->TryAddWord(w, w, 1);
  list->ArrangeWords();
  EXPECT_EQ(list->delimitersList.size(), 3u);
  float gap = list->textMinHorizontalSpacing;
  // An entry's x is its left edge, so x plus width is its right edge, and the gap to the next
  // entry must equal the spacing taken from the sample word.
  EXPECT_NEAR(X(1) - (X(0) + W(0)), gap, 0.01);
}

TEST_F(TaskList, CountsShowAsTimesN) {
  list->TryAddWord("key", "key", 3);
  list->TryAddWord("cup", "cup", 1);
  EXPECT_EQ(TextOf("key"), "key x 3");
  EXPECT_EQ(TextOf("cup"), "cup");
  auto* task = list->GetElementWithName("key", true)->GetComponent<TaskObjectScript>();
  task->Count = 2;
  // The shown text is built from Count, so it is refreshed after the change.
  task->UpdateText();
  EXPECT_EQ(TextOf("key"), "key x 2");
}

// The first argument alone identifies an entry: a second "key" is ignored even with another text
// and count.
TEST_F(TaskList, ASecondEntryOfOneNameIsIgnoredPickedOrNot) {
  EXPECT_EQ(list->TryAddWord("key", "key", 1), Result::WasAdded);
  EXPECT_EQ(list->TryAddWord("key", "other", 2), Result::Ignored);
  list->GetElementWithName("key", false)->GetComponent<TaskObjectScript>()->IsPicked = true;
  EXPECT_EQ(list->TryAddWord("key", "key", 1), Result::Ignored);
  // The picked entry is hidden from this lookup but still counts as one word.
  EXPECT_EQ(list->GetElementWithName("key", true), nullptr);
  EXPECT_EQ(list->WordsCount(), 1);
}

TEST_F(TaskList, AFreeTextHidesTheEntriesUntilTheNextAdd) {
  list->TryAddWord("cup", "cup", 1);
  list->TryAddWord("key", "key", 1);
  list->ArrangeWords();
  list->DisplayText(true, "Well done!");
  auto* own = list->GetComponent<Text>();
  EXPECT_TRUE(own->enabled());
  EXPECT_EQ(own->text, "Well done!");
  EXPECT_FALSE(list->GetWordByIndex(0)->activeSelf());
  EXPECT_FALSE(list->delimitersList.front()->activeSelf());
  // Adding is enough to bring the entries back, with no call to ArrangeWords.
  list->TryAddWord("hat", "hat", 1);
  EXPECT_FALSE(own->enabled());
  EXPECT_TRUE(list->GetWordByIndex(0)->activeSelf());
}

// The number shown is half the count, so 12 gives 6 pairs. Without %d it goes in front, unless the
// text already has its number as in "3 pairs of %@". A text with no tokens falls back to the plain
// English form, and tokens inside the word itself stay as they are.
TEST(PairsText, TokensAreReplacedByHandInTheTranslationsOrder) {
  struct Case {
    const char* translated;
    const char* word;
    int count;
    const char* expected;
  } cases[] = {
      {"3 pairs of %@", "socks", 6, "3 pairs of socks"},
      {"%@: %d", "socks", 6, "socks: 3"},
      {"%d pairs of %@", "socks", 12, "6 pairs of socks"},
      {"pairs of %@", "socks", 12, "6 pairs of socks"},
      {"no tokens", "socks", 4, "2 pairs of socks"},
      {"%d x %@", "100%d %s %n", 4, "2 x 100%d %s %n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TaskObjectScript::PairsText(c.translated, c.word, c.count), c.expected)
        << c.translated;
}

}  // namespace
}  // namespace hr
