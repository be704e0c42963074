/*
 * Checks the find-the-differences mode, where an object exists as two twins and a drawn pair has
 * one of them invisible. Differences builds such a scene from a number of pairs and extra JSON
 * settings. A test first adjusts passes, lists or limits and then calls Build, which makes the
 * draw; drawn pairs move from levelRight and levelLeft to the selected lists. Picks are followed
 * by a few steps before their results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/PickItem.h"
#include "tests/play/ModeScene.h"

namespace hr {
namespace {

// A differences scene with `pairs` twins side by side; pair k spans x from k to k + 0.05 of the
// level's width.
struct Differences {
  explicit Differences(int pairs, const std::string& fields = {})
      : s("GameLogicDifference", R"("levelSize": [1000, 500], "circle": "DifferenceCircle")" +
                                     (fields.empty() ? "" : ", " + fields)) {
    diff = static_cast<GameLogicDifference*>(s.logic);
    for (int k = 0; k < pairs; ++k) {
      std::string name = "d" + std::to_string(k);
      // Twins share one name, so they are told apart by diffPair and by the list they are in.
      auto* right = s.AddObject(name, name);
      auto* left = s.AddObject(name, name);
      for (auto* o : {right, left}) {
        // Pair 3 spans 0.31 to 0.36 of the width, or 310 to 360 on a level 1000 wide.
        o->rect()->anchorMin = {0.1f * float(k) + 0.01f, 0.2f};
        o->rect()->anchorMax = {0.1f * float(k) + 0.06f, 0.3f};
      }
      right->GetComponent<PickItem>()->diffPair = left;
      left->GetComponent<PickItem>()->diffPair = right;
      diff->levelRight.push_back(right);
      diff->levelLeft.push_back(left);
    }
  }
  // The missing twin is hidden by zero alpha and stays an active object, so it can still be
  // tapped.
  static bool Opaque(const Handle<SceneObject>& h) {
    return h->GetComponent<UIImage>()->color.a != 0;
  }
  std::string Shown() const { return s.list->gameObject().GetComponent<Text>()->text; }

  test::ModeScene s;
  GameLogicDifference* diff = nullptr;
};

TEST(Differences, EachPassDrawsItsCountAndShowsOneTwinOfEveryPair) {
  // The rule is looked up by the coming play, one more than the passes: 2 passes make play 3,
  // which falls under 2:4 and draws 4, and 3 passes make play 4, which draws 5.
  const std::pair<int, int> byPass[] = {{0, 3}, {1, 4}, {2, 4}, {3, 5}, {5, 6}, {9, 6}};
  for (auto [passes, count] : byPass) {
    SCOPED_TRACE("after " + std::to_string(passes) + " passes");
    Differences d(10, R"("adjustMaxItemsToFind": "1:3,2:4,4:5,6:6")");
    d.s.SetPasses(passes);
    d.s.Build();
    ASSERT_EQ(d.diff->selectedItemsRight.size(), size_t(count));
    ASSERT_EQ(d.diff->selectedItemsLeft.size(), size_t(count));
    EXPECT_EQ(d.diff->selectedItemsCount, count);
    for (size_t i = 0; i < size_t(count); ++i) {
      const auto& right = d.diff->selectedItemsRight[i];
      const auto& left = d.diff->selectedItemsLeft[i];
      EXPECT_EQ(right->GetComponent<PickItem>()->diffPair.get(), left.get());
      EXPECT_NE(Differences::Opaque(right), Differences::Opaque(left)) << right->name();
      EXPECT_TRUE(right->GetComponent<Button>()->interactable);
      EXPECT_TRUE(left->GetComponent<UIImage>()->raycastTarget);
    }
    int shown = 0;
    for (auto* o : d.s.art->children()) shown += o->activeSelf();
    EXPECT_EQ(shown, 2 * count);  // no decoy limit: every pair not in play is hidden
  }
}

TEST(Differences, TheDrawKeepsToItsBandAndItsGroupsAndStopsWhenNothingQualifies) {
  // Pairs 0..3 lie inside the band, 4..9 outside; pairs 0 and 1 form an exclusive group.
  Differences d(10, R"("adjustMaxItemsToFind": "1:6", "rects": [[0, 0, 400, 500]])");
  // The band ends at 400, past pair 3 (310 to 360) and before pair 4, which starts at 410. Of the
  // four inside, the group allows one of its two, leaving three to draw.
  d.diff->exclusiveGroups.push_back(
      ExclusiveGroup("g", {d.diff->levelRight[0], d.diff->levelRight[1]}, false));
  d.s.SetPasses(7);
  d.s.Build();
  EXPECT_EQ(d.diff->itemsInFocus.size(), 4u);
  ASSERT_EQ(d.diff->selectedItemsRight.size(), 3u);  // six asked, three may be drawn
  int fromGroup = 0;
  for (const auto& h : d.diff->selectedItemsRight) {
    EXPECT_LT(h->rect()->anchorMax.x, 0.4f) << h->name();
    fromGroup += h->name() == "d0" || h->name() == "d1";
  }
  EXPECT_EQ(fromGroup, 1);
  // The count follows what was drawn, not the six asked for; otherwise it could not reach zero and
  // end the level.
  EXPECT_EQ(d.diff->selectedItemsCount, 3);
}

TEST(Differences, TwinsAreFoundByTheirPairWhateverTheListsOrder) {
  Differences d(4, R"("adjustMaxItemsToFind": "1:4")");
  // After the reversal index 2 holds pair 2 on the right and pair 1 on the left, so matching by
  // index would join strangers.
  std::reverse(d.diff->levelLeft.begin(), d.diff->levelLeft.end());
  auto* seeded = d.diff->levelRight[2]->GetComponent<UIImage>();
  seeded->color.a = 0;  // a twin already transparent keeps the pair as it is
  d.s.SetPasses(5);
  d.s.Build();
  ASSERT_EQ(d.diff->selectedItemsRight.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(d.diff->selectedItemsRight[i]->GetComponent<PickItem>()->diffPair.get(),
              d.diff->selectedItemsLeft[i].get());
  auto* twin = d.diff->levelRight.empty() ? nullptr : d.diff->levelRight[0].get();
  EXPECT_EQ(twin, nullptr);  // every drawn pair left the candidates
  EXPECT_EQ(seeded->color.a, 0);
  auto* seededTwin =
      seeded->gameObject().GetComponent<PickItem>()->diffPair->GetComponent<UIImage>();
  EXPECT_NE(seededTwin->color.a, 0);
}

TEST(Differences, ATapCirclesBothTwinsAndCountsOnceAndTheLastSaysWellDone) {
  Differences d(3, R"("adjustMaxItemsToFind": "1:3")");
  d.diff->firstElements = d.diff->levelRight;
  d.s.Build();
  EXPECT_EQ(d.Shown(), "3 differences");
  // Copies of the handles, because a pick removes the pair from the selected lists.
  auto right0 = d.diff->selectedItemsRight[0];
  auto left0 = d.diff->selectedItemsLeft[0];
  // Both twins tapped twice in one frame: one difference.
  right0->GetComponent<PickItem>()->Pick();
  left0->GetComponent<PickItem>()->Pick();
  right0->GetComponent<PickItem>()->Pick();
  d.s.fx.Step(2);
  EXPECT_EQ(d.diff->selectedItemsCount, 2);
  EXPECT_TRUE(right0->GetComponent<PickItem>()->isPick);
  EXPECT_TRUE(left0->GetComponent<PickItem>()->isPick);
  EXPECT_FALSE(right0->GetComponent<Button>()->interactable);
  EXPECT_FALSE(left0->GetComponent<Button>()->interactable);
  EXPECT_EQ(d.diff->selectedItemsRight.size(), 2u);
  EXPECT_EQ(d.diff->selectedItemsLeft.size(), 2u);
  int circles = 0;
  for (auto* o : d.s.art->children()) circles += o->name() == "DifferenceCircle";
  EXPECT_EQ(circles, 2);
  EXPECT_EQ(d.Shown(), "2 differences");

  // A rule taking out a difference no longer in play changes nothing.
  d.diff->DeactivateItem(right0.get());
  EXPECT_EQ(d.diff->selectedItemsCount, 2);
  // Taking out a difference still in play lowers the count without a pick.
  d.diff->DeactivateItem(d.diff->selectedItemsRight[0].get());
  EXPECT_EQ(d.diff->selectedItemsCount, 1);
  EXPECT_EQ(d.Shown(), "1 differences");

  // Either twin finds the pair; this time it is the left one.
  d.diff->selectedItemsLeft[0]->GetComponent<PickItem>()->Pick();
  d.s.fx.Step(2);
  EXPECT_EQ(d.diff->selectedItemsCount, 0);
  EXPECT_TRUE(d.diff->isNullItems);
  EXPECT_EQ(d.Shown(), "Well done!");
  d.s.fx.Step();
  EXPECT_TRUE(d.diff->isEndGame);
}

TEST(Differences, TheDecoyLimitKeepsOneUnchosenPairMoreThanItSays) {
  // Twelve pairs less three drawn leave nine that could stay. A limit of 2 keeps three and 5 keeps
  // six, -1 hides them all, and 0 does not mean none: with at most 8 to draw, six stay.
  struct Case {
    int limit;
    int maxToDraw;
    int stay;
  } cases[] = {{2, 0, 3}, {5, 30, 6}, {0, 8, 6}, {-1, 30, 0}};
  for (const auto& c : cases) {
    // A static shared by the whole program, so it is put back right after Build, before an
    // assertion can leave the test.
    int keep = GameSettings::maxActiveItemsToDraw;
    GameSettings::maxActiveItemsToDraw = c.maxToDraw;
    Differences d(12, R"("adjustMaxItemsToFind": "1:3")");
    d.diff->drawInactiveLimit = c.limit;
    d.s.Build();
    GameSettings::maxActiveItemsToDraw = keep;
    ASSERT_EQ(d.diff->selectedItemsRight.size(), 3u);
    int stay = 0;
    for (const auto& right : d.diff->levelRight) {
      if (objects::Contains(d.diff->selectedItemsRight, right.get())) continue;
      auto* left = right->GetComponent<PickItem>()->diffPair.get();
      // A decoy must be present or absent in both pictures, or it would become a difference of its
      // own.
      EXPECT_EQ(right->activeSelf(), left->activeSelf()) << right->name();
      stay += right->activeSelf();
    }
    EXPECT_EQ(stay, c.stay) << "limit " << c.limit << ", at most " << c.maxToDraw;
  }
}

}  // namespace
}  // namespace hr
