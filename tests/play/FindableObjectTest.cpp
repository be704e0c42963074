/*
 * Picks objects in a find or pairs scene and follows each find into the score, the multiplier, the
 * word list and the stored preferences. Findable assembles the scene, the application controller
 * and, on request, a rule set; a test then lists its objects, sets itemsToFind and calls Build
 * before picking. Score and entry counts change within the pick itself, while departures and the
 * end of the scene need frames to be stepped. Engine::resources and AppController::Instance are
 * global, so one Findable should live at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/ObjectList.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "scripting/GamePlayManager.h"
#include "tests/play/ModeScene.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// A find or pairs scene in the demo's Attic, with the application controller reading the demo's
// catalogue (100 points an object) and, when given, rules of the test's own.
class Findable {
 public:
  explicit Findable(const std::string& controller = "GameLogicFind", const std::string& rules = {})
      : s(controller) {
    // Set before the AppController is created, because the controller reads its catalogue through
    // the engine's resources.
    Engine::resources = &s.resources;
    SceneObject::Create("App", nullptr, true)->AddComponent<AppController>();
    if (!rules.empty()) {
      extra.Write("Resources/Images/FindableRules/gameplay.xml",
                  "<gameplay>" + rules + "</gameplay>");
      // The overlay has to be in place before LoadRulesForScene looks for the file just written.
      s.resources.AddOverlayRoot(extra.path() / "Resources");
      auto* manager = SceneObject::Create("Rules", nullptr, true)->AddComponent<GamePlayManager>();
      manager->LoadRulesForScene("Attic", "FindableRules");
    }
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the resources still exist.
  ~Findable() { Engine::resources = nullptr; }

  // Call before Build, and set itemsToFind to match the number of objects added.
  void AddFind(const std::string& name, const std::string& itemName) {
    s.logic->firstElements.push_back(s.AddObject(name, itemName));
    s.logic->allActiveItems.push_back(s.logic->firstElements.back());
  }
  PickItem* P(const std::string& name) { return s.art->FindChild(name)->GetComponent<PickItem>(); }
  // The objects still to find under this name, or -1 when the list has no such entry; 0 means the
  // entry is empty but has not left yet.
  int Count(const std::string& itemName) {
    auto* e = s.list->GetElementWithName(itemName, false);
    return e ? e->GetComponent<TaskObjectScript>()->Count : -1;
  }

  // Declared before s, so the directory of the overlay is removed after the resources that read
  // from it.
  test::TempDir extra;
  test::ModeScene s;
  LogCapture log;
};

TEST(FindableObject, EachFindRaisesTheMultiplierAndShortensTheMultiplierBar) {
  Findable f;
  for (const char* name : {"cup", "key", "pen"}) f.AddFind(name, name);
  f.s.logic->itemsToFind = 3;
  f.s.Build();
  auto& app = *AppController::Instance;
  const int multiplier = app.ScoreMultiplierValue();
  // The totals assume a starting multiplier of 1: 100, then 100 + 200 = 300, then 300 + 300 = 600.
  // The bar's time is 5 divided by countClick, which grows by 0.2 a find: 5 s, about 4.17 s, about
  // 3.57 s.
  struct Step {
    const char* name;
    int total;  // in units of the first find's points
    float countClick;
  } steps[] = {{"cup", 1, 1.0f}, {"key", 3, 1.2f}, {"pen", 6, 1.4f}};
  const int score = app.ScoreValue();
  int i = 0;
  for (const auto& step : steps) {
    // No frame is stepped between picks, so the bar has no time to drain and reset the multiplier.
    f.P(step.name)->Pick();
    ++i;
    EXPECT_EQ(app.ScoreMultiplierValue(), multiplier + i) << step.name;
    EXPECT_EQ(app.ScoreValue(), score + 100 * multiplier * step.total) << step.name;
    EXPECT_NEAR(f.s.logic->countClick, step.countClick, 1e-4) << step.name;
    EXPECT_NEAR(f.s.logic->timeScore, 5 / step.countClick, 1e-3) << step.name;
    EXPECT_FLOAT_EQ(f.s.logic->timeScoreFull, f.s.logic->timeScore) << step.name;
    EXPECT_TRUE(f.s.logic->isStartTimer);
  }
}

TEST(FindableObject, ACollectibleCountsOnceWhenItsNameAndCommaAreNotYetStored) {
  struct Case {
    const char* stored;
    const char* itemName;
    bool counted;
  } cases[] = {
      {"", "key", true},         {"key,", "key", false},
      {"monkey,", "key", false},  // the tail of a longer name counts as collected
      {"keys,", "key", true},    {"coin,bell,", "bell", false},
  };
  // The lookup is for the item name with its comma anywhere in the stored text: "keys," does not
  // contain "key,", so it becomes "keys,key," and the count goes from 2 to 3.
  for (const auto& c : cases) {
    Findable f;
    f.s.prefs.SetString("Collectibles_Attic", c.stored);
    f.s.prefs.SetInt("CollectiblesCount_Attic", 2);
    // The object is named coin throughout, which shows that itemName is what gets stored.
    auto* o = f.s.AddObject("coin", c.itemName);
    auto* pick = o->GetComponent<PickItem>();
    pick->isCollectible = true;
    pick->VerificationItem();
    EXPECT_EQ(f.s.prefs.GetInt("CollectiblesCount_Attic"), c.counted ? 3 : 2) << c.stored;
    EXPECT_EQ(f.s.prefs.GetString("Collectibles_Attic"),
              c.counted ? std::string(c.stored) + c.itemName + "," : std::string(c.stored))
        << c.stored;
  }
}

TEST(FindableObject, ARuleTakingOverTheFoundAnimationStopsEverySequenceAndKeepsTheObject) {
  Findable f("GameLogicFind", R"(<rule event="foundWillOut" item="cup" cancelstd="yes"/>)");
  f.AddFind("cup", "cup");
  f.s.logic->itemsToFind = 1;
  f.s.Build();
  auto* cup = f.P("cup");
  const Vec3 at = cup->transform().position();
  cup->Pick();
  // The count drops during Pick, before the animation that the rule cancels.
  EXPECT_EQ(f.Count("cup"), 0);
  f.s.fx.Step(45 * 4);
  ASSERT_NE(f.s.art->FindChild("cup"), nullptr);
  EXPECT_EQ(cup->transform().position(), at);
  EXPECT_EQ(cup->transform().localScale(), (Vec3{1, 1, 1}));
  // The word's removal was one of the component's sequences: it never ran.
  EXPECT_NE(f.s.list->GetElementWithName("cup", false), nullptr);
  // The entry stays listed with a count of 0, so the list never empties and the scene does not
  // end.
  EXPECT_FALSE(f.s.logic->isNullItems);
}

TEST(FindableObject, EachDepartureFromTheEmptiedListAnnouncesTheLastObject) {
  // Three objects share one name: the entry empties on the third find, and each object's own
  // departure then finds the list empty.
  Findable f("GameLogicFind", R"(<rule event="tapped" item="nothing"/>)");
  // The rule above names no bell, but passing rules is what makes Findable create a
  // GamePlayManager.
  for (const char* name : {"bell1", "bell2", "bell3"}) f.AddFind(name, "bell");
  f.s.logic->itemsToFind = 3;
  f.s.Build();
  ASSERT_EQ(f.Count("bell"), 3);
  // All three picks come before the first frame, so the count is already 0 when the first bell
  // departs.
  for (const char* name : {"bell1", "bell2", "bell3"}) f.P(name)->Pick();
  f.s.fx.Step(45 * 6);
  EXPECT_TRUE(f.s.logic->isNullItems);
  EXPECT_EQ(f.log.Count("event: didFindLastItem"), 3);
}

TEST(FindableObject, PairsOfFourMembersLeaveTheirEntryTwoAtATimeAndEndTheScene) {
  Findable f("GameLogicFindPair");
  // The unchecked cast relies on the controller name passed to Findable above.
  auto* pairs = static_cast<GameLogicFindPair*>(f.s.logic);
  for (int g = 0; g < 2; ++g)
    for (const char* m : {"a", "b", "c", "d"}) {
      std::string item = "g" + std::to_string(g);
      auto* o = f.s.AddObject(item + m, item);
      // Both the group and the shared item name are set before Build: the group decides which
      // members pair, the name gives them one entry.
      o->GetComponent<PickItem>()->group = g;
      pairs->allActiveItems.push_back(o);
    }
  pairs->firstElements = pairs->allActiveItems;
  pairs->itemsToFind = 8;
  f.s.Build();
  ASSERT_EQ(f.Count("g0"), 4);
  // Two different members of a group match in either order, here a with c and then d with b. The
  // groups alternate to show that their counts are separate: each goes 4, 2, 0.
  struct Pair {
    const char* first;
    const char* second;
    int left;  // the entry's count after the pair, -1 once it has left
  } order[] = {{"g0a", "g0c", 2}, {"g1b", "g1a", 2}, {"g0d", "g0b", 0}, {"g1c", "g1d", 0}};
  for (const auto& p : order) {
    f.P(p.first)->Pick();
    f.P(p.second)->Pick();
    // After one frame an emptied entry is still listed, hence 0 and not -1; it leaves during the
    // three seconds stepped below.
    f.s.fx.Step();
    EXPECT_EQ(f.Count(std::string(p.first).substr(0, 2)), p.left) << p.first << p.second;
  }
  f.s.fx.Step(45 * 3);
  EXPECT_TRUE(pairs->isNullItems);
  EXPECT_EQ(pairs->selectedItemsCount, 0);
  EXPECT_EQ(f.s.list->WordsCount(), 0);
}

TEST(FindableObject, AnObjectAddedWhilePlayingJoinsItsEntryOrGetsOneOfItsOwn) {
  Findable f;
  f.AddFind("cup", "cup");
  f.s.logic->itemsToFind = 1;
  f.s.Build();
  ASSERT_EQ(f.s.logic->selectedItemsCount, 1);
  // Both objects appear after Build, so neither is in play until AddItemToTextPanel takes it in.
  auto* twin = f.s.AddObject("cup2", "cup");
  auto* fresh = f.s.AddObject("lamp", "lamp");
  f.s.logic->AddItemToTextPanel(twin);
  EXPECT_EQ(f.Count("cup"), 2);
  f.s.logic->AddItemToTextPanel(fresh);
  EXPECT_EQ(f.Count("lamp"), 1);
  // Each added object raises the number left to find, even the twin that shares an entry: 1 + 2 =
  // 3.
  EXPECT_EQ(f.s.logic->selectedItemsCount, 3);
  for (auto* o : {twin, fresh}) {
    EXPECT_TRUE(objects::Contains(f.s.logic->activeItems, o)) << o->name();
    EXPECT_TRUE(o->GetComponent<Button>()->interactable) << o->name();
  }
  // Only a new entry adds its picture to what this pass played.
  const auto& played = f.s.logic->playedItemsNames;
  EXPECT_EQ(std::count(played.begin(), played.end(), "lamp"), 1);
  EXPECT_EQ(std::count(played.begin(), played.end(), "cup2"), 0);
  // Either cup may be picked for the shared entry, which drops from 2 to 1.
  f.P("cup")->Pick();
  EXPECT_EQ(f.Count("cup"), 1);
}

}  // namespace
}  // namespace hr
