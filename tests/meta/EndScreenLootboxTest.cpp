#include <gtest/gtest.h>

#include <functional>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "hud/GameButtonsPanel.h"
#include "meta/EndScreenController.h"
#include "meta/InfoPanelManager.h"
#include "meta/ShelfStart.h"
#include "meta/StandRowManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Rarity = GameSettings::LootboxRarity;
using Kind = GameSettings::AwardType;

constexpr int kSecond = 45;  // frames

const char* const kShelfItems[] = {"stand_attic_first", "stand_attic_second", "stand_attic_stars"};

// The Attic played up to its end screen, opened as the level's end opens it. `before` runs on the
// end screen while it is still closed, with the preferences at hand.
struct AtEndScreen {
  explicit AtEndScreen(const std::function<void(SceneObject&, Preferences&)>& before = {},
                       bool tourSeen = true) {
    if (!h.ok() || !h.EnterLocation("Attic")) return;
    auto& prefs = h.game().prefs();
    if (tourSeen) prefs.SetInt("endscreenInfoPanelShown", 1);
    // The shelf's own boxes were won before, so that only a test's boxes are queued.
    for (auto* name : kShelfItems) prefs.SetInt(name, 1);
    auto* end = SceneObject::Find("DialogCanvas")->FindChild("EndScreen");
    if (!end) return;
    if (before) before(*end, prefs);
    KeyInputManager::Instance->ActivateDialog(end);
    screen = EndScreenController::Instance.get();
    if (!screen) return;
    screen->ScoreAndStarsCalculation();
    h.Step(2);
    panel = GameButtonsPanel::Instance.get();
    tour = screen->infoPanel->GetComponent<InfoPanelManager>();
  }
  bool ok() const { return screen && panel && tour; }
  // A tap that presses nothing but releases "Fire1".
  void TapScore() {
    h.Tap(screen->scores->gameObject());
    h.Step(2);
  }
  SceneObject* dialog() const { return KeyInputManager::Instance->currentActiveDialog.get(); }
  std::string title() const { return screen->titleText->GetComponent<Text>()->text; }
  std::string Caption(int slot) const {
    auto* o = screen->awardItems[size_t(slot)].get();
    if (!o->activeSelf()) return "-";
    return o->FindChild("Caption")->GetComponent<Text>()->text;
  }
  std::vector<std::string> Triggers(const Handle<SceneObject>& box) const {
    return box->GetComponent<Animator>()->triggerLog();
  }

  test::GameHarness h;
  EndScreenController* screen = nullptr;
  GameButtonsPanel* panel = nullptr;
  InfoPanelManager* tour = nullptr;
};

Lootbox Box(Rarity rarity, StandItemType type, std::vector<Award> awards) {
  return Lootbox("test", rarity, type, nullptr, std::move(awards));
}

Award Of(Kind kind, std::string value = "") {
  return Award(kind, std::move(value), "", "Images/Artefacts/key");
}

TEST(EndScreenLootbox, TextFormsNameEveryFieldAndEachAward) {
  Lootbox box("box7", Rarity::Silver, StandItemType::Timer, nullptr,
              {Award(Kind::PreviewHints, "3", "g", "Images/UI/photo_hint"),
               Award(Kind::Puzzle, "Kitchen", "", "p")});
  EXPECT_EQ(box.ToString(),
            "LootboxID: box7\nRarity: Silver\nType: Timer\nAwards: \n"
            "Type: PreviewHints\nValue: 3\nGameType: g\nImage: Images/UI/photo_hint\n"
            "Type: Puzzle\nValue: Kitchen\nGameType: \nImage: p\n");
}

