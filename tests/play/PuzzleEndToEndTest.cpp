#include <gtest/gtest.h>

#include "core/HelpFunctions.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The dragged piece follows the finger until it is let go.
void Drag(test::GameHarness& h, SceneObject& piece, Vec2 to) {
  h.Drag(test::GameHarness::ScreenCentre(piece), to, 10, [&] {
    EXPECT_LT(Vec2::Distance(test::GameHarness::ScreenCentre(piece), to), 2) << piece.name();
  });
}

std::vector<PuzzlePick*> Pieces() {
  std::vector<PuzzlePick*> out;
  for (auto* o : objects::Raw(GameLogicPuzzle::Instance->allActiveItems))
    out.push_back(o->GetComponent<PuzzlePick>());
  return out;
}

void Settle(test::GameHarness& h) {
  for (int i = 0; i < 120; ++i) {
    bool busy = false;
    for (auto* p : Pieces()) busy = busy || p->runningSequences() > 0 || !p->isTargetable;
    if (!busy) return;
    h.Step();
  }
}

// The harbour played as a player would: drags bring each piece home, taps turn it upright.
TEST(PuzzleEndToEnd, HarbourSolvedByDragsAndTapsEndsWithItsPassStarsAndRouteStep) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.JumpToLocation("Harbour", "harbour"));
  h.Step(30);
  auto* puzzle = GameLogicPuzzle::Instance.get();
  ASSERT_NE(puzzle, nullptr);
  EXPECT_TRUE(puzzle->isSwapableAndRotating);
  // The catalogue's 160-unit pieces with 80 and 120 margins: 7 x 3 on a wide screen.
  EXPECT_EQ(puzzle->columnCount, 7);
  EXPECT_EQ(puzzle->rowCount, 3);
  ASSERT_EQ(puzzle->PieceCount(), 21);
  EXPECT_EQ(puzzle->findText->text, "Solve the puzzle");
  // No pre-script here, so the clock has been counting from the start.
  EXPECT_TRUE(puzzle->isPrescriptEnds);
  EXPECT_GT(puzzle->sec, 0.5f);
  // Nothing counts finds in a puzzle: the panel shows no found counter.
  auto* counter = SceneObject::Find("GuiCanvas/GuiPanel")->FindChild("Counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_FALSE(counter->activeSelf());

  for (Vec2 place : puzzle->startPositions) {
    PuzzlePick *owner = nullptr, *there = nullptr;
    for (auto* p : Pieces()) {
      if (Vec2::Distance(p->startPosition, place) < 1) owner = p;
      if (Vec2::Distance(p->position(), place) < 1) there = p;
    }
    ASSERT_TRUE(owner && there);
    if (owner == there) continue;
    Drag(h, owner->gameObject(), test::GameHarness::ScreenCentre(there->gameObject()));
    Settle(h);
    EXPECT_TRUE(owner->IsHome()) << owner->gameObject().name();
  }
  for (auto* p : Pieces()) EXPECT_EQ(p->IsHome(), true) << p->gameObject().name();
  int taps = 0;
  for (auto* p : Pieces())
    while (!p->IsUpright() && taps < 100) {
      h.Tap(p->gameObject());
      ++taps;
      Settle(h);
    }
  ASSERT_TRUE(puzzle->endGame);
  EXPECT_EQ(puzzle->findText->text, "Well done!");
  EXPECT_EQ(h.log().Count("event: didFindLastItem"), 1);

  auto* end = SceneObject::Find("DialogCanvas");
  ASSERT_NE(end, nullptr);
  int frames = 0;
  while (!SceneObject::Find("DialogCanvas/EndScreen") && frames < 200) h.Step(), ++frames;
  EXPECT_NEAR(frames, 2 * 45, 4);  // the solved picture stays on screen for 2 s
  auto* next = SceneObject::Find("DialogCanvas/EndScreen/Panel/Next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(h.game().prefs().GetInt("FindGameHarbour"), 1);
  EXPECT_GE(HelpFunctions::GetStarsForLevel("Harbour"), 1);
  EXPECT_TRUE(h.log().Contains("EndGame: LevelEnded"));
  h.Step(30);
  h.Tap(*next);
  h.Step(5);
  // The route goes on to the market.
  EXPECT_EQ(h.game().prefs().GetString("routeStep"), "market");
}

}  // namespace
}  // namespace hr
