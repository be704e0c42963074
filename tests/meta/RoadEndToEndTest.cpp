#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "app/AutoplayTargets.h"
#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "meta/EndScreenController.h"
#include "meta/SelectLevel.h"
#include "meta/StandItemController.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicFind.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

struct Road {
  explicit Road(std::vector<std::string> args = {}, std::filesystem::path content = {})
      : h(std::move(content), std::move(args)) {}
  test::GameHarness h;

  bool Tap(const SceneObject& o) {
    h.PrepareMapFor(o);
    auto at = AutoplayTargets::TapPoint(o);
    if (!at) return false;
    h.Tap(*at);
    return true;
  }

  // From the map, into the first location, every listed object found: the end screen is up.
  // `arrived` runs once the Attic has loaded.
  EndScreenController* PlayTheAttic(const std::function<void()>& arrived = {}) {
    if (!h.ToTheMap()) return nullptr;
    h.Step(5);
    auto* button = SceneObject::Find("SelectLevels/Level1Button");
    if (!button || !Tap(*button) || !h.StepUntilScene("Attic", 600)) return nullptr;
    if (arrived) arrived();
    for (int guard = 0; guard < 100; ++guard) {
      auto* logic = GameLogicFind::Instance.get();
      if (logic && logic->isNullItems) break;
      h.Step(10);
      if (!logic || !logic->logicInitialized) continue;
      for (auto* item : objects::Raw(logic->activeItems))
        if (Tap(*item)) break;
    }
    for (int frames = 0; frames < 400; ++frames) {
      auto* screen = SceneObject::Find("EndScreen");
      if (screen && EndScreenController::Instance.get()) return EndScreenController::Instance.get();
      h.Step();
    }
    return nullptr;
  }
};