// Two boxes in turn: each opens at a tap, cannot be closed in its first 1.5 s, names its
// achievement and captions its awards by kind. Next and Replay pressed meanwhile wait for the last
// close and then Next goes first.
TEST(EndScreenLootbox, TwoBoxesInTurnHoldNextAndReplayUntilHalfASecondAfterTheLastClose) {
  AtEndScreen e;
  ASSERT_TRUE(e.ok());
  ASSERT_TRUE(e.screen->lootboxIsFinished());
  e.screen->QueueLootbox(Box(Rarity::Gold, StandItemType::FirstPass,
                             {Of(Kind::Artefact), Of(Kind::PreviewHints, "3"), Of(Kind::Puzzle)}));
  e.screen->QueueLootbox(
      Box(Rarity::Silver, StandItemType::ThreeStars, {Of(Kind::Energy), Of(Kind::Artefact)}));
  EXPECT_FALSE(e.screen->lootboxIsFinished());
  e.panel->Next();
  e.panel->Replay();
  EXPECT_TRUE(e.panel->delayNext && e.panel->delayReplay);

  e.TapScore();
  ASSERT_EQ(e.dialog(), e.screen->lootboxOverlayPanel.get());
  EXPECT_EQ(e.title(), "Congratulations!");
  EXPECT_EQ(e.Triggers(e.screen->goldLootboxAnimation), std::vector<std::string>{"animateLootbox"});
  EXPECT_TRUE(e.Triggers(e.screen->silverLootboxAnimation).empty());
  e.h.Step(kSecond);  // neither a tap nor a close in the first 1.5 s is taken
  e.TapScore();
  EXPECT_EQ(e.Triggers(e.screen->goldLootboxAnimation).size(), 1u);
  e.screen->NextLootboxOrClosePanel();
  EXPECT_EQ(e.screen->lootboxIndex, 0);
  EXPECT_FALSE(e.screen->closeButton->activeSelf());
  EXPECT_EQ(e.Caption(0), "-");
  e.h.Step(kSecond / 2 - 2);
  EXPECT_TRUE(e.screen->closeButton->activeSelf() && e.screen->continueText->activeSelf());
  EXPECT_EQ(e.Caption(0), "Artefact");
  EXPECT_EQ(e.Caption(1), "3 photo hints");
  EXPECT_EQ(e.Caption(2), "A location opens");

  e.screen->NextLootboxOrClosePanel();
  e.h.Step();
  EXPECT_EQ(e.screen->lootboxIndex, 1);
  EXPECT_EQ(e.title(), "Reward for 3 \u2605");
  EXPECT_EQ(e.Triggers(e.screen->silverLootboxAnimation),
            std::vector<std::string>{"animateLootbox"});
  EXPECT_FALSE(e.screen->closeButton->activeSelf());
  EXPECT_EQ(e.Caption(2), "-");  // the first box's slots went with it
  e.h.Step(kSecond * 3 / 2 + 2);
  EXPECT_EQ(e.Caption(0), "-");  // energy shows nothing
  EXPECT_EQ(e.Caption(1), "Artefact");
  EXPECT_TRUE(e.panel->delayNext);

  e.screen->NextLootboxOrClosePanel();
  EXPECT_TRUE(e.screen->lootboxIsFinished());
  e.h.log().Clear();
  e.h.Step(kSecond / 2 - 4);
  EXPECT_FALSE(AppController::Instance->loadSceneInProgress);
  e.h.Step(6);
  EXPECT_TRUE(AppController::Instance->loadSceneInProgress);
  EXPECT_EQ(e.h.log().Count("Log Event LoadMenu"), 1);
  EXPECT_EQ(e.h.log().Count("Log Event ReplayLevel"), 0);  // the change under way wins
  EXPECT_TRUE(e.h.StepUntilScene("MainMenu", 600));
}

