/*
 * Exercises the find controller's pass table and its building of the object list: who is chosen,
 * who stays visible as a decoy, and what counts are left behind. A list test fills the pool and
 * the controller's fields through PlayFixture, stores the completed passes if it needs a later
 * pass, and then calls Build, which reads all of that at once. Fields set after Build have no part
 * in the choice. Results are read from selectedItems, allActiveItems and itemsToFind, and from
 * whether the scene objects are active.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/GameSettings.h"
#include "platform/base/Random.h"
#include "play/PickItem.h"
#include "tests/play/PlayFixture.h"

namespace hr {
namespace {

using test::CataloguedAttic;
using test::PlayFixture;

// Compares by object identity, not by name. A result of 1 therefore says two things, that the
// object was chosen and that it was not chosen twice, while 0 means it is absent.
int Count(const ObjectList& list, const SceneObject* o) {
  int n = 0;
  for (const auto& h : list) n += h.get() == o;
  return n;
}

// In "2:6,4:8" pass 1 lies below both keys and gives 0, pass 3 reaches only key 2 and gives 6, and
// pass 9 reaches both and gives 8. A pair with a bad key, a bad value or no colon drops out alone:
// with "4:oops" gone, pass 4 falls back to 3:7. Spaces around the numbers are accepted.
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

// No pass is stored, so this is the first play. The designer list has twelve objects and only
// eight are asked for; the list wins, and itemsToFind is raised to 12 so that the counter agrees
// with it.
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

// Table keys count the play in progress, which is the completed passes plus one. Five completed
// passes make play 6, so "6:7" applies and gives 7; looking up 5 itself would stop at "1:4" and
// give 4.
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

// Five of the ten objects are stored as played, under a key that ends in the scene's name.
TEST(ObjectList, ARandomFillPrefersObjectsNotPlayedBefore) {
  PlayFixture p;
  p.SetPasses(5);
  auto pool = p.AddObjects("o", 10);
  p.prefs.SetString("PlayedItems_Attic", "o0,o1,o2,o3,o4,");
  p.logic->itemsToFind = 4;
  p.Build();
  ASSERT_EQ(p.logic->selectedItems.size(), 4u);
  int fresh = 0;
  // This is a text comparison and works only while the indices have one digit: "o10" would sort
  // before "o5" and count as played.
  for (const auto& h : p.logic->selectedItems) fresh += h->name() >= "o5";
  EXPECT_GE(fresh, 1);  // the unused share is taken before the played ones
}

// Both bounds are inclusive and are compared with the completed passes plus one. After one pass
// the play is 2, so untilPass 2 still shows its object; after two it is 3, which hides that object
// and brings in the one with fromPass 3. Five objects are asked for and only four are eligible, so
// a hidden object can't be put down to the choice or to the decoy limit.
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
    // The flags add as 0 or 1. An object outside its window must leave the pool too, not just be
    // switched off, or a later fill could pick it.
    EXPECT_EQ(p.logic->allActiveItems.size(), 3u + c.fromThreeVisible + c.untilTwoVisible);
  }
}

// The last argument of the group decides the outcome: false leaves one of its three members
// visible, true leaves all three. Several seeds are tried so that the result doesn't hang on one
// random draw.
TEST(ObjectList, AGroupTheChoiceNeverReachedKeepsOneMemberUnlessItSavesThemAll) {
  for (bool saveInactive : {false, true}) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      Random::Seed(seed);
      PlayFixture p;
      p.logic->firstElements = p.AddObjects("chosen", 3);
      auto members = p.AddObjects("member", 3);
      // AddObject has put the members in the pool. Taking them out again makes sure the choice
      // can't reach them, so only the group's own handling decides what is seen.
      for (auto& m : members) objects::Remove(p.logic->allActiveItems, m.get());
      p.logic->exclusiveGroups.emplace_back("g", members, saveInactive);
      p.logic->itemsToFind = 3;
      p.Build();
      EXPECT_EQ(p.VisibleCount(members), saveInactive ? 3 : 1) << "seed " << seed;
    }
  }
}

// The needed object shares one group with a designer choice and another with a bystander. Choosing
// "rival" would normally hide the rest of group "a", but a needed object has to survive that.
// Being chosen, it hides "partner" in group "b", although the limit of 10 would have room for it
// as a decoy.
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

// Twins are objects with the same itemName under different object names. A visible twin would look
// like a valid find, so it has to go even though decoys are on and the limit of 50 leaves ample
// room.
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

// A limit of 5 leaves 6 decoys. With a limit of 0 the number comes from maxActiveItemsToDraw: 30
// less the 10 chosen is 20, and 21 stay. With -1 nothing is cut, so all 12 - 4 = 8 unchosen
// objects remain.
TEST(ObjectList, DecoysBeyondTheLimitAreHidden) {
  struct Case {
    int limit;
    int maxToDraw;
    int pool;
    int chosen;
    int decoys;
  } cases[] = {{5, 30, 20, 4, 6}, {0, 30, 40, 10, 21}, {-1, 0, 12, 4, 8}};
  for (const auto& c : cases) {
    // The setting is global to the process, so it is put back at the end of each round. The check
    // in between must stay an EXPECT: a failing ASSERT would return early and leave the changed
    // value to later tests.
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

// The build runs with the fixture's decoys on, and only then are they turned off and the clean-up
// called directly. This tests that step by itself: it has to hide the five unchosen objects and
// leave the three chosen ones.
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

// The fill has to stop when the pool runs dry, and itemsToFind must come down from 10 to 3, or the
// scene would wait for finds that can't happen.
TEST(ObjectList, APoolSmallerThanTheCountEndsWithWhatThereIs) {
  PlayFixture p;
  p.SetPasses(5);
  auto pool = p.AddObjects("o", 3);
  p.logic->itemsToFind = 10;
  p.Build();
  EXPECT_EQ(p.logic->selectedItems.size(), 3u);
  EXPECT_EQ(p.logic->itemsToFind, 3);
}

// Finds empty the chosen list during play. If it shared storage with the designer list, or had
// been moved from it, clearing it here would empty firstElements as well.
TEST(ObjectList, DesignerListsAreCopiedNotShared) {
  PlayFixture p;
  p.logic->firstElements = p.AddObjects("o", 3);
  p.logic->itemsToFind = 3;
  p.Build();
  p.logic->selectedItems.clear();
  EXPECT_EQ(p.logic->firstElements.size(), 3u);
}

// True if each object of `list` is in `chosen` exactly once. Extra objects in `chosen` don't
// matter and an empty `list` passes, so callers check the size separately.
bool AllOf(const ObjectList& list, const ObjectList& chosen) {
  for (const auto& h : list)
    if (Count(chosen, h.get()) != 1) return false;
  return true;
}

// The designer lists of the first four passes, of these sizes, given to the controller.
std::array<ObjectList, 4> SetDesignerLists(PlayFixture& p, std::array<int, 4> sizes) {
  // A braced list is evaluated from left to right, so the objects enter the pool in the order
  // first to fourth.
  std::array<ObjectList, 4> lists = {
      p.AddObjects("first", sizes[0]), p.AddObjects("second", sizes[1]),
      p.AddObjects("third", sizes[2]), p.AddObjects("fourth", sizes[3])};
  p.logic->firstElements = lists[0];
  p.logic->secondElements = lists[1];
  p.logic->thirdElements = lists[2];
  p.logic->fourthElements = lists[3];
  return lists;
}

// The four lists have different lengths, so the size alone gives away a wrong list. A needed
// object let in would show as well: value 2 must give 3 objects, not 4. No pass is stored, so
// values 2 to 4 also prove that the catalogue overrides the saved progress.
TEST(ObjectList, ACataloguePassValuePlaysThatDesignerListAloneEvenWithNeedObjects) {
  for (int passValue = 1; passValue <= 4; ++passValue) {
    CataloguedAttic attic("pass=\"" + std::to_string(passValue) + "\"");
    PlayFixture p;
    attic.Join();
    p.logic->needItems = {p.AddObject("need")};
    const auto lists = SetDesignerLists(p, {2, 3, 4, 5});
    p.logic->itemsToFind = 8;
    p.Build();
    const ObjectList& expected = lists[passValue - 1];
    EXPECT_EQ(p.logic->selectedItems.size(), expected.size()) << "pass value " << passValue;
    EXPECT_TRUE(AllOf(expected, p.logic->selectedItems)) << "pass value " << passValue;
    EXPECT_EQ(p.logic->itemsToFind, static_cast<int>(expected.size()));
  }
}

TEST(ObjectList, EachOfTheFirstFourPassesTakesItsOwnDesignerList) {
  struct Case {
    bool everCompleted;
    int completed;
    int list;  // 0-3: that designer list; -1: a random fill from the pool
  } cases[] = {{false, 0, 0}, {true, 1, 1},  {true, 2, 2},
               {true, 3, 3},  {true, 0, -1}, {true, 4, -1}};
  for (const auto& c : cases) {
    PlayFixture p;
    // Storing 0 is not the same as storing nothing. Without the key the first designer list is
    // used; with a stored 0 the scene counts as played before and gets a random fill.
    if (c.everCompleted) p.SetPasses(c.completed);
    const auto lists = SetDesignerLists(p, {3, 3, 3, 3});
    p.logic->itemsToFind = 3;
    p.Build();
    ASSERT_EQ(p.logic->selectedItems.size(), 3u) << "completed " << c.completed;
    // For a random fill c.list is -1, which no index equals, so none of the four lists may turn up
    // whole.
    for (int l = 0; l < 4; ++l)
      EXPECT_EQ(AllOf(lists[l], p.logic->selectedItems), l == c.list)
          << "completed " << c.completed << ", list " << l;
  }
}

// Row one takes 3 from groups and 8 unplayed singles, 11 in all, one above the 10 asked for. Row
// three takes 5 from groups, 4 singles and 1 played object. In the last row half of 6 unplayed
// allows only 3 singles, so with 3 from groups the played ones must supply the missing 4.
TEST(ObjectList, ARandomFillTakesItsGroupAndSingleSharesByPass) {
  // Ten groups with one member in the pool feed the group share, the unplayed singles the single
  // share (at most half of them), five played singles the shortfall. The second and third passes
  // have empty designer lists, so they fall through to the fill.
  struct Case {
    int completed;
    int unplayed;
    int fromGroups;
    int fromPlayed;
    size_t chosen;
  } cases[] = {
      {0, 20, 3, 0, 11}, {1, 20, 3, 0, 11}, {2, 20, 5, 1, 10}, {6, 20, 5, 1, 10}, {0, 6, 3, 4, 10},
  };
  for (const auto& c : cases) {
    PlayFixture p;
    p.SetPasses(c.completed);
    ObjectList grouped;
    for (int g = 0; g < 10; ++g) {
      auto* member = p.AddObject("grouped" + std::to_string(g));
      auto* outside = p.AddObject("outside" + std::to_string(g));
      // With its partner out of the pool, a group can contribute only its "grouped" member, so
      // counting those members gives the whole group share.
      objects::Remove(p.logic->allActiveItems, outside);
      p.logic->exclusiveGroups.emplace_back("g" + std::to_string(g), ObjectList{member, outside},
                                            false);
      grouped.push_back(member);
    }
    p.AddObjects("single", c.unplayed);
    auto played = p.AddObjects("played", 5);
    p.prefs.SetString("PlayedItems_Attic", "played0,played1,played2,played3,played4,");
    p.logic->itemsToFind = 10;
    p.Build();
    int fromGroups = 0, fromPlayed = 0;
    for (const auto& h : grouped) fromGroups += Count(p.logic->selectedItems, h.get());
    for (const auto& h : played) fromPlayed += Count(p.logic->selectedItems, h.get());
    EXPECT_EQ(fromGroups, c.fromGroups) << "completed " << c.completed << ", " << c.unplayed;
    EXPECT_EQ(fromPlayed, c.fromPlayed) << "completed " << c.completed << ", " << c.unplayed;
    EXPECT_EQ(p.logic->selectedItems.size(), c.chosen) << "completed " << c.completed;
  }
}

// Each route object names the step it belongs to, and only a match with the stored step brings it
// in. "routeEnded" matches neither, so both stay out.
TEST(ObjectList, OnlyTheRouteObjectsOfTheCurrentStepAreChosen) {
  const std::string route =
      "<routePoint step='s1' location='Attic'/><routePoint step='s2' location='Attic'/>";
  struct Case {
    std::string storedStep;
    bool firstChosen;
    bool secondChosen;
  } cases[] = {{"s1", true, false}, {"s2", false, true}, {"routeEnded", false, false}};
  for (const auto& c : cases) {
    CataloguedAttic attic("", route);
    PlayFixture p;
    p.prefs.SetString("routeStep", c.storedStep);
    attic.Join();
    auto* first = p.AddObject("letter");
    auto* second = p.AddObject("ticket");
    // Out of the pool, the two can be chosen only through routeItems and not by chance.
    for (auto* o : {first, second}) objects::Remove(p.logic->allActiveItems, o);
    first->GetComponent<PickItem>()->routeStep = "s1";
    second->GetComponent<PickItem>()->routeStep = "s2";
    p.logic->routeItems = {first, second};
    p.logic->firstElements = p.AddObjects("o", 3);
    p.logic->itemsToFind = 3;
    p.Build();
    EXPECT_EQ(Count(p.logic->selectedItems, first), c.firstChosen ? 1 : 0) << c.storedStep;
    EXPECT_EQ(Count(p.logic->selectedItems, second), c.secondChosen ? 1 : 0) << c.storedStep;
  }
}

// An even draw of four from twenty would hold both prime objects in about 3% of builds (4 x 3 out
// of 20 x 19), so passing with six seeds can't be put down to luck.
TEST(ObjectList, PrimeObjectsAreTakenFirstByARandomFill) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Random::Seed(seed);
    PlayFixture p;
    p.SetPasses(0);  // played before, so a random fill, whose single share has room for both
    auto pool = p.AddObjects("o", 20);
    for (int i : {7, 13}) pool[size_t(i)]->GetComponent<PickItem>()->isPrime = true;
    p.logic->itemsToFind = 4;
    p.Build();
    ASSERT_EQ(p.logic->selectedItems.size(), 4u);
    EXPECT_EQ(Count(p.logic->selectedItems, pool[7].get()), 1) << "seed " << seed;
    EXPECT_EQ(Count(p.logic->selectedItems, pool[13].get()), 1) << "seed " << seed;
  }
}

// An object without a contour can't be shown as a picture to look for. In picture mode it leaves
// the pool and is hidden; otherwise it stays visible, chosen or not, because the limit of 10 has
// room for it.
TEST(ObjectList, PictureModeLeavesObjectsWithoutContourOutOfThePool) {
  for (bool pictureMode : {false, true}) {
    PlayFixture p;
    p.AddObjects("o", 4);
    p.AddObject("shapeless")->GetComponent<PickItem>()->noContour = true;
    p.logic->isFindImage = pictureMode;
    p.logic->itemsToFind = 3;
    p.logic->drawInactiveLimit = 10;
    p.Build();
    EXPECT_EQ(p.Visible("shapeless"), !pictureMode) << "picture mode " << pictureMode;
    EXPECT_EQ(p.logic->allActiveItems.size(), pictureMode ? 4u : 5u);
  }
}

}  // namespace
}  // namespace hr
