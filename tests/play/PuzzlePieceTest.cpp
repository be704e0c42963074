/*
 * Exercises single pieces: press, drag, release, flight and turn, checked against where they land,
 * their size and the flags the puzzle logic keeps for them. Pointer events are called straight on
 * the pieces, and flights and turns advance through Step(), so timing is counted in frames. Pieces
 * and logic share PuzzlePick::Instance, currentSwappingItem and the two flag lists. A press counts
 * only once the start guard has passed, which is why tests begin with Start() unless they look at
 * the guard itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIImage.h"
#include "tests/play/PuzzleFixture.h"

namespace hr {
namespace {

using test::PuzzleFixture;
using test::PuzzleKind;

// The flag lists are indexed by PieceIndex, not by the order of Pieces(). The index is used
// unchecked, so the piece must be one the logic knows.
int PlaceFlag(PuzzleFixture& p, PuzzlePick& piece) {
  return p.logic->puzzlesWithCorrectPosition[size_t(p.logic->PieceIndex(piece.gameObject()))];
}

int TurnFlag(PuzzleFixture& p, PuzzlePick& piece) {
  return p.logic->puzzlesWithCorrectRotation[size_t(p.logic->PieceIndex(piece.gameObject()))];
}

// Sets the place at once, with no flight and so no arrival; CheckPosition has to be called by hand
// to bring the flag up to date.
void PutHome(PuzzlePick& piece) {
  piece.setPosition(piece.startPosition);
  piece.CheckPosition();
}

TEST(PuzzlePiece, DroppedOnAnotherTheTwoExchangeAndTheSecondArrivalSolves) {
  PuzzleFixture p(PuzzleKind::Swap);
  p.Start();
  auto* a = p.Piece(1);
  auto* b = p.Piece(2);
  // Pieces 1 and 2 stand on each other's home and the rest go home, so one exchange is the last
  // move left.
  a->setPosition(b->startPosition);
  a->CheckPosition();
  b->setPosition(a->startPosition);
  b->CheckPosition();
  for (auto* piece : p.Pieces())
    if (piece != a && piece != b) PutHome(*piece);
  ASSERT_FALSE(p.logic->endGame);

  PointerEventData e(nullptr);
  a->OnPointerDown(e);
  EXPECT_EQ(PuzzlePick::Instance.get(), a);
  EXPECT_EQ(p.logic->currentSwappingItem.get(), &a->gameObject());
  EXPECT_FALSE(a->gameObject().GetComponent<UIImage>()->raycastTarget);
  EXPECT_EQ(a->gameObject().parent(), p.logic->items->parent());  // drawn above the board
  p.Step();  // it follows the pointer, far from every place
  // Entering b before the release makes it the partner of the exchange. Without it a would fly
  // back, as in the next test.
  b->OnPointerEnter(e);
  a->OnPointerUp(e);
  EXPECT_FALSE(a->isTargetable);
  EXPECT_FALSE(b->isTargetable);
  // The short flight lands first; the puzzle is solved only once both are home.
  int frames = 0;
  while (!b->isTargetable && frames < 60) p.Step(), ++frames;
  // b crosses only the 80 units between neighbouring places, while a returns from the pointer.
  // Both loops share one budget of 60 frames, so a flight that never lands fails here instead of
  // hanging.
  EXPECT_EQ(b->position(), b->startPosition);
  EXPECT_EQ(PlaceFlag(p, *b), 1);
  EXPECT_FALSE(p.logic->endGame);
  while (!a->isTargetable && frames < 60) p.Step(), ++frames;
  EXPECT_EQ(a->position(), a->startPosition);
  EXPECT_EQ(PlaceFlag(p, *a), 1);
  EXPECT_TRUE(p.logic->endGame);
  // The end of the flight also clears the shared drag state and puts the piece back under the
  // board's items.
  EXPECT_EQ(PuzzlePick::Instance.get(), nullptr);
  EXPECT_EQ(p.logic->currentSwappingItem.get(), nullptr);
  EXPECT_EQ(a->gameObject().parent(), p.logic->items.get());
}

TEST(PuzzlePiece, DroppedOverEmptyBoardItFliesBackAndTestsItsPlace) {
  PuzzleFixture p(PuzzleKind::Swap);
  // Start() would wait out the guard, so a single step runs the set-up and leaves the piece inside
  // it.
  p.Load();
  p.Step();
  PointerEventData e(nullptr);
  auto* a = p.Piece(4);
  a->OnPointerDown(e);  // within the start guard: not picked up
  EXPECT_FALSE(a->checkPress);
  p.Step(30);
  Vec2 from = a->position();
  a->OnPointerDown(e);
  p.Step(3);
  EXPECT_NE(a->position(), from);
  a->OnPointerUp(e);
  EXPECT_TRUE(p.Settle());
  EXPECT_EQ(a->position(), from);
  // The scramble may have left this piece at home, so the expected flag is taken from IsHome().
  EXPECT_EQ(PlaceFlag(p, *a), a->IsHome() ? 1 : 0);
  EXPECT_TRUE(a->isTargetable);
  EXPECT_TRUE(a->gameObject().GetComponent<UIImage>()->raycastTarget);
  EXPECT_EQ(p.logic->currentSwappingItem.get(), nullptr);
  // A release without a press does nothing.
  auto* b = p.Piece(5);
  b->OnPointerUp(e);
  EXPECT_EQ(b->runningSequences(), 0);
}

TEST(PuzzlePiece, APressDuringADragSendsTheDraggedPieceBack) {
  PuzzleFixture p(PuzzleKind::SwapAndTurn);
  p.Start();
  PointerEventData e(nullptr);
  auto* a = p.Piece(3);
  auto* b = p.Piece(9);
  Vec2 from = a->position();
  a->OnPointerDown(e);
  a->OnBeginDrag(e);
  ASSERT_TRUE(a->isDragging && a->checkPress);
  p.Step(2);
  b->OnPointerDown(e);
  p.Step();
  EXPECT_FALSE(a->checkPress);
  EXPECT_TRUE(p.Settle());
  EXPECT_EQ(a->position(), from);
}

TEST(PuzzlePiece, AFlightMovesAtMost200UnitsAFrameThenArrives) {
  PuzzleFixture p(PuzzleKind::Swap);
  p.Start();
  auto* a = p.Piece(1);
  Vec2 from = a->position();
  // The first 200 units are covered inside this call, before any step. The samples are then 400
  // and 500, and isTargetable returns two frames after the place is reached.
  a->MoveToPosition({from.x + 500, from.y, 0});
  std::vector<float> moved{a->position().x - from.x};
  std::vector<bool> arrived{a->isTargetable};
  for (int i = 0; i < 4; ++i) {
    p.Step();
    moved.push_back(a->position().x - from.x);
    arrived.push_back(a->isTargetable);
  }
  EXPECT_EQ(moved, (std::vector<float>{200, 400, 500, 500, 500}));
  EXPECT_EQ(arrived, (std::vector<bool>{false, false, false, false, true}));
  // Piece 1 has its home at x = 80, in the leftmost column, so 500 units to the right of any place
  // is not its home.
  EXPECT_EQ(PlaceFlag(p, *a), 0);
}

TEST(PuzzlePiece, TurnsInStepsOf5AndIsUprightPast360) {
  struct Case {
    float from;
    std::vector<float> angles;
    int frames;
    bool upright;
  };
  // The call itself turns the first 5 degrees. From 0, 17 steps reach 90 and an 18th ends the
  // turn; from 270, the 17th step reaches 360, reads as 0 and ends it at once.
  std::vector<float> fromZero, from270;
  for (float a = 5; a <= 90; a += 5) fromZero.push_back(a);
  for (float a = 275; a <= 355; a += 5) from270.push_back(a);
  from270.push_back(0);
  // Past 360 the turn ends in the frame of its last step, not one later.
  for (const Case& c : {Case{0, fromZero, 18, false}, Case{270, from270, 17, true}}) {
    SCOPED_TRACE(c.from);
    PuzzleFixture p(PuzzleKind::Turn);
    p.Start();
    auto* a = p.Piece(2);
    a->gameObject().transform().setLocalRotation(c.from);
    a->RotatePuzzle();
    std::vector<float> seen{a->Angle()};
    int frames = 0;
    while (a->pushButton && frames < 60) {
      a->RotatePuzzle();  // a tap on a turning piece does nothing
      p.Step(), ++frames;
      // The closing frame is recorded only if it still moved the piece, so a last frame without
      // motion adds no angle.
      if (a->pushButton || seen.back() != a->Angle()) seen.push_back(a->Angle());
    }
    while (seen.size() > 1 && seen.back() == seen[seen.size() - 2]) seen.pop_back();
    EXPECT_EQ(seen, c.angles);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(a->IsUpright(), c.upright);
    EXPECT_EQ(TurnFlag(p, *a), c.upright ? 1 : 0);
    EXPECT_EQ(a->gameObject().transform().localScale().x, c.upright ? 1.f : 0.98f);
  }
}

TEST(PuzzlePiece, PlacedWithinFourUnitsAndFullSizeOnlyWhenAlsoUpright) {
  struct Case {
    PuzzleKind kind;
    float off, angle;
    int flag;
    float scale;
  };
  // The limit is strict: 3.9 units off is placed, 4.0 is not. The place flag ignores the angle, so
  // at 90 degrees it is 1 while the size stays 0.98; 358 degrees still passes for upright.
  for (const Case& c :
       {Case{PuzzleKind::Swap, 3.9f, 0, 1, 1}, Case{PuzzleKind::Swap, 4.0f, 0, 0, 0.98f},
        Case{PuzzleKind::SwapAndTurn, 3.9f, 0, 1, 1},
        Case{PuzzleKind::SwapAndTurn, 3.9f, 90, 1, 0.98f},
        Case{PuzzleKind::SwapAndTurn, 0, 358, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.off << " " << c.angle);
    PuzzleFixture p(c.kind);
    p.Start();
    auto* a = p.Piece(6);
    // Starting from the reduced size shows that a scale of 1 was set by CheckPosition.
    a->gameObject().transform().setLocalScale({0.98f, 0.98f, 1});
    a->gameObject().transform().setLocalRotation(c.angle);
    a->setPosition(a->startPosition + Vec2{c.off, 0});
    a->CheckPosition();
    EXPECT_EQ(PlaceFlag(p, *a), c.flag);
    EXPECT_EQ(a->gameObject().transform().localScale().x, c.scale);
  }
}

// A tap turns the piece nearest the pointer: the window's y-down point is read in the board.
TEST(PuzzlePiece, ATapTurnsThePieceNearestThePointer) {
  PuzzleFixture p(PuzzleKind::SwapAndTurn);
  p.Start();
  Input input;
  Input::SetCurrent(&input);
  for (int target : {1, 15, 21}) {
    auto* piece = p.Piece(target);
    // The previous target must finish its turn, or its pushButton would still be set in the check
    // below.
    ASSERT_TRUE(p.Settle());
    Rect r;
    ASSERT_TRUE(Canvas::ScreenRectOf(piece->gameObject(), r));
    input.Push(MouseMoveEvent{r.center() + Vec2{10, -10}});
    // The pushed move is only queued; it has to be applied before the release reads the pointer.
    input.BeginFrame();
    input.ApplyPending();
    PointerEventData e(nullptr);
    // Released on another piece: still a tap, so the nearest one turns.
    p.Piece(target == 1 ? 2 : 1)->OnPointerUp(e);
    for (auto* other : p.Pieces()) EXPECT_EQ(other->pushButton, other == piece) << target;
  }
  // The current input points at a local object, so it is cleared before that object goes away.
  Input::SetCurrent(nullptr);
}

}  // namespace
}  // namespace hr
