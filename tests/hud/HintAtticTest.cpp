#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/ObjectList.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The hint button tapped in the Attic: a listed object gets the lasso with its countdown, the
// level view travels towards it, and the photo hint shows a listed object's picture by its
// entry with the infinity sign on the counter.
TEST(HintAttic, TheHintLassoesAListedObjectAndTheViewMovesToIt) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok() && h.EnterLocation("Attic") && h.PassIntroScript());
  h.Step(5);
  auto* panel = GameButtonsPanel::Instance.get();
  auto* logic = GameLogicFind::Instance.get();
  auto* view = SceneObject::Find("LevelCanvas/LevelPanel");
  auto* art = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt");
  ASSERT_TRUE(panel && logic && view && art);
  const auto listed = objects::Raw(logic->activeItems);
  ASSERT_FALSE(listed.empty());
  const Vec2 before = art->rect()->anchoredPosition;
  auto& audio = dynamic_cast<RecordingAudio&>(h.game().audio());
  auto hintSounds = [&] {
    int n = 0;
    for (const auto& call : audio.calls())
      n += call.op == "play" && call.clip.find("Sounds/hint") != std::string::npos;
    return n;
  };
  ASSERT_TRUE(h.Tap("GuiCanvas/GuiPanel/HintButton"));
  h.Step();
  EXPECT_EQ(hintSounds(), 1);
  SceneObject* lassoed = nullptr;
  for (auto* o : listed)
    if (auto* lasso = o->GetComponent<PickItem>()->lassoGO.get(); lasso && lasso->activeSelf())
      lassoed = o;
  ASSERT_NE(lassoed, nullptr);
  EXPECT_EQ(panel->countHint, 1);
  auto* countdown = panel->timer.get();
  ASSERT_TRUE(countdown && countdown->gameObject().activeInHierarchy());
  EXPECT_EQ(countdown->text, "00:04");
  const float distanceBefore = Vec2::Distance(test::GameHarness::ScreenCentre(*lassoed),
                                              test::GameHarness::ScreenCentre(*view));
  h.Step(45);
  EXPECT_NE(art->rect()->anchoredPosition, before);
  EXPECT_LT(Vec2::Distance(test::GameHarness::ScreenCentre(*lassoed),
                           test::GameHarness::ScreenCentre(*view)),
            distanceBefore);
  EXPECT_TRUE(h.Tap("GuiCanvas/GuiPanel/HintButton"));  // locked: nothing at all
  h.Step(45 * 2 + 10);
  EXPECT_TRUE(h.Tap("GuiCanvas/GuiPanel/HintButton"));  // cooling: no hint, no sound
  h.Step();
  EXPECT_EQ(panel->countHint, 1);
  EXPECT_EQ(hintSounds(), 1);
  h.Step(45 * 2);
  EXPECT_FALSE(countdown->gameObject().activeInHierarchy());

  auto* frame = panel->photoHintBG.get();
  ASSERT_TRUE(frame && !frame->activeSelf());
  ASSERT_TRUE(h.Tap("GuiCanvas/GuiPanel/Scope"));
  h.Step();
  auto* list = logic->TextPanelList();
  ASSERT_TRUE(list && list->WordsCount() > 0);
  auto* mark = list->GetWordByIndex(0)->FindChild("Highlight");
  ASSERT_TRUE(mark);
  if (list->WordsCount() > 1) {
    ASSERT_TRUE(panel->lightItem);
    EXPECT_TRUE(mark->GetComponent<UIImage>()->enabled()) << "choice mode shows on the words";
    ASSERT_TRUE(h.Tap(*list->GetWordByIndex(0)));
    h.Step();
  }
  EXPECT_FALSE(mark->GetComponent<UIImage>()->enabled());
  EXPECT_TRUE(frame->activeSelf());
  EXPECT_EQ(panel->countScope, 1);
  EXPECT_EQ(logic->scope->text, "\u221E");
  h.Step(45 * 5 + 2);
  EXPECT_FALSE(frame->activeSelf());

  // Nothing left to point at: the sound, and nothing else.
  logic->activeItems.clear();
  logic->activatedItems.clear();
  logic->selectedItemToHint.reset();
  ASSERT_TRUE(h.Tap("GuiCanvas/GuiPanel/HintButton"));
  h.Step();
  EXPECT_EQ(hintSounds(), 2);
  EXPECT_EQ(panel->countHint, 1);
  EXPECT_FALSE(panel->useHints || panel->blockUseHints);
  EXPECT_FALSE(countdown->gameObject().activeInHierarchy());
}

// The bottom row at the game's window shapes, with long German words and a Japanese font: menu, task words, photo
// hint, counter and hint button stand side by side, none over the next; the photo-hint button
// scales from the size the panel was laid out with, so it keeps its place beside its neighbours.
TEST(HintAttic, TheRowsButtonsAndTaskWordsStandSideBySideInEveryWindow) {
  const std::pair<const char*, const char*> screens[] = {
      {"1280x720", "de"}, {"800x600", "de"}, {"640x480", "de"}, {"1280x720", "ja"}};
  for (auto [window, lang] : screens) {
    SCOPED_TRACE(std::string(window) + " " + lang);
    test::GameHarness h({}, {"--window", window, "--lang", lang});
    ASSERT_TRUE(h.ok() && h.EnterLocation("Attic") && h.PassIntroScript());
    h.Step(5);
    auto* list = GameLogicFind::Instance->TextPanelList();
    ASSERT_TRUE(list && list->WordsCount() > 1);
    auto edges = [](const char* path) {
      auto* o = SceneObject::Find(std::string("GuiCanvas/GuiPanel/") + path);
      EXPECT_TRUE(o) << path;
      const Rect r = o ? test::GameHarness::ScreenRect(*o) : Rect{};
      return std::pair{r.x, r.x + r.width};
    };
    float wordsEnd = 0;
    for (int i = 0; i < list->WordsCount(); ++i) {
      const Rect r = test::GameHarness::ScreenRect(*list->GetWordByIndex(i));
      wordsEnd = std::max(wordsEnd, r.x + r.width);
    }
    const auto menu = edges("MenuButton"), task = edges("TaskPanel"), scope = edges("Scope"),
               counter = edges("Counter"), hint = edges("HintButton");
    EXPECT_LE(menu.second, task.first);
    EXPECT_LE(wordsEnd, task.second + 0.5f);
    EXPECT_LE(task.second, scope.first);
    EXPECT_LE(scope.second, counter.first);
    EXPECT_LE(counter.second, hint.first);
    // The photo hint's count is one line in a small corner: a taller font must not drop it.
    auto* count = SceneObject::Find("GuiCanvas/GuiPanel/Scope/Counter")->GetComponent<Text>();
    EXPECT_TRUE(count->verticalOverflow == VerticalOverflow::Overflow ||
                count->preferredHeight() <= count->rect()->size().y);
  }
}