// Titles by the achievement, and a box with more awards than slots: those with a slot show, the
// problem is logged with the box's number, nothing past the slots is read.
TEST(EndScreenLootbox, TitlesByAchievementAndMoreAwardsThanSlots) {
  AtEndScreen e;
  ASSERT_TRUE(e.ok());
  const std::pair<StandItemType, const char*> titles[] = {
      {StandItemType::SecondPass, "Reward for replaying"},
      {StandItemType::Timer, "Reward for speed"},
      {StandItemType(7), "Congratulations!"},
      {StandItemType::FirstPass, "Congratulations!"}};
  for (auto [type, title] : titles)
    e.screen->QueueLootbox(Box(Rarity::Bronze, type, {Of(Kind::Artefact)}));
  e.screen->QueueLootbox(Box(Rarity::Bronze, StandItemType::FirstPass,
                             std::vector<Award>(5, Of(Kind::PreviewHints, "2"))));
  e.TapScore();
  for (auto [type, title] : titles) {
    EXPECT_EQ(e.title(), title) << int(type);
    e.h.Step(kSecond * 3 / 2 + 2);
    e.screen->NextLootboxOrClosePanel();
    e.h.Step();
  }
  e.h.log().Clear();
  e.h.Step(kSecond * 3 / 2 + 2);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(e.Caption(slot), "2 photo hints") << slot;
  EXPECT_EQ(e.h.log().Count("problem with awards for #5 lootbox"), 1);
  // Bronze boxes open without a trigger.
  EXPECT_TRUE(e.Triggers(e.screen->goldLootboxAnimation).empty());
  EXPECT_TRUE(e.Triggers(e.screen->silverLootboxAnimation).empty());
  e.screen->NextLootboxOrClosePanel();
  EXPECT_TRUE(e.screen->lootboxIsFinished());
}

// A box queued once the others were closed (from the full shelf) opens at the next tap, so that
// Next waits for it, not for good.
TEST(EndScreenLootbox, ALateBoxOpensAtTheNextTapAndThenReleasesNext) {
  AtEndScreen e;
  ASSERT_TRUE(e.ok());
  e.screen->QueueLootbox(Box(Rarity::Gold, StandItemType::FirstPass, {Of(Kind::Artefact)}));
  e.TapScore();
  e.h.Step(kSecond * 3 / 2 + 2);
  e.screen->NextLootboxOrClosePanel();
  e.h.Step(kSecond);
  ASSERT_TRUE(e.screen->lootboxIsFinished());

  e.screen->QueueLootbox(Box(Rarity::Silver, StandItemType::SecondPass, {Of(Kind::Artefact)}));
  e.panel->Next();
  e.h.Step(kSecond);
  EXPECT_FALSE(AppController::Instance->loadSceneInProgress);
  e.TapScore();
  ASSERT_EQ(e.dialog(), e.screen->lootboxOverlayPanel.get());
  EXPECT_EQ(e.title(), "Reward for replaying");
  EXPECT_EQ(e.Caption(0), "-");  // the first box's award went with it
  e.h.Step(kSecond * 3 / 2 + 2);
  e.screen->NextLootboxOrClosePanel();
  EXPECT_TRUE(e.h.StepUntilScene("MainMenu", 600));
}

// ---- the guided tour ----

int CountNamed(const std::string& name) {
  int n = 0;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    n += o->name() == name && o->activeInHierarchy();
    for (auto* c : o->children()) walk(c);
  };
  for (auto* root : SceneObject::LoadedRoots()) walk(root);
  return n;
}

std::vector<std::string> BubbleNames() {
  std::vector<std::string> names;
  for (const char* n : {"ScoreInfo", "ReplayInfo", "NextInfo", "InfoInfo", "FirstAchievementInfo",
                        "SecondAchievementInfo"})
    if (SceneObject::Find(n)) names.push_back(n);
  return names;
}

