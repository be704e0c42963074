/*
 * Pins the arithmetic that turns one play of a location into a score, whole stars and a star gain.
 * The first test fixes the weight of a pass; the second sends plays built by Level and Play
 * through Score and compares them with hand-worked numbers. No game or scene is started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "meta/EndScreenScoring.h"

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

LevelParameters Level(LevelType type, int baseScore = -1, int baseTime = -1, int itemScore = -1) {
  LevelParameters p;
  p.LevelType = type;
  p.BaseScore = baseScore;
  p.BaseTime = baseTime;
  p.ItemScore = itemScore;
  return p;
}

PlayFacts Play(LevelParameters level, int objects, float time, int collected, int pass,
               int location = 1, float difficulty = 1, bool panorama = false) {
  PlayFacts f;
  f.level = level;
  f.objects = objects;
  f.timeSpend = time;
  f.collectedScore = collected;
  f.passCount = pass;
  f.locationIndex = location;
  f.starsDifficulty = difficulty;
  f.panorama = panorama;
  // The same 12 and 999 as in the first test, so a change in AveragePass also moves the gains
  // expected of the objects formula.
  f.perPassWeight = EndScreenScoring::AveragePass(pass, 12, 999);
  return f;
}

TEST(EndScreenScoring, PerPassWeightFallsFromEarlyPassesToTheFloor) {
  // The numbers fit 15 rounds: the floor is 5 / 15 / 1.5 = 0.2222, and pass 1 gets 0.2222 x (26/15
  // + 1) = 0.6074. Pass 7 drops straight to the floor.
  const float expected[] = {0.6074f, 0.5481f, 0.4889f, 0.4296f, 0.3704f, 0.3111f, 0.2222f, 0.2222f};
  for (int p = 1; p <= 8; ++p)
    EXPECT_NEAR(EndScreenScoring::AveragePass(p, 12, 999), expected[p - 1], 1e-4) << p;
  // Without a rounds setting a quarter of the pool counts, never fewer than 15 rounds.
  EXPECT_NEAR(EndScreenScoring::AveragePass(20, 0, 100), 5.f / 25 / 1.5f, 1e-5);
  EXPECT_NEAR(EndScreenScoring::AveragePass(1, 0, 100), 5.f / 25 / 1.5f * (46.f / 25 + 1), 1e-5);
  // A quarter of 8 is 2, so the minimum of 15 rounds applies and the weight is that of pass 1
  // above.
  EXPECT_NEAR(EndScreenScoring::AveragePass(1, std::nanf(""), 8), 0.6074f, 1e-4);
}

struct Case {
  const char* what;
  PlayFacts play;
  bool byObjects;
  int score;
  int wholeStars;
  float gain;
};

TEST(EndScreenScoring, ScoreStarsAndGainOfBothFormulasWithTheirBounds) {
  const LevelParameters find = Level(LevelType::Find);
  const LevelParameters diff = Level(LevelType::Difference, 20000, 300);
  // Worked example: sceneScore 9000 + 12 x 1000 x 216/366, r = 1.1168, weight 0.6074.
  const float r = (9000 + 12000 * 216.f / 366.f) / 14400.f;
  // Time rows gain 1.5 - time / base time, kept within 0.2 and 1.2: 120 s of 300 give 1.1, 400 s
  // give 0.2. A first pass halves the gain, then adds 1 in location 0 and 0.5 elsewhere. The end
  // result stays within 0.1 and 2.
  const Case cases[] = {
      {"objects, first pass", Play(find, 12, 150, 9000, 1), true, 16081, 1,
       0.5f * r * 0.6074f / 1.75f + 0.5f},
      {"objects, second pass", Play(find, 12, 150, 9000, 2), true, 16081, 1, r * 0.5481f / 1.75f},
      {"objects, two stars", Play(find, 10, 5, 8000, 9), true, 17729, 2,
       (8000 + 10000 * 180.f / 185.f) / 12000.f * 0.2222f / 1.75f},
      {"objects, panorama base time", Play(find, 10, 5, 0, 9, 1, 1, true), true, 9773, 1,
       10000 * 216.f / 221.f / 12000.f * 0.2222f / 1.75f},
      {"objects, own item score", Play(Level(LevelType::Find, 1000, 180, 100), 6, 5, 2100, 1, 0),
       true, 2683, 1, 0.5f * (2100 + 600 * 180.f / 185.f) / 10000.f * 0.6074f / 1.75f + 1},
      {"time, fast", Play(diff, 5, 120, 0, 3), false, 62500, 2, 1.1f},
      {"time, slow", Play(diff, 5, 400, 0, 3), false, 18000, 1, 0.2f},
      {"time, very fast", Play(diff, 5, 90, 0, 3), false, 83333, 3, 1.2f},
      {"difficulty 2 halves", Play(diff, 5, 120, 0, 3, 1, 2), false, 62500, 2, 0.55f},
      {"difficulty 0 counts as 0.2, capped", Play(diff, 5, 120, 0, 3, 1, 0), false, 62500, 2, 2.0f},
      {"first pass of the first location", Play(diff, 5, 400, 0, 1, 0), false, 18000, 1, 1.1f},
      {"first pass of another location", Play(diff, 5, 400, 0, 1, 4), false, 18000, 1, 0.6f},
      {"floor of the gain", Play(find, 12, 500, 0, 9), true, int(12000 * 216.f / 716.f), 1, 0.1f},
      // Faults: nothing may come out NaN, infinite or negative.
      {"no game logic ran", Play(find, 0, 0, 0, 2), true, 0, 1, 0.1f},
      {"no catalogue values", Play(Level(LevelType::Other), 8, 60, 500, 2), false, 30000, 2,
       1.5f - 60.f / 144},
      {"time not a number", Play(diff, 5, std::nanf(""), 0, 3), false, 1500000, 3, 1.2f},
      {"difficulty not a number", Play(diff, 5, 120, 0, 3, 1, std::nanf("")), false, 62500, 2,
       1.1f},
      {"collected score past the range", Play(find, 1, 5, std::numeric_limits<int>::max(), 2), true,
       std::numeric_limits<int>::max(), 3, 2.0f},
  };
  for (const Case& c : cases) {
    PlayScore s = EndScreenScoring::Score(c.play);
    EXPECT_EQ(s.byObjects, c.byObjects) << c.what;
    // The fraction is dropped, not rounded: 16081.97 counts as 16081.
    EXPECT_EQ(s.score, c.score) << c.what;
    EXPECT_EQ(s.wholeStars, c.wholeStars) << c.what;
    EXPECT_NEAR(s.gain, c.gain, 2e-4) << c.what;
    EXPECT_TRUE(std::isfinite(s.gain) && std::isfinite(s.sceneScore)) << c.what;
    EXPECT_GE(s.score, 0) << c.what;
    // Rows with 0 s and with a time that is not a number must also come out at 5 s or more, which
    // keeps the division by time finite.
    EXPECT_GE(s.time, 5) << c.what;
  }
}

}  // namespace
}  // namespace hr
