#include <gtest/gtest.h>

#include "hud/GameButtonsPanel.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Pieces off their home or not upright.
int Wrong(const GameLogicPuzzle& puzzle) {
  int n = 0;
  for (auto* o : objects::Raw(puzzle.allActiveItems)) {
    auto* piece = o->GetComponent<PuzzlePick>();
    n += !piece->IsHome() + !piece->IsUpright();
  }
  return n;
}

// The Harbour's puzzle solved by the hint button alone, one tap each time the cooldown is over:
// every hint puts at least one thing right, and the last ends the puzzle once.
TEST(HintHarbour, HintsAloneSolveThePuzzle) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.JumpToLocation("Harbour", "harbour"));
  h.Step(30);
  auto* puzzle = GameLogicPuzzle::Instance.get();
  auto* panel = GameButtonsPanel::Instance.get();
  ASSERT_TRUE(puzzle && panel);
  int wrong = Wrong(*puzzle);
  ASSERT_GT(wrong, 0);
  int hints = 0;
  while (!puzzle->endGame && hints < 2 * puzzle->PieceCount()) {
    ASSERT_TRUE(h.Tap("GuiCanvas/GuiPanel/HintButton"));
    ++hints;
    h.Step(4 * 45 + 2);
    EXPECT_EQ(panel->countHint, hints);
    const int now = Wrong(*puzzle);
    EXPECT_LT(now, wrong) << "hint " << hints;
    wrong = now;
  }
  EXPECT_TRUE(puzzle->endGame);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(h.log().Count("event: didFindLastItem"), 1);
  EXPECT_TRUE(h.StepUntilScene("Harbour", 1));
  int frames = 0;
  while (!SceneObject::Find("DialogCanvas/EndScreen") && frames < 200) h.Step(), ++frames;
  EXPECT_TRUE(SceneObject::Find("DialogCanvas/EndScreen"));
}

}  // namespace
}  // namespace hr
