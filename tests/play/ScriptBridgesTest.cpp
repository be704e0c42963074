/*
 * Calls the bridges that rule actions use and checks that they change the running find logic and
 * its objects. Build comes after the pool and the target count are set, and the bridges are
 * fetched through Current afterwards.
 */
#include <gtest/gtest.h>

#include "play/PickItem.h"
#include "scripting/ScriptHud.h"
#include "scripting/ScriptPlay.h"
#include "tests/play/PlayFixture.h"

namespace hr {
namespace {

TEST(ScriptBridges, RuleActionsReachTheLiveFindLogicAndItsObjects) {
  test::PlayFixture p;
  auto pool = p.AddObjects("o", 3);
  p.logic->firstElements = pool;
  p.logic->itemsToFind = 3;
  p.Build();
  auto* play = ScriptPlay::Current();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(ScriptHud::Current(), nullptr);
  EXPECT_TRUE(play->AnyItemsLeft());
  EXPECT_FALSE(play->IsDifferenceScene());
  auto& first = *pool[0];
  EXPECT_EQ(play->GetItemType(first), GameSettings::ItemType::active);
  play->SetItemType(first, GameSettings::ItemType::passive);
  EXPECT_EQ(first.GetComponent<PickItem>()->type, GameSettings::ItemType::passive);
  // Deactivating takes items out of play without counting them as found, so nothing is left
  // although the selected count stays at zero.
  for (auto& h : pool) play->DeactivateItem(*h);
  EXPECT_EQ(p.logic->selectedItemsCount, 0);
  EXPECT_FALSE(play->AnyItemsLeft());
  EXPECT_FALSE(play->ToRepo("key"));                              // no repository in this scene
  EXPECT_FALSE(ScriptHud::Current()->SetTaskHidden("o0", true));  // no panel runs
}

}  // namespace
}  // namespace hr
