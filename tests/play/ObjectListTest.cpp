#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "platform/base/Random.h"
#include "play/PickItem.h"
#include "tests/play/PlayFixture.h"

namespace hr {
namespace {

using test::PlayFixture;

int Count(const ObjectList& list, const SceneObject* o) {
  int n = 0;
  for (const auto& h : list) n += h.get() == o;
  return n;
}

TEST(PassTable, LastPairNotAboveThePassWinsAndBadPairsAreSkipped) {
  PlayFixture p;
  struct Case {
    const char* table;
    int pass;
    int expected;
  } cases[] = {
      {"2:6,4:8", 1, 0},       {"2:6,4:8", 3, 6},        {"2:6,4:8", 9, 8}, {"1:6,2:7,3:8", 2, 7},
      {"2:6,x:9,4:8,5", 5, 8}, {"2:6,4:oops,3:7", 4, 7}, {"", 3, 0},        {" 1 : 5 ,2:6", 1, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(p.logic->GetValueForPass(c.pass, c.table), c.expected) << c.table << " @" << c.pass;
}

TEST(ObjectList, FirstPassTakesTheWholeDesignerListEvenBeyondTheTable) {
  PlayFixture p;
  p.logic->firstElements = p.AddObjects("first", 12);
  p.AddObjects("other", 6);
  p.logic->itemsToFind = 8;
  p.Build();
  EXPECT_EQ(p.logic->selectedItems.size(), 12u);
  EXPECT_EQ(p.logic->itemsToFind, 12);
  EXPECT_EQ(p.logic->selectedItemsCount, 12);
  for (const auto& h : p.logic->firstElements) EXPECT_EQ(Count(p.logic->selectedItems, h.get()), 1);
  EXPECT_EQ(p.logic->playedItemsNames.size(), 12u);
}

TEST(ObjectList, LaterPassesComeFromThePassTable) {
  PlayFixture p;
  p.SetPasses(5);  // the sixth play: no designer list, a random choice
  p.logic->firstElements = p.AddObjects("first", 4);
  p.AddObjects("pool", 16);
  p.logic->adjustMaxItemsToFind = "1:4,6:7,9:10";
  p.Build();
  EXPECT_EQ(p.logic->itemsToFind, 7);
  EXPECT_EQ(p.logic->selectedItems.size(), 7u);
  for (const auto& h : p.logic->selectedItems) {
    EXPECT_EQ(Count(p.logic->selectedItems, h.get()), 1);
    EXPECT_TRUE(h->activeInHierarchy());
  }
}

TEST(ObjectList, ARandomFillPrefersObjectsNotPlayedBefore) {
  PlayFixture p;
  p.SetPasses(5);
  auto pool = p.AddObjects("o", 10);
  p.prefs.SetString("PlayedItems_Attic", "o0,o1,o2,o3,o4,");
  p.logic->itemsToFind = 4;
  p.Build();
  ASSERT_EQ(p.logic->selectedItems.size(), 4u);
  int fresh = 0;
  for (const auto& h : p.logic->selectedItems) fresh += h->name() >= "o5";
  EXPECT_GE(fresh, 1);  // the unused share is taken before the played ones
}

TEST(ObjectList, PassWindowsHideObjectsOutsideTheirPasses) {
  struct Case {
    int completed;
    bool fromThreeVisible;
    bool untilTwoVisible;
  } cases[] = {{0, false, true}, {1, false, true}, {2, true, false}, {5, true, false}};
  for (const auto& c : cases) {
    PlayFixture p;
    p.SetPasses(c.completed);
    p.AddObjects("o", 3);
    p.AddObject("late")->GetComponent<PickItem>()->fromPass = 3;
    p.AddObject("early")->GetComponent<PickItem>()->untilPass = 2;
    p.logic->itemsToFind = 5;
    p.logic->drawInactiveLimit = 10;
    p.Build();
    EXPECT_EQ(p.Visible("late"), c.fromThreeVisible) << "passes " << c.completed;
    EXPECT_EQ(p.Visible("early"), c.untilTwoVisible) << "passes " << c.completed;
    EXPECT_EQ(p.logic->allActiveItems.size(), 3u + c.fromThreeVisible + c.untilTwoVisible);
  }
}

TEST(ObjectList, AGroupTheChoiceNeverReachedKeepsOneMemberUnlessItSavesThemAll) {
  for (bool saveInactive : {false, true}) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      Random::Seed(seed);
      PlayFixture p;
      p.logic->firstElements = p.AddObjects("chosen", 3);
      auto members = p.AddObjects("member", 3);
      for (auto& m : members) objects::Remove(p.logic->allActiveItems, m.get());
      p.logic->exclusiveGroups.emplace_back("g", members, saveInactive);
      p.logic->itemsToFind = 3;
      p.Build();
      EXPECT_EQ(p.VisibleCount(members), saveInactive ? 3 : 1) << "seed " << seed;
    }
  }
}

TEST(ObjectList, AChosenGroupMemberHidesTheOthersAndIsNeverHiddenByAnotherGroup) {
  PlayFixture p;
  auto* need = p.AddObject("need");
  auto* rival = p.AddObject("rival");
  auto* partner = p.AddObject("partner");
  p.logic->needItems = {need};
  p.logic->firstElements = {rival};
  p.logic->exclusiveGroups.emplace_back("a", ObjectList{rival, need}, false);
  p.logic->exclusiveGroups.emplace_back("b", ObjectList{need, partner}, false);
  p.logic->itemsToFind = 3;
  p.logic->drawInactiveLimit = 10;
  p.Build();
  EXPECT_TRUE(need->activeInHierarchy());
  EXPECT_EQ(Count(p.logic->selectedItems, need), 1);
  EXPECT_FALSE(partner->activeInHierarchy());
}

TEST(ObjectList, TwinsOfAChosenObjectAreHiddenWhateverTheDecoysSay) {
  PlayFixture p;
  auto* one = p.AddObject("candle", "candle");
  auto* twin = p.AddObject("candle2", "candle");
  p.logic->firstElements = {one};
  p.logic->itemsToFind = 1;
  p.logic->drawInactive = true;
  p.logic->drawInactiveLimit = 50;
  p.Build();
  EXPECT_TRUE(one->activeInHierarchy());
  EXPECT_FALSE(twin->activeInHierarchy());
}

TEST(ObjectList, DecoysBeyondTheLimitAreHidden) {
  struct Case {
    int limit;
    int maxToDraw;
    int pool;
    int chosen;
    int decoys;
  } cases[] = {{5, 30, 20, 4, 6}, {0, 30, 40, 10, 21}, {-1, 0, 12, 4, 8}};
  for (const auto& c : cases) {
    int keep = GameSettings::maxActiveItemsToDraw;
    GameSettings::maxActiveItemsToDraw = c.maxToDraw;
    PlayFixture p;
    auto pool = p.AddObjects("o", c.pool);
    p.logic->firstElements.assign(pool.begin(), pool.begin() + c.chosen);
    p.logic->itemsToFind = c.chosen;
    p.logic->drawInactiveLimit = c.limit;
    p.Build();
    EXPECT_EQ(p.VisibleCount(p.logic->allActiveItems) - c.chosen, c.decoys) << "limit " << c.limit;
    GameSettings::maxActiveItemsToDraw = keep;
  }
}

TEST(ObjectList, NoDecoysHidesEveryUnchosenObject) {
  PlayFixture p;
  auto pool = p.AddObjects("o", 8);
  p.logic->firstElements.assign(pool.begin(), pool.begin() + 3);
  p.logic->itemsToFind = 3;
  p.Build();
  p.logic->drawInactive = false;
  p.logic->RemoveInactiveItems();
  EXPECT_EQ(p.VisibleCount(pool), 3);
}

TEST(ObjectList, APoolSmallerThanTheCountEndsWithWhatThereIs) {
  PlayFixture p;
  p.SetPasses(5);
  auto pool = p.AddObjects("o", 3);
  p.logic->itemsToFind = 10;
  p.Build();
  EXPECT_EQ(p.logic->selectedItems.size(), 3u);
  EXPECT_EQ(p.logic->itemsToFind, 3);
}

TEST(ObjectList, DesignerListsAreCopiedNotShared) {
  PlayFixture p;
  p.logic->firstElements = p.AddObjects("o", 3);
  p.logic->itemsToFind = 3;
  p.Build();
  p.logic->selectedItems.clear();
  EXPECT_EQ(p.logic->firstElements.size(), 3u);
}

}  // namespace
}  // namespace hr
