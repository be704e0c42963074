#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/GameButtonsPanel.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "tests/play/PuzzleFixture.h"

namespace hr {
namespace {

using test::PuzzleKind;

// The puzzle of the play tests with the hint's panel beside it. Arrange() puts every piece home
// and upright with its flags set, without ending the puzzle, so a test undoes what it needs.
struct PuzzleHint {
  explicit PuzzleHint(PuzzleKind kind) : p(kind) {
    p.Start();
    panel = SceneObject::Create("GuiPanel", nullptr, true)->AddComponent<GameButtonsPanel>();
    p.Step();
    panel->levelType = GameSettings::LevelType::Puzzle;
    Arrange();
  }
  void Arrange() {
    for (auto* piece : p.Pieces()) {
      piece->setPosition(piece->startPosition);
      piece->gameObject().transform().setLocalRotation(0);
    }
    std::fill(p.logic->puzzlesWithCorrectPosition.begin(),
              p.logic->puzzlesWithCorrectPosition.end(), 1);
    std::fill(p.logic->puzzlesWithCorrectRotation.begin(),
              p.logic->puzzlesWithCorrectRotation.end(), 1);
  }
  PuzzlePick& Piece(int number) { return *p.Piece(number); }
  float Angle(int number) { return Piece(number).gameObject().transform().localRotation(); }
  void Turn(int number, float angle) {
    Piece(number).gameObject().transform().setLocalRotation(angle);
    p.logic->puzzlesWithCorrectRotation[number - 1] = 0;
  }
  void Move(int number, Vec2 to) {
    Piece(number).setPosition(to);
    p.logic->puzzlesWithCorrectPosition[number - 1] = 0;
  }
  bool Found() const { return panel->useHints && panel->countHint == 1; }

  test::PuzzleFixture p;
  GameButtonsPanel* panel = nullptr;
};

// A turned piece turns one step of 5 degrees a frame, always the same way, until it is within a
// step of upright; then it snaps to 0, is marked upright and the puzzle's own check runs.
TEST(PuzzleHint, ATurnedPieceTurnsAStepAFrameThenSnapsUprightAndThePuzzleIsChecked) {
  struct Case {
    PuzzleKind kind;
    float angle;
    int steps;  // frames of turning before the snap
  } cases[] = {{PuzzleKind::SwapAndTurn, 270, 17}, {PuzzleKind::Turn, 90, 53},
               {PuzzleKind::Turn, -90, 17},        {PuzzleKind::Turn, 450, 53},
               {PuzzleKind::SwapAndTurn, 3, 0},    {PuzzleKind::Turn, 5, 0},
               {PuzzleKind::Turn, 355, 0},         {PuzzleKind::Turn, 6, 70},
               {PuzzleKind::Turn, 350, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.kind)) + " at " + std::to_string(c.angle));
    PuzzleHint s(c.kind);
    s.Turn(7, c.angle);
    s.panel->HintButton();
    ASSERT_TRUE(s.Found());
    float expected = std::fmod(std::fmod(c.angle, 360.f) + 360.f, 360.f);
    for (int i = 0; i < c.steps; ++i) {
      expected += 5;
      EXPECT_NEAR(s.Angle(7), expected, 0.01f) << "step " << i;
      EXPECT_EQ(s.p.logic->puzzlesWithCorrectRotation[6], 0);
      s.p.Step();
    }
    EXPECT_EQ(s.Angle(7), 0);
    EXPECT_EQ(s.p.logic->puzzlesWithCorrectRotation[6], 1);
    EXPECT_TRUE(s.p.logic->endGame);
  }
}

// Turn only: the rotation check ends the puzzle whatever the place flags say; swap and turn:
// both must be right.
TEST(PuzzleHint, TheCheckAfterTheTurnIsTheOneOfThePuzzlesKind) {
  for (auto kind : {PuzzleKind::Turn, PuzzleKind::SwapAndTurn}) {
    PuzzleHint s(kind);
    s.Turn(2, 180);
    s.p.logic->puzzlesWithCorrectPosition[0] = 0;
    s.panel->hintObj = &s.Piece(2).gameObject();
    s.panel->StartSequence(s.panel->PuzzleRotateHits());
    s.p.Step(60);
    EXPECT_EQ(s.p.logic->puzzlesWithCorrectRotation[1], 1);
    EXPECT_EQ(s.p.logic->endGame, kind == PuzzleKind::Turn);
  }
}

// A misplaced piece flies home; the piece it finds there takes the place it left, and an empty
// home moves nothing else. Swap-only puzzles with every piece in place have nothing to hint.
TEST(PuzzleHint, AMisplacedPieceGoesHomeAndTheOneThereTakesItsPlace) {
  for (auto kind : {PuzzleKind::Swap, PuzzleKind::SwapAndTurn}) {
    SCOPED_TRACE(int(kind));
    PuzzleHint s(kind);
    if (kind == PuzzleKind::Swap) {
      s.panel->HintButton();
      EXPECT_FALSE(s.panel->useHints);
      EXPECT_EQ(s.panel->countHint, 0);
    }
    const Vec2 three = s.Piece(3).startPosition, four = s.Piece(4).startPosition;
    s.Move(3, four);
    s.Move(4, three);
    s.panel->HintButton();
    ASSERT_TRUE(s.Found());
    s.p.Settle();
    EXPECT_TRUE(s.Piece(3).IsHome());
    EXPECT_TRUE(s.Piece(4).IsHome());
    EXPECT_TRUE(s.p.logic->endGame);
  }
  for (int seed = 0; seed < 3; ++seed) {
    Random::Seed(seed);
    PuzzleHint s(PuzzleKind::Swap);
    std::vector<Vec2> before;
    for (auto* piece : s.p.Pieces()) before.push_back(piece->position());
    s.Move(5, {2000, 2000});
    s.panel->HintButton();
    ASSERT_TRUE(s.Found());
    s.p.Settle();
    EXPECT_TRUE(s.Piece(5).IsHome());
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(s.p.Pieces()[i]->position(), before[i]) << s.p.Pieces()[i]->gameObject().name();
  }
}

// The upright flag is found by the piece's name, counting from 1: a name that is no number of a
// piece is logged and marks nothing, and the puzzle is not checked.
TEST(PuzzleHint, APieceWhoseNameIsNoPieceNumberIsTurnedButMarksNothing) {
  for (const std::string name : {"seven", "0", "22", "-3", ""}) {
    SCOPED_TRACE(name);
    PuzzleHint s(PuzzleKind::Turn);
    ASSERT_EQ(s.p.logic->PieceCount(), 21);
    s.Turn(7, 350);
    SceneObject& piece = s.Piece(7).gameObject();
    piece.setName(name);
    const auto flags = s.p.logic->puzzlesWithCorrectRotation;
    s.p.log.Clear();
    s.panel->HintButton();
    s.p.Step(3);
    EXPECT_EQ(piece.transform().localRotation(), 0);
    EXPECT_EQ(s.p.logic->puzzlesWithCorrectRotation, flags);
    EXPECT_FALSE(s.p.logic->endGame);
    EXPECT_TRUE(s.p.log.Contains("is not a number from 1 to 21"));
  }
}

}  // namespace
}  // namespace hr