// The first end screen ever: its tour, then at the next tap the box the first pass won; Next
// pressed meanwhile leads on by the map half a second after the box is closed.
TEST(RoadEndToEnd, MapToTheFirstLocationToItsEndScreenAndByTheMapToTheNext) {
  test::TempDir data;
  {
    Road r;
    ASSERT_TRUE(r.h.ok());
    auto* screen = r.PlayTheAttic();
    ASSERT_NE(screen, nullptr);
    auto& prefs = r.h.game().prefs();
    auto* logic = GameLogicFind::Instance.get();
    ASSERT_NE(logic, nullptr);

    // Attic: an object score of its own and a base time of 180 s; six objects of 100 x the combo.
    float t = std::max(logic->timeSpend, 5.f);
    int expected = int(2100 + 600 * 180 / (180 + t));
    EXPECT_EQ(screen->score, expected);
    EXPECT_EQ(SceneObject::Find("EndScreen/Panel/ScoreText")->GetComponent<Text>()->text,
              std::to_string(expected));
    EXPECT_EQ(prefs.GetInt("FindGameAttic"), 1);
    EXPECT_NEAR(prefs.GetFloat("Stars_LAttic"), 1.1f, 1e-4);  // a first play of the first location
    EXPECT_EQ(prefs.GetString("routeStep"), "library");
    EXPECT_EQ(prefs.GetInt("PassedLevelsCount"), 1);  // the route's count alone
    EXPECT_GE(prefs.GetInt("MaxPlayedLevel"), 3);
    EXPECT_TRUE(r.h.log().Contains("Log Event EventLevelEnd"));
    EXPECT_TRUE(r.h.log().Contains("{LevelName, Attic}"));
    // The crash reporter's file keeps both as breadcrumbs, with their parameters. It is read
    // without stepping the game, whose timing the stars follow.
    using Crumbs = std::vector<std::string>;
    auto count = [](const Crumbs& crumbs, std::string_view event, std::string_view params) {
      return std::count_if(crumbs.begin(), crumbs.end(), [&](const std::string& c) {
        return c.rfind(event, 0) == 0 && c.find(params) != std::string::npos;
      });
    };
    auto starts = [&](const Crumbs& crumbs) {
      return count(crumbs, "Log Event EventLevelStart",
                   "{LevelName, Attic #attic}\n{LevelIndex, 2}\n{PassCount, 0}\n");
    };
    auto ends = [&](const Crumbs& crumbs) {
      return count(crumbs, "Log Event EventLevelEnd",
                   "{LevelName, Attic}\n{LevelIndex, 0}\n{ParameterScore, ");
    };
    const Crumbs crumbs =
        r.h.CrashBreadcrumbs([&](const Crumbs& c) { return starts(c) > 0 && ends(c) > 0; });
    EXPECT_EQ(starts(crumbs), 1);
    EXPECT_EQ(ends(crumbs), 1);

    r.h.Step(45 * 3);  // eleven tenths, one every 0.2 s
    EXPECT_FLOAT_EQ(screen->stars[0]->fillAmount, 1);
    EXPECT_NEAR(screen->stars[1]->fillAmount, 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(screen->stars[2]->fillAmount, 0);
    EXPECT_EQ(screen->starsPercent->text, "22%");
    // The Library is open: no tip, "Next" as bright as ever.
    EXPECT_EQ(SceneObject::Find("GetMoreStarsBubble"), nullptr);
    EXPECT_FLOAT_EQ(SceneObject::Find("EndScreen/Panel/Next")->GetComponent<UIImage>()->color.a, 1);

    // The tour runs; the shelf's first-pass box waits for it.
    auto* tour = screen->infoPanel.get();
    ASSERT_TRUE(tour && tour->activeInHierarchy());
    ASSERT_EQ(screen->lootboxes.size(), 1u);
    EXPECT_EQ(screen->lootboxes[0].LootboxID, "stand_attic_first");
    EXPECT_EQ(prefs.GetInt("stand_attic_first"), 1);
    auto* item = SceneObject::Find(
        "EndScreen/Panel/StandInLinePanel/ViewportPanel/ContentPanel/"
        "AtticRow/stand_attic_first");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->FindChild("WonBox")->activeSelf());
    EXPECT_TRUE(item->FindChild("Sparkle")->activeSelf());
    EXPECT_FALSE(item->GetComponent<UIImage>()->enabled());
    for (int i = 0; i < 20 && tour->activeInHierarchy(); ++i) {
      r.h.TapScreenCentre();
      r.h.Step(20);
    }
    ASSERT_FALSE(tour->activeInHierarchy());
    EXPECT_EQ(prefs.GetInt("endscreenInfoPanelShown"), 1);
    EXPECT_EQ(screen->lootboxOverlayPanel->activeSelf(), false);

    // The tap on "Next" opens the box and is held until the box is closed.
    ASSERT_TRUE(r.Tap(*SceneObject::Find("EndScreen/Panel/Next")));
    r.h.Step(2);
    ASSERT_TRUE(screen->lootboxOverlayPanel->activeInHierarchy());
    r.h.Step(45 * 3 / 2 + 2);
    EXPECT_EQ(screen->awardItems[0]->FindChild("Caption")->GetComponent<Text>()->text, "Artefact");
    EXPECT_FALSE(item->FindChild("WonBox")->activeSelf());
    EXPECT_TRUE(item->GetComponent<UIImage>()->enabled());
    ASSERT_TRUE(r.Tap(*screen->closeButton));
    r.h.Step(10);
    EXPECT_EQ(r.h.sceneName(), "Attic");
    // It leads on by the map, where the route now points at the Library.
    ASSERT_TRUE(r.h.StepUntilScene("MainMenu", 600));
    r.h.Step(5);
    // The Library's step has a map story, which holds the map until it has been told.
    for (int i = 0; i < 45 * 10 && AppController::Instance->prescriptInProgress; ++i) r.h.Step();
    r.h.Step(2);
    auto* library = SceneObject::Find("SelectLevels/Level2Button");
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(library->GetComponent<SelectLevel>()->levelIsClosed);
    EXPECT_TRUE(library->GetComponent<SelectLevel>()->isCurrentRouteLevel);
    ASSERT_TRUE(r.Tap(*library));
    EXPECT_TRUE(r.h.StepUntilScene("Library", 600));
    EXPECT_NEAR(prefs.GetFloat("Stars_LAttic"), 1.1f, 1e-4);
    EXPECT_EQ(prefs.GetInt("FindGameAttic"), 1);
    r.h.Step();
    // What a later run keeps: the committed preferences.
    std::filesystem::copy_file(r.h.dataDir() / "preferences.db", data.path() / "preferences.db");
  }
  // A later run: no tour, the item drawn with its artefact and not won again; the second pass wins
  // its own box.
  Road later({"--data-dir", data.path().string()});
  ASSERT_TRUE(later.h.ok());
  auto* screen = later.PlayTheAttic();
  ASSERT_NE(screen, nullptr);
  later.h.Step(3);
  EXPECT_FALSE(screen->infoPanel->activeInHierarchy());
  ASSERT_EQ(screen->lootboxes.size(), 1u);
  EXPECT_EQ(screen->lootboxes[0].LootboxID, "stand_attic_second");
  auto* item = SceneObject::Find(
      "EndScreen/Panel/StandInLinePanel/ViewportPanel/ContentPanel/"
      "AtticRow/stand_attic_first");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->GetComponent<StandItemController>()->completed);
  EXPECT_FALSE(item->FindChild("Sparkle")->activeSelf());
  EXPECT_EQ(item->GetComponent<UIImage>()->sprite.get(),
            HelpFunctions::LoadAsset<Sprite>("Images/Artefacts/key").get());
}

