/*
 * Checks the puzzle as a whole: cutting the board, scrambling it, ending it, the clock with its
 * saved flags, and the fallbacks for bad scene values. A test calls Load(), may change the logic's
 * fields, and lets the first Step() run the set-up on them; Start() does both when nothing has to
 * change in between. Preferences and the random seed that the set-up reads must therefore be in
 * place before that step. Results are read from the logic's public fields, the captured log and
 * the preferences, and random boards are judged by invariants or averages over seeds instead of
 * exact layouts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/GameSettings.h"
#include "platform/base/Random.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "tests/play/PuzzleFixture.h"

namespace hr {
namespace {

using test::PuzzleFixture;
using test::PuzzleKind;

// 640 x 360 picture, 80 units a side, 40 margins: 7 x 3 pieces on a wide screen.
TEST(Puzzle, ColumnsFollowTheScreenAspect) {
  struct Case {
    Vec2 screen;
    int givenColumns;
    int columns;
  };
  // The worked-out counts agree with 360 times the aspect, less two margins, over 80: 1280 x 800
  // gives (576 - 80) / 80 = 6.2, so 6, and 1024 x 768 gives (480 - 80) / 80 = 5. A given count is
  // not taken as it stands on every screen: 4 stays 4 at 1280 x 720 but becomes 2 at 1024 x 768.
  for (const Case& c : {Case{{1280, 720}, 0, 7}, Case{{1280, 800}, 0, 6}, Case{{1024, 768}, 0, 5},
                        Case{{1280, 720}, 4, 4}, Case{{1024, 768}, 4, 2}}) {
    PuzzleFixture p;
    // The screen has to be changed before the first step, where the set-up works out the columns.
    Canvas::SetScreenSize(c.screen);
    p.Load();
    // 0 leaves the count to the set-up; any other value here is the scene's own.
    p.logic->columnCount = c.givenColumns;
    p.Step();
    SCOPED_TRACE(testing::Message()
                 << c.screen.x << "x" << c.screen.y << " given " << c.givenColumns);
    EXPECT_EQ(p.logic->columnCount, c.columns);
    EXPECT_EQ(p.logic->rowCount, 3);
    ASSERT_EQ(p.logic->PieceCount(), c.columns * 3);
    // Named by row from the bottom, then column from the left; the grid is centred.
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < c.columns; ++col) {
        Vec2 home = p.logic->startPositions[size_t(r * c.columns + col)];
        EXPECT_EQ(p.logic->allActiveItems[size_t(r * c.columns + col)]->name(),
                  std::to_string(r * c.columns + col + 1));
        // With 7 columns the grid starts at 320 - 280 = 40, so the centres run from x = 80 to 560;
        // the three rows lie at y = 100, 180 and 260.
        EXPECT_FLOAT_EQ(home.x, 320 - 40.f * float(c.columns) + 80.f * float(col) + 40);
        EXPECT_FLOAT_EQ(home.y, 60 + 80.f * float(r) + 40);
      }
    auto* back = p.logic->puzzleBack.get();
    ASSERT_NE(back, nullptr);
    // The backing is 1.6 units wider than the grid, for example 561.6 for 7 columns.
    EXPECT_FLOAT_EQ(back->rect()->sizeDelta.x, 80.f * float(c.columns) + 1.6f);
  }
}

// Each piece's picture is the part of the pass picture under its home place (2 pixels a unit,
// offset (10, 20) units), so the solved board shows the picture the right way up.
TEST(Puzzle, PiecesCutFromUnderTheirHomeSoTheSolvedBoardIsUpright) {
  PuzzleFixture p;
  p.prefs.SetInt("FindGameHarbour", 0);
  p.Start();
  EXPECT_EQ(p.logic->passCount, 0);
  EXPECT_TRUE(p.logic->currentAutoPuzzle->activeSelf());
  EXPECT_FALSE(SceneObject::Find("LevelCanvas/Area/Items/Picture2"));
  for (auto* piece : p.Pieces()) {
    const Sprite& s = *piece->gameObject().GetComponent<UIImage>()->sprite.get();
    EXPECT_EQ(s.texture->at(0, 0).b, 1);  // the first pass picture
    // startPosition is the piece's centre, so half a side is taken off before the picture offset
    // is added. Piece 1, at home on (80, 100), gets (50, 80).
    Vec2 lowerLeft = piece->startPosition - Vec2{40, 40} + Vec2{10, 20};
    EXPECT_FLOAT_EQ(s.rect.x, 2 * lowerLeft.x) << piece->gameObject().name();
    // Texture rows count from the top and board units from the bottom, so the piece's upper edge
    // is subtracted from the height. For piece 1 that is 800 - 2 * (80 + 80) = 480.
    EXPECT_FLOAT_EQ(s.rect.y, 800 - 2 * (lowerLeft.y + 80)) << piece->gameObject().name();
    EXPECT_FLOAT_EQ(s.rect.width, 160);
  }
  const Sprite& whole = *p.logic->currentAutoPuzzle->GetComponent<UIImage>()->sprite.get();
  // The whole picture is cut the same way: x is 2 * 10 = 20 and y is 800 - 2 * (20 + 360) = 40.
  EXPECT_EQ(whole.rect, (Rect{20, 40, 1280, 720}));
}

TEST(Puzzle, PassPictureFollowsThePassesAndIsRandomBeyondThem) {
  std::set<int> seen;
  for (int seed = 0; seed < 20; ++seed) {
    PuzzleFixture p;
    Random::Seed(uint64_t(seed));
    // Seed 0 asks for pass 1, which has a picture of its own. The other seeds ask for pass 5,
    // beyond the two pictures, so their choice is random.
    p.prefs.SetInt("FindGameHarbour", seed == 0 ? 1 : 5);
    p.Start();
    if (seed == 0) EXPECT_EQ(p.logic->passCount, 1);
    seen.insert(p.logic->passCount);
    auto texture = p.Pieces().front()->gameObject().GetComponent<UIImage>()->sprite.get()->texture;
    // After the set-up passCount is the index of the picture in use, not the stored number; the
    // blue value of each picture is that index plus one.
    EXPECT_EQ(texture->at(0, 0).b, p.logic->passCount + 1);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

// Counts of one board, or sums over many boards, from which the shares are worked out.
struct Scramble {
  int pieces = 0, upright = 0, home = 0;
};

// Builds one scrambled board, checks what must hold for each of its pieces and returns the counts
// for the caller's averages. The seed and the form are set before Step(), because the set-up
// inside it does the scrambling.
Scramble Scrambled(PuzzleKind kind, GameLogicPuzzle::PuzzleForm form, uint64_t seed) {
  PuzzleFixture p(kind);
  Random::Seed(seed);
  p.Load();
  p.logic->currentForm = form;
  p.Step();
  Scramble s;
  std::set<std::pair<float, float>> places;
  const float step = GameLogicPuzzle::RotationAngleFor(form);
  for (auto* piece : p.Pieces()) {
    int i = p.logic->PieceIndex(piece->gameObject());
    Vec2 at = piece->position();
    places.insert({at.x, at.y});
    float angle = piece->Angle();
    bool upright = piece->IsUpright();
    // Swap-only pieces never turn, so their rotation flags stay 0.
    EXPECT_EQ(p.logic->puzzlesWithCorrectRotation[size_t(i)],
              upright && kind != PuzzleKind::Swap ? 1 : 0);
    EXPECT_EQ(p.logic->puzzlesWithCorrectPosition[size_t(i)], piece->IsHome() ? 1 : 0);
    // Start angles are whole multiples of the form's step; the 0 of a swap-only piece fits any
    // step.
    EXPECT_NEAR(std::fmod(angle, step), 0, 1e-3);
    // Full size marks a piece as right in the sense of its kind: at home for Swap, at home and
    // upright for SwapAndTurn. A Turn piece never starts upright, so it never starts at full size.
    bool full = piece->gameObject().transform().localScale().x == 1;
    if (kind == PuzzleKind::Turn) {
      EXPECT_FALSE(upright) << angle;
      EXPECT_FALSE(full);
    } else if (kind == PuzzleKind::Swap) {
      EXPECT_EQ(angle, 0);
      EXPECT_EQ(full, piece->IsHome());
    } else {
      EXPECT_EQ(full, upright && piece->IsHome());
    }
    s.pieces++;
    s.upright += upright;
    s.home += piece->IsHome();
  }
  // Swapping only ever exchanges places (turning moves none): every home place is taken once.
  EXPECT_EQ(places.size(), size_t(s.pieces));
  for (Vec2 home : p.logic->startPositions) EXPECT_TRUE(places.count({home.x, home.y}));
  return s;
}

TEST(Puzzle, ScramblesPerKindOverManySeeds) {
  using F = GameLogicPuzzle::PuzzleForm;
  Scramble swapTurn, swapOnly;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Scramble a = Scrambled(PuzzleKind::SwapAndTurn, F::square, seed);
    swapTurn.pieces += a.pieces, swapTurn.upright += a.upright, swapTurn.home += a.home;
    Scramble b = Scrambled(PuzzleKind::Swap, F::square, seed);
    swapOnly.pieces += b.pieces, swapOnly.upright += b.upright, swapOnly.home += b.home;
    // Only the checks inside Scrambled matter for these boards, so the returned counts are
    // dropped. Five seeds are enough, as no average is taken.
    if (seed <= 5)
      for (F form : {F::square, F::triangle, F::hexagonal, F::circle})
        Scrambled(PuzzleKind::Turn, form, seed);
  }
  // About one piece in five keeps upright; swaps leave few pieces at home.
  EXPECT_NEAR(double(swapTurn.upright) / swapTurn.pieces, 0.2, 0.05);
  // The shares are taken over 40 boards of 21 pieces, 840 in all, so single unlucky boards hardly
  // move them.
  EXPECT_LT(double(swapTurn.home) / swapTurn.pieces, 0.35);
  EXPECT_EQ(swapOnly.upright, swapOnly.pieces);
  EXPECT_LT(double(swapOnly.home) / swapOnly.pieces, 0.2);
}

TEST(Puzzle, RotateOnlySquarePiecesStartAtEveryQuarterButUpright) {
  std::set<float> angles;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    PuzzleFixture p(PuzzleKind::Turn);
    Random::Seed(seed);
    p.Start();
    for (auto* piece : p.Pieces()) angles.insert(piece->Angle());
  }
  // Comparing the whole set over 210 pieces checks two things at once: each of the three quarters
  // turns up, and 0 does not.
  EXPECT_EQ(angles, (std::set<float>{90, 180, 270}));
}

TEST(Puzzle, SolvingEndsTheSceneOnceWithWellDone) {
  for (PuzzleKind kind : {PuzzleKind::Swap, PuzzleKind::Turn, PuzzleKind::SwapAndTurn}) {
    SCOPED_TRACE(int(kind));
    PuzzleFixture p(kind);
    Random::Seed(7);
    p.Start();
    EXPECT_EQ(p.TaskText(), "Solve the puzzle");
    p.Solve();
    ASSERT_TRUE(p.logic->endGame);
    EXPECT_EQ(p.TaskText(), "Well done!");
    for (auto* piece : p.Pieces())
      EXPECT_FALSE(piece->gameObject().GetComponent<UIImage>()->raycastTarget);
    // More arrivals and tests after the solution change nothing.
    auto* first = p.Pieces().front();
    // Taking a piece off the solved board and back home would complete the puzzle a second time if
    // the end were not guarded by endGame or the like.
    first->MoveToPosition({first->startPosition.x + 300, first->startPosition.y, 0});
    p.Settle();
    first->MoveToPosition({first->startPosition.x, first->startPosition.y, 0});
    p.Settle();
    p.logic->CheckPuzzlePosition();
    p.logic->CheckPuzzleRotation();
    p.logic->CheckPuzzleRotationAndPosition();
    EXPECT_EQ(p.log.Count("event: didFindLastItem"), 1);
    EXPECT_FALSE(p.log.Contains("EndGame: LevelEnded"));
    // The level does not end together with the solution: nothing is logged straight after it, and
    // these 95 frames, a little over two seconds at 45 a second, bring the message exactly once.
    p.Step(95);
    EXPECT_EQ(p.log.Count("EndGame: LevelEnded"), 1);
    EXPECT_TRUE(p.logic->GetComponent<EndGame>()->levelEnded);
  }
}

TEST(Puzzle, ARuleAnsweringTheLastPieceTakesTheEndOver) {
  // cancelstd makes the rule's answer replace the standard ending. The logic still marks the
  // puzzle as solved, but the task text stays and the end screen is not prepared.
  PuzzleFixture p(PuzzleKind::Turn, R"(<rule event="didFindLastItem" cancelstd="yes"/>)");
  p.Start();
  p.Solve();
  ASSERT_TRUE(p.logic->endGame);
  EXPECT_EQ(p.TaskText(), "Solve the puzzle");
  EXPECT_FALSE(p.logic->GetComponent<EndGame>()->readyToShowEndscreen);
  // More than twice the 95 frames after which the standard ending would have shown itself.
  p.Step(200);
  EXPECT_FALSE(p.log.Contains("EndGame: LevelEnded"));
}

TEST(Puzzle, TwoPiecesOnOnePlaceSendTheLaterToTheFirstFreePlace) {
  PuzzleFixture p(PuzzleKind::Swap);
  p.Start();
  auto pieces = p.Pieces();
  auto* early = pieces[2];
  auto* late = pieces[5];
  Vec2 kept = early->position(), left = late->position();
  // The later piece lands on the earlier one's place; only its own place is free.
  late->MoveToPosition({kept.x, kept.y, 0});
  p.Settle();
  EXPECT_EQ(early->position(), kept);
  EXPECT_EQ(late->position(), left);
  // Its flag follows where it now is.
  EXPECT_EQ(p.logic->puzzlesWithCorrectPosition[size_t(p.logic->PieceIndex(late->gameObject()))],
            late->IsHome() ? 1 : 0);
}

TEST(Puzzle, CountdownFromTimerTurnsRedAtZero) {
  PuzzleFixture p;
  p.prefs.SetInt("timer", 120);
  p.Load();
  p.Step();
  EXPECT_TRUE(p.logic->isTimer);
  // The set-up uses the preference up and writes 0 back, so the countdown holds for this one
  // scene.
  EXPECT_EQ(p.prefs.GetInt("timer", -1), 0);
  auto* clock = p.logic->timer.get();
  EXPECT_TRUE(clock->gameObject().parent()->activeSelf());
  EXPECT_EQ(clock->text, "01:59");
  // The step that ran the set-up is counted too. The limit of 45 * 200 = 9000 frames is well
  // beyond the expected 5310, so a clock that never turns red fails the test instead of hanging
  // it.
  int frames = 1;
  while (clock->color == Color::White() && frames < 45 * 200) p.Step(), ++frames;
  // Each minute turns over from 0 to 59.
  EXPECT_NEAR(frames, 45 * 118, 3);
  EXPECT_EQ(clock->text, "00:00");
  EXPECT_EQ(clock->color, (Color{1, 0, 0, 1}));
  // Another second past the end must not take the clock below zero.
  p.Step(45);
  EXPECT_EQ(clock->text, "00:00");
}

TEST(Puzzle, ClockPausesAndWaitsForThePrescript) {
  PuzzleFixture p;
  p.Load();
  p.logic->isPrescriptEnds = false;
  p.Step(45);
  // The time spent runs on while the prescript holds the clock back: 45 frames make one second
  // although no text is shown.
  EXPECT_NEAR(p.logic->timeSpend, 1, 0.05);
  EXPECT_EQ(p.logic->timer->text, "");
  p.logic->isPrescriptEnds = true;
  p.logic->pauseTimer = true;
  p.Step(45);
  EXPECT_EQ(p.logic->timer->text, "");
  p.logic->pauseTimer = false;
  p.Step(46);
  EXPECT_EQ(p.logic->timer->text, "00:01");
  // 45 + 45 + 46 = 136 frames are about 3.02 seconds, so the prescript and the pause count towards
  // the time spent even though the clock showed only the last second.
  EXPECT_NEAR(p.logic->timeSpend, 3, 0.05);
}

TEST(Puzzle, FoundInTimeFlagsForEveryTimeoutAboveTheTimeSpent) {
  // Without a countdown the time spent is compared with each timeout: 10 seconds earns both flags,
  // 100 only the one for 200, and 250 none. With a countdown of 120, solving after 121 seconds
  // earns nothing, although 121 is below 200.
  struct Case {
    int timer;
    int secondsBeforeSolving;
    bool flag60, flag200;
  };
  // The shelf lists 60 and 200 seconds for the Harbour.
  for (const Case& c :
       {Case{0, 10, true, true}, Case{0, 100, false, true}, Case{0, 250, false, false},
        Case{120, 30, true, true}, Case{120, 121, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.timer << " " << c.secondsBeforeSolving);
    PuzzleFixture p(PuzzleKind::Turn);
    p.prefs.SetInt("timer", c.timer);
    p.Start();
    p.Step(45 * c.secondsBeforeSolving);
    // The flags are filled by hand and the test for the solution is called directly, so no frames
    // go into turning pieces and the time spent stays as the case sets it.
    for (auto& flag : p.logic->puzzlesWithCorrectRotation) flag = 1;
    p.logic->CheckPuzzleRotation();
    p.Step(2);
    EXPECT_TRUE(p.logic->checkForTime);
    EXPECT_EQ(p.prefs.GetInt("FindInTimeHarbour60", 0), c.flag60 ? 1 : 0);
    EXPECT_EQ(p.prefs.GetInt("FindInTimeHarbour200", 0), c.flag200 ? 1 : 0);
  }
}

TEST(Puzzle, FlagsExistWhenARuleTookTheSetUpOver) {
  PuzzleFixture p;
  p.Load();
  // Set between Load() and the first step, as a rule would have it by then. The board is still cut
  // and its flag lists sized, but the scramble and the task text are skipped.
  p.logic->cancelStandardLogic = true;
  p.Step();
  EXPECT_EQ(p.logic->puzzlesWithCorrectRotation.size(), size_t(21));
  EXPECT_EQ(p.logic->puzzlesWithCorrectPosition.size(), size_t(21));
  for (size_t i = 0; i < p.Pieces().size(); ++i) {
    EXPECT_EQ(p.Pieces()[i]->Angle(), 0);
    EXPECT_EQ(p.Pieces()[i]->position(), p.logic->startPositions[i]);
  }
  EXPECT_EQ(p.TaskText(), "");
}

TEST(Puzzle, PiecesWhoseNameIsNoPieceNumberAreLoggedAndLeftOut) {
  PuzzleFixture p(PuzzleKind::Turn);
  p.Load();
  // With this off the set-up cuts no pieces of its own and works with the ones already in
  // allActiveItems.
  p.logic->isAutopuzzle = false;
  auto* board = p.logic->items.get();
  for (const char* name : {"1", "x", "3", "9"}) {
    auto* o = SceneObject::Create(name, board, true);
    o->AddComponent<UIImage>();
    o->AddComponent<PuzzlePick>();
    p.logic->allActiveItems.push_back(o);
  }
  // Long enough for the set-up and for the start guard to pass.
  p.Step(30);
  EXPECT_TRUE(p.log.Contains(LogLevel::Error, "piece \"x\""));
  EXPECT_TRUE(p.log.Contains(LogLevel::Error, "piece \"9\""));
  ASSERT_EQ(p.logic->puzzlesWithCorrectRotation.size(), size_t(4));
  for (auto* piece : p.Pieces())
    while (!piece->IsUpright()) {
      piece->RotatePuzzle();
      p.Settle();
    }
  // A piece's slot is its name less one: "1" fills slot 0 and "3" fills slot 2. "x" is no number
  // and "9" is beyond the four pieces, so slots 1 and 3 stay 0 and the puzzle cannot end.
  EXPECT_EQ(p.logic->puzzlesWithCorrectRotation, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_FALSE(p.logic->endGame);
}

// Bad scene or catalogue values are logged and the board is still built whole, every piece cut
// from inside its picture.
TEST(Puzzle, BadSizesAndListsFallBackToAWholeBoard) {
  // `what` serves as the label of the case and as the text the error log must contain; `spoil`
  // changes the loaded scene or the preferences before the set-up reads them.
  struct Case {
    const char* what;
    std::function<void(GameLogicPuzzle&, PuzzleFixture&)> spoil;
  };
  const Case cases[] = {
      {"puzzleSize \"#nosuchvar\" is not a number",
       [](auto& l, auto&) { l.puzzleSize = "#nosuchvar"; }},
      {"left \"wide\" is not a number", [](auto& l, auto&) { l.left = "wide"; }},
      {"piece side 0", [](auto& l, auto&) { l.puzzleSize = "0"; }},
      {"columnCount -2 is below 0", [](auto& l, auto&) { l.columnCount = -2; }},
      {"columnCount 0 is outside", [](auto& l, auto&) { l.puzzleSize = "1000"; }},
      {"rowCount 1000 is outside", [](auto& l, auto&) { l.puzzleSize = "0.0001"; }},
      {"no picture texture for pass picture 1",
       [](auto& l, auto& p) {
         // The picture is missing only for the second pass, so the pass count has to ask for that
         // one.
         l.fonTexturesList.pop_back();
         p.prefs.SetInt("FindGameHarbour", 1);
       }},
      {"no picture texture", [](auto& l, auto&) { l.fonTexturesList.clear(); }},
      {"no picture offset",
       [](auto& l, auto& p) {
         l.fonOffsetList.clear();
         p.prefs.SetInt("FindGameHarbour", 1);
       }},
      {"outside the texture",
       [](auto& l, auto&) {
         // An offset of 600 plus the board's 640 units runs past the picture's 700, and -300 lies
         // below its lower edge, so the cut misses on both axes.
         l.fonOffsetList[0] = {600, -300};
       }},
      {"no whole-picture objects", [](auto& l, auto&) { l.autoPuzzleList.clear(); }},
      {"puzzleFonSize is not a positive size",
       [](auto& l, auto&) {
         l.puzzleFonSize = {0, 0};
       }},
      {"textureUnscaledSize is not a positive size",
       [](auto& l, auto&) {
         l.textureUnscaledSize = {-5, 10};
       }},
      {"pass count -3 is below 0", [](auto&, auto& p) { p.prefs.SetInt("FindGameHarbour", -3); }},
      {"no piece template", [](auto& l, auto&) { l.puzzlePrefab = {}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PuzzleFixture p;
    p.Load();
    c.spoil(*p.logic, p);
    p.Step(30);
    EXPECT_TRUE(p.log.Contains(LogLevel::Error, c.what));
    ASSERT_NE(p.logic->puzzleBack.get(), nullptr);
    ASSERT_GT(p.logic->PieceCount(), 0);
    // The cap on the grid matters for the tiny piece side above, which would otherwise ask for
    // millions of pieces.
    EXPECT_LE(p.logic->PieceCount(), 32 * 32);
    EXPECT_EQ(p.logic->puzzlesWithCorrectPosition.size(), size_t(p.logic->PieceCount()));
    for (auto* piece : p.Pieces()) {
      const Sprite* s = piece->gameObject().GetComponent<UIImage>()->sprite.get();
      // Stops the test here if the piece has no usable picture, since the lines below read through
      // the sprite and its texture.
      ASSERT_TRUE(s && s->valid());
      EXPECT_GE(s->rect.x, 0);
      EXPECT_GE(s->rect.y, 0);
      EXPECT_LE(s->rect.xMax(), float(s->texture->width));
      EXPECT_LE(s->rect.yMax(), float(s->texture->height));
    }
  }
}

TEST(Puzzle, SquareSideForTheGameModesPicksTheGridThatWastesLeast) {
  PuzzleFixture p;
  p.Load();
  struct Case {
    float w, h;
    int n, rows, columns;
    float side;
  };
  // In the first three cases 24 squares of side 100 fill the area exactly, for instance 12 x 2 in
  // 1200 x 200. For 7 pieces the answer is a side of 0.
  for (const Case& c : {Case{1200, 200, 24, 2, 12, 100}, Case{800, 300, 24, 3, 8, 100},
                        Case{600, 400, 24, 4, 6, 100}, Case{600, 400, 7, 4, 6, 0}}) {
    // The function writes its grid into these fields, so they are reset for each case; after a
    // result of 0 they must still hold 4 and 6.
    p.logic->rowCount = 4, p.logic->columnCount = 6;
    EXPECT_FLOAT_EQ(p.logic->CalculateSquareSideLength(c.w, c.h, c.n), c.side);
    EXPECT_EQ(p.logic->rowCount, c.rows);
    EXPECT_EQ(p.logic->columnCount, c.columns);
  }
}

// The game-modes variant thins the level before its photograph: each exclusive group keeps one
// member (unless it keeps all), and past the limit only limit + 1 shown objects stay.
TEST(Puzzle, ThinningKeepsOnePerGroupAndLimitPlusOneShown) {
  // The limit is static and shared with other tests, so it is saved here and put back at the end.
  const int savedLimit = GameSettings::maxActiveItemsToDraw;
  GameSettings::maxActiveItemsToDraw = 2;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    PuzzleFixture p;
    Random::Seed(seed);
    p.Load();
    ObjectList all;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
      all.push_back(SceneObject::Create(name, p.logic->items.get(), true));
    p.logic->allActiveItems = all;
    // The last argument is the "keep all" switch: the first group is cut down to one member, the
    // second keeps both.
    p.logic->exclusiveGroups = {ExclusiveGroup("g1", {all[0], all[1], all[2]}, false),
                                ExclusiveGroup("g2", {all[3], all[4]}, true)};
    p.logic->RemoveInactiveItems();
    int shown = 0, shownOfGroup = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      shown += all[i]->activeSelf();
      if (i < 3) shownOfGroup += all[i]->activeSelf();
    }
    // Of six objects the first group loses two. The four left are over the limit of 2, so thinning
    // goes on until 2 + 1 = 3 are shown.
    EXPECT_EQ(shown, 3);
    // Not exactly one, because the group's survivor can itself be hidden by the limit.
    EXPECT_LE(shownOfGroup, 1);
  }
  GameSettings::maxActiveItemsToDraw = savedLimit;
}

// The photograph is the camera's view of the level; its rectangle counts rows from the bottom
// and is clipped to the level.
TEST(Puzzle, PhotographOfTheLevelThroughTheCamera) {
  PuzzleFixture p;
  p.Load();
  SoftwareRenderer renderer(640, 360, 1);
  Engine::renderer = &renderer;
  auto* eye = SceneObject::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  camera->backgroundColor = {1, 0, 0, 1};
  auto* ground = SceneObject::Create("Ground");
  // Lowered so that the green picture fills the lower part of the view and the red background
  // shows above it; the two colours then tell bottom from top.
  ground->transform().setLocalPosition({0, -2.5f, 0});
  auto green = std::make_shared<Image>(1000, 500, Color32{0, 255, 0, 255});
  ground->AddComponent<SpriteRenderer>()->sprite.sprite = Sprite::FromImage(green);
  auto bottom = p.logic->GetCanvasRenderTexture({0, 0, 640, 100});
  // Reaches past the right and upper edges: 640 - 600 = 40 columns and 360 - 300 = 60 rows remain.
  auto top = p.logic->GetCanvasRenderTexture({600, 300, 100, 100});
  // The renderer is a local object, so the global pointer is cleared before the ASSERT below,
  // which may leave the test early.
  Engine::renderer = nullptr;
  ASSERT_TRUE(bottom && top);
  EXPECT_EQ(bottom->width, 640);
  EXPECT_EQ(bottom->height, 100);
  EXPECT_EQ(bottom->at(320, 50), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(top->width, 40);  // clipped to the level's 640 x 360
  EXPECT_EQ(top->height, 60);
  EXPECT_EQ(top->at(20, 30), (Color32{255, 0, 0, 255}));
  // Taking the photograph must leave the camera without a target, or later frames would go on
  // being drawn into the picture.
  EXPECT_EQ(camera->targetTexture, nullptr);
}

}  // namespace
}  // namespace hr
