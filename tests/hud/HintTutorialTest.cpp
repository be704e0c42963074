/*
 * Plays the first location through a game harness and checks the two hint tutorials: the photo
 * hint step and the hint step after it. FirstAttic enters the Attic, keeps pointers to its panel,
 * logic and tutorial manager, and gives the tests timed stepping, taps and raycasts. The tests
 * wait on game time, so a step is bracketed by a check just before it is due and a short window in
 * which it must appear. The tests cover the normal course, a table of early or interrupted ones,
 * and the layout of the blockers that hold the rest of the screen. A test must check ok before it
 * uses the pointers, and Revisit renews them after a change of level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/HintInfoManager.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "play/GameLogicFind.h"
#include "play/ObjectList.h"
#include "play/PickItem.h"
#include "play/TextPanelWorker.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Preference key written as the first tutorial step is reached. Its absence after an early exit is
// what lets the tutorials come back on the next visit.
constexpr const char* kShown = "HintInfoPanelShown";

// Counts the tutorial's completion as the analytics receive it.
struct CompletionCounter : Component, AnalyticsLink {
  // Receives events through the analytics interface and counts by name, so other events leave the
  // total alone and a second completion would show as 2.
  void LogEventAssync(std::string_view name, const Parameters&) override {
    if (name == "EventTutorialComplete") ++completed;
  }
  int completed = 0;
};

// The first location on a first run, its zoom tutorial closed: the hint tutorials wait.
struct FirstAttic {
  // Stops at the first failure and leaves ok false, in which case analytics stays null and the
  // other pointers may be null too.
  explicit FirstAttic(std::vector<std::string> args = {}) : h({}, std::move(args)) {
    // Set before the location is entered, so that the hint tutorials are left for the test to
    // play.
    h.passesHintTutorials = false;
    ok = h.ok() && h.EnterLocation("Attic") && h.PassIntroScript();
    panel = GameButtonsPanel::Instance.get();
    logic = GameLogicFind::Instance.get();
    tutorials = panel ? panel->hintInfoScript.get() : nullptr;
    ok = ok && panel && logic && tutorials;
    if (!ok) return;
    auto* holder = SceneObject::Create("CompletionCounter");
    analytics = holder->AddComponent<CompletionCounter>();
    // Registered once the Attic is entered, so completions logged before this point are not in the
    // count.
    LiveInstance<AnalyticsLink>::Set(*analytics, *analytics);
  }
  // Runs whole frames until game time reaches the mark, so it can overshoot by part of a frame.
  // The checks around a due time leave a few tenths of a second for that.
  void Seconds(float s) {
    const float until = Time::time() + s;
    while (Time::time() < until) h.Step();
  }
  // Steps until the condition holds, at most the seconds given; true when it held.
  bool Until(const std::function<bool()>& holds, float s) {
    // The condition is tested before the first frame, so one that already holds costs no time.
    const float until = Time::time() + s;
    while (!holds() && Time::time() < until) h.Step();
    // Asked once more after the loop, so a condition that comes true on the very last frame still
    // counts.
    return holds();
  }
  // True in the first half of the photo step alone; after the scope is tapped the second half has
  // its own flag, isPhotoHintSecondInfoEnabled.
  bool photoStep() const { return tutorials->isPhotoHintFirstInfoEnabled; }
  bool hintStep() const { return tutorials->isHintInfoEnabled; }
  // Tests that the key exists, whatever its value.
  bool stored() { return h.game().prefs().HasKey(kShown); }
  static bool Shown(const std::string& name) { return SceneObject::Find(name) != nullptr; }
  static int ShownCount(const HintInfoManager::Objects& list) {
    int n = 0;
    // An empty handle counts as nothing, and a blocker under an inactive parent is not counted
    // even if it is active itself.
    for (auto& o : list) n += o.get() && o->activeInHierarchy();
    return n;
  }
  // The scene is held: the score clock stands and taps are not counted.
  bool held() const { return logic->pauseScoreTimer && logic->ignoreClickCounting; }
  // The Attic left and entered again, its intro passed.
  bool Revisit() {
    // The handle empties when the old panel is destroyed, which tells the old visit from the new
    // one. Without it the loop could end at once on the old panel's Instance.
    Handle<GameButtonsPanel> before(panel);
    AppController::Instance->MoveToLevel(GameSettings::hintTutorialLevel, false, "", true);
    // Waits at most 600 frames for both the old panel to go and a new one to register.
    for (int i = 0; i < 600 && (before.get() || !GameButtonsPanel::Instance.get()); ++i) h.Step();
    if (before.get() || !h.PassIntroScript()) return false;
    panel = GameButtonsPanel::Instance.get();
    logic = GameLogicFind::Instance.get();
    tutorials = panel ? panel->hintInfoScript.get() : nullptr;
    // A null tutorials pointer is no failure here, because the tutorial panel puts itself away
    // once the key is stored. A caller that needs it must check it.
    return panel && logic;
  }
  // Gives false, without a tap, when there is no list or no word at that index.
  bool TapEntry(int index) {
    auto* list = logic->TextPanelList();
    auto* entry = list ? list->GetWordByIndex(index) : nullptr;
    return entry && h.Tap(*entry);
  }

  // The object a finger at the middle of the given one reaches first.
  static SceneObject* TopAt(const SceneObject& o) {
    auto* events = EventSystem::current();
    auto hits = events ? events->RaycastAll(test::GameHarness::ScreenCentre(o))
                       : std::vector<RaycastResult>{};
    // The hits come front to back, so the first is what a finger would touch; null means nothing
    // was hit or there is no event system.
    return hits.empty() ? nullptr : hits.front().gameObject.get();
  }
  static bool Reaches(const SceneObject& o) {
    auto* top = TopAt(o);
    // A hit on a child counts, since a button's picture or label may lie in front of the button
    // itself.
    return top && (top == &o || top->IsChildOf(&o));
  }
  // Taps the first blocker still active, passing over the one removed when the task list is freed;
  // false when none is up.
  bool TapBlocker(const HintInfoManager::Objects& list) {
    for (auto& b : list)
      if (b.get() && b->activeInHierarchy()) return h.Tap(*b.get());
    return false;
  }

  // Owns the running game and is declared first, so it outlives the plain pointers below. Revisit
  // renews panel, logic and tutorials but not analytics, so completions are checked before a
  // revisit.
  test::GameHarness h;
  bool ok = false;
  GameButtonsPanel* panel = nullptr;
  GameLogicFind* logic = nullptr;
  HintInfoManager* tutorials = nullptr;
  CompletionCounter* analytics = nullptr;
};

// The way a player goes: the photo step 5 s after the room opens, the scope, a task entry, the
// hint step 5 s after that picture has gone, the hint; and nothing of it on the next visit.
TEST(HintTutorials, TheFirstAtticTeachesThePhotoHintThenTheHintOnce) {
  FirstAttic t;
  ASSERT_TRUE(t.ok);
  t.h.Step();
  EXPECT_TRUE(t.tutorials->readyToStart) << "intro and zoom tutorial are gone";
  // With the window of 0.5 s below, this places the step between 4.8 and 5.3 s.
  t.Seconds(4.8f);
  EXPECT_FALSE(t.photoStep());
  EXPECT_FALSE(t.stored()) << "stored only as the step is reached";
  EXPECT_FALSE(t.held());
  ASSERT_TRUE(t.Until([&] { return t.photoStep(); }, 0.5f));
  EXPECT_EQ(t.h.game().prefs().GetInt(kShown), 1);
  EXPECT_TRUE(FirstAttic::Shown("PhotoHintInfoTab"));
  EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->PhotoHintInfoBlockers), 4);
  EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->HintInfoBlockers), 0);
  EXPECT_TRUE(t.held());
  // Kept for an exact comparison after a second of play; any tick of the score clock would change
  // it.
  const float spent = t.logic->timeSpend;
  // A tap on a listed object lands on the blockers: nothing is found, and the early tap does not
  // dismiss the step.
  auto* object = objects::Raw(t.logic->activeItems).front();
  // True says the tap was made, not that the object got it: the blocker in front does, as isPick
  // shows below.
  EXPECT_TRUE(t.h.Tap(*object));
  t.Seconds(1);
  EXPECT_FALSE(object->GetComponent<PickItem>()->isPick);
  EXPECT_EQ(t.logic->timeSpend, spent) << "the score clock stands";
  EXPECT_TRUE(t.photoStep());

  ASSERT_TRUE(t.h.Tap("GuiCanvas/GuiPanel/Scope"));
  t.h.Step();
  // The scope is now armed, and the next task entry tapped is the one whose picture is shown.
  EXPECT_TRUE(t.panel->lightItem);
  EXPECT_FALSE(FirstAttic::Shown("PhotoHintInfoTab"));
  auto* second = SceneObject::Find("SecondPhotoHintInfoTab");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(t.tutorials->SecondPhotoHintInfo.get(), second);
  EXPECT_FALSE(t.tutorials->isPhotoHintFirstInfoEnabled);
  EXPECT_TRUE(t.tutorials->isPhotoHintSecondInfoEnabled);
  EXPECT_FALSE(t.tutorials->BlockToRemove->activeSelf()) << "the task list is free";
  // One of the four blockers, BlockToRemove, is gone, and the other three still cover the rest.
  EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->PhotoHintInfoBlockers), 3);
  EXPECT_TRUE(t.held());

  auto* counter = t.logic->scope.get();
  ASSERT_NE(counter, nullptr);
  // A marker text, so that any rewrite of the counter by the photo hint would show.
  counter->setText("seen");
  ASSERT_TRUE(t.TapEntry(0));
  t.h.Step();
  EXPECT_TRUE(t.panel->photoHintBG->activeSelf());
  EXPECT_EQ(t.panel->countScope, 1);
  EXPECT_EQ(counter->text, "seen") << "the tutorial's photo hint leaves the counter";
  EXPECT_FALSE(t.tutorials->isPhotoHintSecondInfoEnabled);
  EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->PhotoHintInfoBlockers), 0);
  EXPECT_FALSE(FirstAttic::Shown("SecondPhotoHintInfoTab"));
  EXPECT_FALSE(t.held());

  // The hint step waits for the picture to go (5 s), then 5 s more.
  t.Seconds(9.7f);
  // The picture's 5 s and the wait of 5 s make 10 s: nothing at 9.7 s, and the step by 10.3 s.
  EXPECT_FALSE(t.hintStep());
  ASSERT_TRUE(t.Until([&] { return t.hintStep(); }, 0.6f));
  EXPECT_TRUE(FirstAttic::Shown("HintInfoTab"));
  EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->HintInfoBlockers), 2);
  EXPECT_TRUE(t.held());

  ASSERT_TRUE(t.h.Tap("GuiCanvas/GuiPanel/HintButton"));
  t.h.Step();
  EXPECT_EQ(t.panel->countHint, 1);
  EXPECT_EQ(t.panel->timer->text, "00:03") << "the tutorial's hint cools down for 3 s";
  EXPECT_FALSE(t.hintStep());
  EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->HintInfoBlockers), 0);
  EXPECT_FALSE(FirstAttic::Shown("HintInfoTab"));
  EXPECT_FALSE(t.held());
  EXPECT_EQ(t.analytics->completed, 1);
  ASSERT_TRUE(t.Until([&] { return !t.panel->useHints; }, 3.2f));
  // Longer than the 10 s that led to the hint step, so a tutorial that started over would be seen.
  t.Seconds(12);
  EXPECT_EQ(t.analytics->completed, 1);
  EXPECT_FALSE(t.hintStep());

  ASSERT_TRUE(t.Revisit());
  t.h.Step();
  EXPECT_EQ(SceneObject::Find("HintInfoPanel"), nullptr) << "the panel put itself away";
  // Past the 5 s after which the photo step came on the first visit.
  t.Seconds(7);
  EXPECT_FALSE(FirstAttic::Shown("PhotoHintInfoTab"));
  EXPECT_FALSE(FirstAttic::Shown("HintInfoTab"));
}

// What comes before the tutorials changes them: a photo hint used early leaves only the hint step,
// at once; a hint used early leaves only the photo step; an open drawer holds both back; a tap on
// the blockers dismisses a step only after its first 2 s; leaving before the photo step brings the
// tutorials back on the next visit.
TEST(HintTutorials, EarlyUseDrawerDismissalAndLeavingAsATable) {
  enum class Case { PhotoHintFirst, HintFirst, DrawerOpen, Dismissed, LeftDuringTheWait };
  const std::pair<Case, const char*> cases[] = {{Case::PhotoHintFirst, "photo hint used early"},
                                                {Case::HintFirst, "hint used early"},
                                                {Case::DrawerOpen, "drawer open"},
                                                {Case::Dismissed, "dismissed by the blockers"},
                                                {Case::LeftDuringTheWait, "left during the wait"}};
  for (auto [which, label] : cases) {
    SCOPED_TRACE(label);
    // A new game for each case, because a key stored by one would keep the tutorials from the
    // next.
    FirstAttic t;
    ASSERT_TRUE(t.ok);
    // One second of the 5 s wait is spent here, so the photo step is due in about 4 s, inside the
    // 4.5 s windows below.
    t.Seconds(1);
    switch (which) {
      case Case::PhotoHintFirst: {
        ASSERT_TRUE(t.h.Tap("GuiCanvas/GuiPanel/Scope"));
        ASSERT_TRUE(t.TapEntry(0));
        ASSERT_EQ(t.panel->countScope, 1);
        // No second wait: the hint step comes as the photo step would have.
        ASSERT_TRUE(t.Until([&] { return t.stored(); }, 4.5f));
        // The key is written as the wait ends; one more frame lets the hint step open. That is
        // about 5 s into the room, where waiting for the picture and then 5 s more would take
        // about 11 s.
        t.h.Step();
        EXPECT_TRUE(t.hintStep());
        EXPECT_FALSE(FirstAttic::Shown("PhotoHintInfoTab"));
        EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->PhotoHintInfoBlockers), 0);
        EXPECT_TRUE(t.held());
        break;
      }
      case Case::HintFirst: {
        ASSERT_TRUE(t.h.Tap("GuiCanvas/GuiPanel/HintButton"));
        ASSERT_EQ(t.panel->countHint, 1);
        ASSERT_TRUE(t.Until([&] { return t.photoStep(); }, 4.5f)) << "the photo step still shows";
        // Just past the first 2 s, in which a tap on the blockers does not dismiss the step.
        t.Seconds(2.1f);
        ASSERT_TRUE(t.TapBlocker(t.tutorials->PhotoHintInfoBlockers));
        // Well beyond the 5 s after which a dismissed photo step is otherwise followed by the hint
        // step.
        t.Seconds(12);
        EXPECT_FALSE(t.hintStep());
        EXPECT_FALSE(FirstAttic::Shown("HintInfoTab"));
        EXPECT_FALSE(t.held());
        break;
      }
      case Case::DrawerOpen: {
        // The same call opens and shuts the drawer, so drawerOpen is asserted after opening it to
        // be sure which way it went.
        t.panel->MenuOpenOrClose();
        ASSERT_TRUE(t.panel->drawerOpen);
        // Takes the room to about 7 s, past the moment the step was due. The wait runs on behind
        // the drawer, so shutting it shows the step within 0.1 s and not after another 5 s.
        t.Seconds(6);
        EXPECT_FALSE(t.photoStep());
        EXPECT_FALSE(t.stored());
        t.panel->MenuOpenOrClose();
        EXPECT_TRUE(t.Until([&] { return t.photoStep(); }, 0.1f)) << "shown as the drawer shuts";
        t.Seconds(2.1f);
        ASSERT_TRUE(t.TapBlocker(t.tutorials->PhotoHintInfoBlockers));
        // Lets the dismissed step close before the drawer opens again, still far short of the hint
        // step's 5 s.
        t.Seconds(0.6f);
        t.panel->MenuOpenOrClose();
        ASSERT_TRUE(t.panel->drawerOpen);
        t.Seconds(6);
        EXPECT_FALSE(t.hintStep());
        t.panel->MenuOpenOrClose();
        EXPECT_TRUE(t.Until([&] { return t.hintStep(); }, 0.1f));
        break;
      }
      case Case::Dismissed: {
        ASSERT_TRUE(t.Until([&] { return t.photoStep(); }, 4.5f));
        t.Seconds(1.9f);
        // The blocker takes this tap at 1.9 s and the step stays; the next one, at about 2.1 s,
        // dismisses it.
        ASSERT_TRUE(t.TapBlocker(t.tutorials->PhotoHintInfoBlockers));
        EXPECT_TRUE(t.photoStep()) << "too early to dismiss";
        t.Seconds(0.2f);
        ASSERT_TRUE(t.TapBlocker(t.tutorials->PhotoHintInfoBlockers));
        EXPECT_FALSE(t.photoStep());
        t.h.Step();  // the step closes a frame later
        EXPECT_EQ(FirstAttic::ShownCount(t.tutorials->PhotoHintInfoBlockers), 0);
        EXPECT_FALSE(FirstAttic::Shown("PhotoHintInfoTab"));
        EXPECT_FALSE(t.held());
        EXPECT_EQ(t.panel->countScope, 0);
        // Counted from the dismissal: no picture was shown, so the hint step comes after 5 s and
        // not 10 s.
        t.Seconds(4.8f);
        EXPECT_FALSE(t.hintStep());
        ASSERT_TRUE(t.Until([&] { return t.hintStep(); }, 0.5f));
        t.Seconds(1.9f);
        ASSERT_TRUE(t.TapBlocker(t.tutorials->HintInfoBlockers));
        EXPECT_TRUE(t.hintStep()) << "too early to dismiss";
        t.Seconds(0.2f);
        ASSERT_TRUE(t.TapBlocker(t.tutorials->HintInfoBlockers));
        EXPECT_FALSE(t.hintStep());
        t.h.Step();
        EXPECT_FALSE(FirstAttic::Shown("HintInfoTab"));
        EXPECT_FALSE(t.held());
        EXPECT_EQ(t.panel->countHint, 0);
        EXPECT_EQ(t.analytics->completed, 0) << "a dismissal completes nothing";
        break;
      }
      case Case::LeftDuringTheWait: {
        // Leaves at about 3 s, before the photo step would store the key.
        t.Seconds(2);
        ASSERT_TRUE(t.Revisit());
        EXPECT_FALSE(t.stored());
        ASSERT_NE(t.tutorials, nullptr) << "the panel waits again";
        EXPECT_TRUE(t.tutorials->gameObject().activeInHierarchy());
        // Allows for a whole new wait of 5 s, since the time spent on the first visit is not
        // carried over.
        ASSERT_TRUE(t.Until([&] { return t.photoStep(); }, 5.5f));
        EXPECT_TRUE(t.stored());
        break;
      }
    }
  }
}

// Laid out over the canvas by the task panel, the bottom band and the hint button at two window
// shapes, the blockers leave a finger only the button each step teaches (and the task list in
// the photo step's second half).
TEST(HintTutorials, BlockersTileTheScreenAroundTheTaughtButtonAtTwoSizes) {
  for (auto [window, width, height] :
       {std::tuple{"1280x720", 1280.f, 720.f}, std::tuple{"800x600", 800.f, 600.f}}) {
    SCOPED_TRACE(window);
    FirstAttic t({"--window", window});
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(t.Until([&] { return t.photoStep(); }, 5.5f));
    auto* fit = t.panel->GetComponent<GUIPanelResizer>();
    auto* task = fit->TaskPanel->rect();
    // The task panel's left edge and width, which divide the photo step's blockers into three
    // columns.
    const float x = task->anchoredPosition.x, w = task->size().x;
    // The canvas is 800 units wide whatever the window, so its height follows the shape: 720 * 800
    // / 1280 = 450, and 600 for 800x600.
    const float units = std::ceil(height * 800 / width);
    // Height of the bottom row, the share of the screen the smallest zoom leaves free. With a
    // minZoom of 0.87 and 450 units it would be 58.5.
    const float band = units * (1 - GUIParameters::Instance->minZoom);
    ASSERT_GT(x, 0);
    ASSERT_GT(band, 0);
    struct Box {
      Vec2 size, at;
    };
    auto box = [](const Handle<SceneObject>& o) {
      return Box{o->rect()->sizeDelta, o->rect()->anchoredPosition};
    };
    const auto& photo = t.tutorials->PhotoHintInfoBlockers;
    ASSERT_EQ(photo.size(), 4u);
    // Left column, the part above the row, the row under the task list, and the right column. The
    // widths x, w and 800 - x - w add up to 800, so the boxes cover the whole canvas with no gap
    // or overlap; the scope can be reached because it comes before them in the raycast.
    const Box want[] = {{{x, units}, {0, 0}},
                        {{w, units - band}, {x, band}},
                        {{w, band}, {x, 0}},
                        {{800 - x - w, units}, {x + w, 0}}};
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Positions are those of the lower left corner, measured from the canvas's lower left.
      const Box got = box(photo[i]);
      EXPECT_NEAR(got.size.x, want[i].size.x, 0.01f);
      EXPECT_NEAR(got.size.y, want[i].size.y, 0.01f);
      EXPECT_NEAR(got.at.x, want[i].at.x, 0.01f);
      EXPECT_NEAR(got.at.y, want[i].at.y, 0.01f);
    }
    auto* scope = SceneObject::Find("GuiCanvas/GuiPanel/Scope");
    auto* hint = SceneObject::Find("GuiCanvas/GuiPanel/HintButton");
    auto* art = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt");
    auto* entry = t.logic->TextPanelList()->GetWordByIndex(0);
    auto* menu = SceneObject::Find("GuiCanvas/GuiPanel/MenuButton");
    EXPECT_TRUE(FirstAttic::Reaches(*scope));
    EXPECT_FALSE(FirstAttic::Reaches(*art));
    EXPECT_FALSE(FirstAttic::Reaches(*entry));
    EXPECT_FALSE(FirstAttic::Reaches(*menu));
    ASSERT_TRUE(t.h.Tap(*scope));
    t.h.Step();
    EXPECT_TRUE(FirstAttic::Reaches(*entry)) << "the task list is freed";
    EXPECT_FALSE(FirstAttic::Reaches(*art));
    t.Seconds(2);
    ASSERT_TRUE(t.TapBlocker(photo));
    ASSERT_TRUE(t.Until([&] { return t.hintStep(); }, 5.5f));

    // Width of the strip over the hint button's side, taken from the button's fitted size so that
    // it follows the window.
    const float s = fit->hintButtonSize * t.tutorials->hintInfoBlockerHintButtonSizeMultiplier;
    ASSERT_GT(s, 0);
    const auto& blockers = t.tutorials->HintInfoBlockers;
    ASSERT_EQ(blockers.size(), 2u);
    // The order in the list matters: first the strip at the right edge, then the rest. Their
    // widths s and 800 - s again fill the canvas.
    const Box strip = box(blockers[0]), rest = box(blockers[1]);
    EXPECT_NEAR(strip.size.x, s, 0.01f);
    EXPECT_NEAR(strip.size.y, units, 0.01f);
    EXPECT_NEAR(strip.at.x, 800 - s, 0.01f);
    EXPECT_NEAR(strip.at.y, 0, 0.01f);
    EXPECT_NEAR(rest.size.x, 800 - s, 0.01f);
    EXPECT_NEAR(rest.size.y, units, 0.01f);
    EXPECT_NEAR(rest.at.x, 0, 0.01f);
    EXPECT_TRUE(FirstAttic::Reaches(*hint));
    EXPECT_FALSE(FirstAttic::Reaches(*art));
    EXPECT_FALSE(FirstAttic::Reaches(*entry));
    EXPECT_FALSE(FirstAttic::Reaches(*menu));
    // The scope was the taught button a step ago and is now covered like the others.
    EXPECT_FALSE(FirstAttic::Reaches(*scope));
  }
}

}  // namespace
}  // namespace hr