// What the end screen hands the analytics link, as it hands it.
struct AnalyticsRecorder : Component, AnalyticsLink {
  void LogEventAssync(std::string_view name, const Parameters& parameters) override {
    if (name == "EventLevelEnd") levelEnd = parameters;
  }
  const Value* Find(std::string_view parameter) const {
    for (const auto& p : levelEnd)
      if (p.name == parameter) return &p.value;
    return nullptr;
  }
  Parameters levelEnd;
};

// A remote difficulty that is no number is said and the default scores the play: its stars are
// stored as ever. The analytics get the score shown, and the decimals as numbers.
TEST(RoadEndToEnd, ABadRemoteDifficultyScoresWithTheDefaultAndAnalyticsGetTheShownScore) {
  test::TempDir dir;
  auto remote = dir.Write("remote.json", R"({"starsDifficulty": "hard"})");
  Road r({"--remote-config", remote.string()});
  ASSERT_TRUE(r.h.ok());
  AnalyticsRecorder* recorder = nullptr;
  auto* screen = r.PlayTheAttic([&] {
    auto* holder = SceneObject::Create("AnalyticsRecorder");
    recorder = holder->AddComponent<AnalyticsRecorder>();
    LiveInstance<AnalyticsLink>::Set(*recorder, *recorder);
  });
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(r.h.log().Count("EndScreenController : HelpFunctions: value of \"starsDifficulty\" "
                            "is not a number: \"hard\"; 1 is used"),
            1);
  EXPECT_NEAR(r.h.game().prefs().GetFloat("Stars_LAttic"), 1.1f, 1e-4);
  const auto* shown = recorder->Find("ParameterScore");
  ASSERT_TRUE(shown && std::holds_alternative<double>(*shown));
  EXPECT_EQ(std::get<double>(*shown), double(screen->score));
  const auto* time = recorder->Find("TimeSpend");
  ASSERT_TRUE(time && std::holds_alternative<double>(*time));
  EXPECT_NEAR(std::get<double>(*time), std::max(GameLogicFind::Instance->timeSpend, 5.f), 1e-3);
  LiveInstance<AnalyticsLink>::Clear(*recorder);
}