// Steps by the targets the end screen has: all six, four without the shelf row, none at all. Each
// step shows its own bubble alone; a tour with nothing to show ends at once and counts as seen.
TEST(EndScreenTour, StepsFollowTheTargetsAndTheLastAdvanceClosesTheTour) {
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> change;
    std::vector<std::string> steps;
  };
  const std::vector<std::string> all = {
      "ScoreInfo", "ReplayInfo",           "NextInfo",
      "InfoInfo",  "FirstAchievementInfo", "SecondAchievementInfo"};
  const Case cases[] = {
      {"all targets", {}, all},
      {"no shelf row",
       [](SceneObject& end) { end.FindChild("Panel/StandInLinePanel")->SetActive(false); },
       {all.begin(), all.begin() + 4}},
      {"a row of one item",
       [](SceneObject& end) {
         auto* row =
             end.FindChild("Panel/StandInLinePanel/ViewportPanel/ContentPanel")->GetChild(0);
         while (row->childCount() > 1) row->GetChild(1)->SetParent(nullptr);
       },
       {all.begin(), all.begin() + 5}},
      {"no target",
       [](SceneObject& end) {
         end.FindChild("Panel/ScoreText")->setName("Points");
         for (auto* name : {"Replay", "Next", "HelpButton", "StandInLinePanel"})
           end.FindChild(std::string("Panel/") + name)->SetActive(false);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AtEndScreen e(
        [&](SceneObject& end, Preferences&) {
          if (c.change) c.change(end);
        },
        false);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.tour->infoCount, int(c.steps.size()));
    for (size_t step = 0; step < c.steps.size(); ++step) {
      e.h.Step(kSecond / 3 + 2);
      EXPECT_EQ(BubbleNames(), std::vector<std::string>{c.steps[step]}) << step;
      EXPECT_FALSE(e.h.game().prefs().HasKey("endscreenInfoPanelShown"));
      e.tour->NextBubble();
    }
    e.h.Step(kSecond / 3 + 2);
    EXPECT_TRUE(BubbleNames().empty());
    EXPECT_EQ(e.h.game().prefs().GetInt("endscreenInfoPanelShown"), 1);
    EXPECT_NE(e.dialog(), e.screen->infoPanel.get());
    // Now a box opens at the next tap.
    e.screen->QueueLootbox(Box(Rarity::Gold, StandItemType::FirstPass, {Of(Kind::Artefact)}));
    e.TapScore();
    EXPECT_EQ(e.dialog(), e.screen->lootboxOverlayPanel.get());
  }
}

// Advances while a step opens are not taken; the box the pass won waits for the tour.
TEST(EndScreenTour, TapsWhileAStepOpensAreIgnoredAndBoxesWaitForTheTour) {
  AtEndScreen e({}, false);
  ASSERT_TRUE(e.ok());
  e.screen->QueueLootbox(Box(Rarity::Gold, StandItemType::FirstPass, {Of(Kind::Artefact)}));
  e.TapScore();  // while the first step opens
  EXPECT_EQ(e.tour->bubbleIndex, 0);
  e.h.Step(kSecond / 3);
  e.TapScore();  // the tour's panel takes it: the second step opens
  EXPECT_EQ(e.tour->bubbleIndex, 1);
  e.tour->NextBubble();
  e.TapScore();
  EXPECT_EQ(e.tour->bubbleIndex, 1);
  EXPECT_EQ(e.dialog(), e.screen->infoPanel.get());
  e.h.Step(kSecond / 3);
  e.tour->NextBubble();
  EXPECT_EQ(e.tour->bubbleIndex, 2);
}