// The view brought to each listed object, near the picture's edges too, never shows what lies
// beyond the picture on its way: it stops where the picture still covers it.
TEST(HintAttic, TheViewMovedToAListedObjectKeepsThePictureOverIt) {
  test::GameHarness h({}, {"--window", "800x600"});
  ASSERT_TRUE(h.ok() && h.EnterLocation("Attic") && h.PassIntroScript());
  h.Step(5);
  auto* view = SceneObject::Find("LevelCanvas/LevelPanel");
  auto* art = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt");
  ASSERT_TRUE(view && art);
  const Rect shown = test::GameHarness::ScreenRect(*view);
  for (auto* o : objects::Raw(GameLogicFind::Instance->activeItems)) {
    SCOPED_TRACE(o->name());
    GameButtonsPanel::Instance->ScrollMoveToObj(o, 0);
    for (int frame = 0; frame < 50; ++frame) {
      h.Step();
      const Rect picture = test::GameHarness::ScreenRect(*art);
      ASSERT_LE(picture.x, shown.x + 0.5f) << frame;
      ASSERT_GE(picture.x + picture.width, shown.x + shown.width - 0.5f) << frame;
      ASSERT_LE(picture.y, shown.y + 0.5f) << frame;
      ASSERT_GE(picture.y + picture.height, shown.y + shown.height - 0.5f) << frame;
    }
  }
}

// With one task entry left the photo hint shows its picture at the first press, without the
// choice of an entry.
TEST(HintAttic, WithOneEntryLeftTheScopeShowsItsPictureAtOnce) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok() && h.EnterLocation("Attic") && h.PassIntroScript());
  h.Step(5);
  auto* panel = GameButtonsPanel::Instance.get();
  auto* logic = GameLogicFind::Instance.get();
  auto* list = logic->TextPanelList();
  ASSERT_TRUE(panel && list);
  // All but one found: the last word stays once the others have flown to the list.
  for (int taps = 0; logic->activeItems.size() > 1 && taps < 40; ++taps) {
    h.Tap(test::GameHarness::ScreenCentre(*objects::Raw(logic->activeItems).front()));
    h.Step(20);
  }
  ASSERT_EQ(logic->activeItems.size(), 1u);
  for (int frames = 0; list->WordsCount() > 1 && frames < 300; ++frames) h.Step();
  ASSERT_EQ(list->WordsCount(), 1);
  const std::string last = list->GetWordByIndex(0)->GetComponent<TaskObjectScript>()->ItemName;
  ASSERT_TRUE(h.Tap("GuiCanvas/GuiPanel/Scope"));
  h.Step();
  EXPECT_FALSE(panel->lightItem);
  EXPECT_TRUE(panel->photoHintBG->activeSelf());
  EXPECT_EQ(panel->countScope, 1);
  auto* shown = panel->photoHintImage->sprite.sprite.get();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown, logic->GetSpriteFromSelectedItemsByItemName(last).get());
}

SceneObject* Below(SceneObject* o, const std::string& name) {
  for (auto* c : o->children()) {
    if (c->name() == name) return c;
    if (auto* hit = Below(c, name)) return hit;
  }
  return nullptr;
}

// The clock's first tap: the view travels to it, the strip slides out with the tip, its one
// marked word in the catalogue's colour, and slides back once the rule's 5 s are over; the hint
// then knows the clock as the script's target.
TEST(HintAttic, TheClockSlidesUpItsTipAndBecomesTheScriptTarget) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok() && h.EnterLocation("Attic") && h.PassIntroScript());
  h.Step(5);
  auto* panel = GameButtonsPanel::Instance.get();
  auto* fit = panel ? panel->GetComponent<GUIPanelResizer>() : nullptr;
  auto* strip = fit ? fit->ExtraHintPanel.get() : nullptr;
  auto* clock = Below(SceneObject::Find("LevelCanvas"), "clock");
  ASSERT_TRUE(strip && clock);
  auto* text = strip->GetComponentInChildren<Text>(true);
  ASSERT_TRUE(h.Tap(*clock));
  h.Step(3);
  EXPECT_NE(text->text.find("<color=#FFD54F>clock</color>"), std::string::npos) << text->text;
  h.Step(45 * 2);
  const float out = strip->rect()->size().y;
  EXPECT_GT(out, 10);
  EXPECT_NEAR(strip->rect()->anchoredPosition.y, out, 0.5f);
  EXPECT_EQ(GameLogicFind::Instance->selectedItemToHint.get(), clock);
  h.Step(45 * 5);
  EXPECT_NEAR(strip->rect()->anchoredPosition.y, 0, 0.5f);
  EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace hr