// Short of the next location's stars: "Next" dims, and the tip shows on every fourth such screen.
TEST(RoadEndToEnd, ANextLocationShortOfStarsDimsNextAndTipsEveryFourthTime) {
  for (int wait : {0, 2}) {
    Road r;
    ASSERT_TRUE(r.h.ok());
    auto& prefs = r.h.game().prefs();
    prefs.SetInt("FindGameAttic", 3);  // a late pass gains a few tenths, short of the gate
    prefs.SetFloat("Stars_LAttic", 0);
    prefs.SetInt("countBeforeShowStarsTip", wait);
    prefs.SetInt("endscreenInfoPanelShown", 1);  // the tour, seen before, holds no tip back
    auto* screen = r.PlayTheAttic();
    ASSERT_NE(screen, nullptr) << wait;
    float held = prefs.GetFloat("Stars_LAttic");
    EXPECT_GE(held, 0.1f);
    EXPECT_LT(held, 1);
    EXPECT_FLOAT_EQ(SceneObject::Find("EndScreen/Panel/Next")->GetComponent<UIImage>()->color.a,
                    0.5f);
    auto* bubble = SceneObject::Find("GetMoreStarsBubble");
    if (wait == 0) {
      ASSERT_NE(bubble, nullptr);
      EXPECT_EQ(prefs.GetInt("countBeforeShowStarsTip"), 3);
      auto* text = bubble->GetComponentInChildren<Text>();
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text, "You need one more \u2605 to open the next level");
    } else {
      EXPECT_EQ(bubble, nullptr);
      EXPECT_EQ(prefs.GetInt("countBeforeShowStarsTip"), 1);
    }
  }
}

// An end screen with fewer than three star slots anchors the tip to its last slot, or to itself
// when it has none.
TEST(RoadEndToEnd, TheTipFindsAnAnchorOnAnEndScreenWithFewStarSlots) {
  for (size_t slots : {size_t(1), size_t(0)}) {
    SCOPED_TRACE(slots);
    Road r;
    ASSERT_TRUE(r.h.ok());
    auto& prefs = r.h.game().prefs();
    prefs.SetInt("FindGameAttic", 3);
    prefs.SetFloat("Stars_LAttic", 0);
    prefs.SetInt("countBeforeShowStarsTip", 0);
    prefs.SetInt("endscreenInfoPanelShown", 1);
    SceneObject* anchor = nullptr;
    auto* screen = r.PlayTheAttic([&] {
      auto* dialogs = SceneObject::Find("DialogCanvas");
      auto* end = dialogs ? dialogs->FindChild("EndScreen") : nullptr;
      auto* c = end ? end->GetComponent<EndScreenController>() : nullptr;
      ASSERT_NE(c, nullptr);
      c->stars.resize(std::min(slots, c->stars.size()));
      anchor = slots ? &c->stars[0]->gameObject() : &c->gameObject();
    });
    ASSERT_NE(screen, nullptr);
    auto* bubble = SceneObject::Find("GetMoreStarsBubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->parent(), &Canvas::Of(*anchor)->gameObject());
  }
}

TEST(RoadEndToEnd, TheTipCountsMissingStarsWithTheStarSign) {
  test::GameHarness h({}, {});
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(EndScreenController::StarsTipText(2), "You need 2 more \u2605 to open the next level");
  EXPECT_EQ(EndScreenController::StarsTipText(1),
            "You need one more \u2605 to open the next level");
  EXPECT_EQ(EndScreenController::StarsTipText(0),
            "You need one more \u2605 to open the next level");
}

// Without a story route, the end screen counts a location the first time it is passed.
TEST(RoadEndToEnd, WithoutARouteAFirstPassIsCountedOnce) {
  test::TempDir content;
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove(content.path() / "Resources/Images/Map/route.xml");
  Road r({}, content.path());
  ASSERT_TRUE(r.h.ok());
  ASSERT_FALSE(AppController::Instance->hasRoute);
  ASSERT_NE(r.PlayTheAttic(), nullptr);
  EXPECT_EQ(r.h.game().prefs().GetInt("PassedLevelsCount"), 1);
  EXPECT_EQ(r.h.game().prefs().GetInt("FindGameAttic"), 1);
}

}  // namespace
}  // namespace hr
