#pragma once
#include "core/GameSettings.h"
#include "core/GameType.h"
#include "core/LevelParameters.h"

namespace hr {

// What a finished play is scored from.
struct PlayFacts {
  LevelParameters level;   // the location's catalogue entry (all -1 when it has none)
  int collectedScore = 0;  // score picked up during the play
  int objects = 0;         // objects of this play (0 for a puzzle, or with no game logic)
  float timeSpend = 0;     // seconds played
  bool panorama = false;   // the scene scrolls sideways without end
  GameType gameType = GameType::FindObject;
  float starsDifficulty = 1;   // remote divisor of every gain
  int passCount = 1;           // this pass included
  int locationIndex = 0;       // in the catalogue
  float perPassWeight = 0.2f;  // EndScreenScoring::AveragePass
};

struct PlayScore {
  bool byObjects = true;  // formula by objects; by time otherwise
  int score = 0;          // shown; never negative
  float sceneScore = 0;   // the objects formula's unrounded score
  float timeBonus = 0;    // the objects formula's share for speed
  float time = 5;         // the time that counted (at least 5 s)
  int wholeStars = 1;     // 1 to 3, for the dormant whole-stars logic
  float gain = 0.1f;      // stars added to the location, 0.1 to 0.4 x starsMax
};

// The end screen's arithmetic: score, whole stars and the stars gain of one finished play.
// Every result is finite and in range whatever the catalogue or the play gives.
class EndScreenScoring {
 public:
  static PlayScore Score(const PlayFacts& play);
  // The per-pass stars weight: early passes weigh more, falling to a floor after half the rounds.
  static float AveragePass(int passCount, float roundToMax, int poolSize);
  // A location's stars as a share of the most it holds, in whole percent rounded up, 0 to 100.
  static int StarsPercent(float stars);
  // How full the star picture number `image` (from 0) is drawn for that many stars, 0 to 1.
  static float StarFill(float stars, int image);
};

}  // namespace hr