// The tour closes with the stars tip when the next location wants more stars, once per player;
// the end screen's own tip waits meanwhile. The help button starts the tour again, but not while a
// tour runs or a box is pending.
TEST(EndScreenTour, TheStarsTipOnTheFirstTourOnlyAndTheHelpButtonWhenItMayStart) {
  AtEndScreen e(
      [](SceneObject&, Preferences& prefs) {
        prefs.SetInt("FindGameAttic", 3);  // a late pass, short of the Library's star
        prefs.SetFloat("Stars_LAttic", 0);
      },
      false);
  ASSERT_TRUE(e.ok());
  auto& prefs = e.h.game().prefs();
  ASSERT_FALSE(AppController::Instance->LevelAvailableByStars("Library"));
  EXPECT_FALSE(prefs.HasKey("countBeforeShowStarsTip"));
  EXPECT_EQ(SceneObject::Find("GetMoreStarsBubble"), nullptr);
  auto runTour = [&] {
    for (int i = 0; i < 10 && e.tour->teaching(); ++i) {
      e.h.Step(kSecond / 3 + 2);
      e.tour->NextBubble();
    }
    e.h.Step(kSecond / 3 + 2);
  };
  e.screen->HelpButton();  // the tour runs: no second one over it
  e.h.Step(kSecond / 3 + 2);
  EXPECT_EQ(CountNamed("ScoreInfo"), 1);
  runTour();
  ASSERT_FALSE(e.tour->teaching());
  auto* tip = SceneObject::Find("GetMoreStarsBubble");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetComponentInChildren<Text>()->text,
            "You need one more \u2605 to open the next level");
  EXPECT_EQ(prefs.GetInt("showWinscreenStarsTipOneTime"), 1);
  tip->Destroy();
  e.h.Step();

  e.screen->HelpButton();
  EXPECT_TRUE(e.tour->teaching());
  runTour();
  EXPECT_EQ(SceneObject::Find("GetMoreStarsBubble"), nullptr);

  e.h.Step(kSecond);
  e.screen->QueueLootbox(Box(Rarity::Gold, StandItemType::FirstPass, {Of(Kind::Artefact)}));
  e.screen->HelpButton();
  e.h.Step();
  EXPECT_FALSE(e.tour->teaching());
  EXPECT_FALSE(e.screen->infoPanel->activeSelf());
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// The end screen's shelf controls open, page and close the full shelf; a row without a location
// picture shows only on its own location's end screen.
TEST(EndScreenShelf, ControlsOpenPageAndCloseTheShelfAndARowShowsOnlyOnItsLocation) {
  AtEndScreen e;
  ASSERT_TRUE(e.ok());
  auto* stand = e.screen->mainStandPanel.get();
  ASSERT_NE(stand, nullptr);
  e.screen->OpenStand(stand);
  e.h.Step(2);
  EXPECT_EQ(e.dialog(), stand);
  EXPECT_TRUE(stand->activeInHierarchy());
  auto* content = stand->FindChild("Box/Viewport/Content");
  const float start = content->rect()->anchoredPosition.x;
  const float page = content->GetChild(0)->rect()->sizeDelta.x + 15;
  e.screen->NextCollection(content);
  e.screen->NextCollection(content);
  EXPECT_FLOAT_EQ(content->rect()->anchoredPosition.x, start - 2 * page);
  e.screen->PreviousCollection(content);
  EXPECT_FLOAT_EQ(content->rect()->anchoredPosition.x, start - page);
  e.screen->CloseStand(stand);
  e.h.Step(30);
  EXPECT_EQ(e.dialog(), &e.screen->gameObject());
  EXPECT_FALSE(stand->activeInHierarchy());

  auto* rows =
      e.screen->gameObject().FindChild("Panel/StandInLinePanel/ViewportPanel/ContentPanel");
  auto* other = SceneManager::Current()->loader().Instantiate("StandRowLibrary", rows);
  ASSERT_NE(other, nullptr);
  auto* row = other->GetComponent<StandRowManager>();
  row->levelImage = nullptr;
  row->split = other->FindChild("Picture");
  e.h.Step(2);
  EXPECT_FALSE(other->activeSelf());
  EXPECT_FALSE(row->split->activeSelf());
  EXPECT_TRUE(rows->FindChild("AtticRow")->activeSelf());
}

// A start from the end screen's shelf: only this location's replay, with the route just past it,
// keeps the route's course; a location the route does not point at is a logged replay.
TEST(EndScreenShelf, AStartFromTheEndScreenKeepsTheRouteOnlyForItsOwnLocation) {
  struct Case {
    const char* location;
    bool forceMap;
    int replayEvents;
  };
  for (const Case c : {Case{"Attic", false, 1}, Case{"Library", true, 0}}) {
    SCOPED_TRACE(c.location);
    AtEndScreen e;
    ASSERT_TRUE(e.ok());
    ASSERT_EQ(AppController::Instance->CurrentStep(), "library");
    e.h.log().Clear();
    ShelfStart::Start(c.location, HelpFunctions::GetLocationIndex(c.location));
    EXPECT_EQ(AppController::Instance->forceLoadMap, c.forceMap);
    EXPECT_EQ(e.h.log().Count("Log Event ReplayLevel"), c.replayEvents);
    if (c.replayEvents) EXPECT_TRUE(e.h.log().Contains("{From, WinScreen Stand}"));
    EXPECT_TRUE(AppController::Instance->loadSceneInProgress);
  }
}

}  // namespace
}  // namespace hr
