/*
 * Turns the facts of one finished play into a score, a rating of one to three stars and a
 * fractional stars gain. Score picks an objects or a time formula, fills in missing base values,
 * then scales and limits the gain. AveragePass gives the per-pass weight that the objects formula
 * uses, and the functions share no state.
 */
#include "meta/EndScreenScoring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hr {
namespace {

using LevelType = GameSettings::LevelType;

constexpr float kMinTime = 5;
constexpr float kTimeBaseScore = 10000;
constexpr float kTimeBaseTime = 180;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Casting a double beyond the range of int is undefined, so large values stop at the maximum;
// non-finite and negative ones give 0.
int ToScore(double v) {
  if (!std::isfinite(v) || v <= 0) return 0;
  return v >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(v);
}

}  // namespace

PlayScore EndScreenScoring::Score(const PlayFacts& play) {
  const LevelParameters& p = play.level;
  const bool modes = GameSettings::haveModes;
  PlayScore out;
  float base = float(p.BaseScore);
  float baseTime = float(p.BaseTime);
  const int itemScore = p.ItemScore;
  const int objects = std::max(play.objects, 0);
  out.time = std::max(Finite(play.timeSpend, 0), kMinTime);
  const float t = out.time;

  // Without modes, the objects branch needs both base and base time to be missing; dropping base
  // here lets a location with an item score qualify.
  if (itemScore > 0 && GameSettings::useNewStarsLogic) base = 0;
  float g = float(itemScore);
  float threeStars = 2.75f, twoStars = 1.4f;
  bool objectsBranch = (!modes && base <= 0 && baseTime <= 0 && p.LevelType != LevelType::Puzzle) ||
                       (modes && play.gameType != GameType::Puzzle);
  if (objectsBranch) {
    bool findKind =
        p.LevelType == LevelType::Find || p.LevelType == LevelType::FindPair ||
        (modes && (play.gameType == GameType::FindObject || play.gameType == GameType::Pair));
    if (itemScore <= 0 && findKind) g = 1000;
    // Ten objects at 1000 give a base of 12000 and, off a panorama, a default time of 180 s.
    // Played in 180 s, the time bonus is 0.5 and adds 5000 to the collected score.
    base = float(objects) * g * 1.2f;
    threeStars = 2.0f;
    twoStars = 1.5f;
    if (baseTime <= 0) baseTime = float(objects) * 18.f * (play.panorama ? 1.2f : 1.f);
  } else {
    if (base <= 0) base = kTimeBaseScore;
    if (baseTime <= 0) baseTime = kTimeBaseTime;
  }

  out.byObjects = g >= 0 && !(modes && play.gameType == GameType::Puzzle);
  float gain = 0;
  if (out.byObjects) {
    out.timeBonus = baseTime + t > 0 ? baseTime / (baseTime + t) : 0;
    out.sceneScore = float(play.collectedScore) + float(objects) * g * out.timeBonus;
    out.score = ToScore(out.sceneScore);
    // No objects means no base to measure against: the play earns the floor.
    float r = base > 0 ? out.sceneScore / base : 0;
    float m = GameSettings::scoreStarsMultiplier;
    out.wholeStars = r >= threeStars * m ? 3 : (r >= twoStars * m ? 2 : 1);
    gain = r * play.perPassWeight / 1.75f;
  } else {
    // A location without a base of its own (its objects give none) is timed against the default.
    if (base <= 0) base = kTimeBaseScore;
    if (baseTime <= 0) baseTime = kTimeBaseTime;
    // With base 10000 and 180 s, a play of 90 s scores 12500 x 2 = 25000 and one of 360 s scores
    // 10000 x 0.8 = 8000.
    float d = baseTime / t;
    float u = std::trunc(base);
    if (t < baseTime)
      u *= 1.25f;
    else
      d = 0.6f + 0.4f * d;
    out.score = ToScore(double(u) * d);
    out.wholeStars = t < 0.33f * baseTime ? 3 : (t < 0.5f * baseTime ? 2 : 1);
    gain = GameSettings::useNewStarsLogic ? std::clamp(1.5f - t / baseTime, 0.2f, 1.2f) : 0;
  }

  float difficulty = Finite(play.starsDifficulty, GameSettings::starsDifficulty);
  gain /= std::clamp(difficulty, 0.2f, 5.f);
  // On a first pass a gain of 0.4 becomes 1.2 at the first location and 0.7 elsewhere.
  if (play.passCount == 1) gain = 0.5f * gain + (play.locationIndex == 0 ? 1.f : 0.5f);
  // A NaN would pass through the max and min below unchanged.
  gain = Finite(gain, 0);
  out.gain = std::min(std::max(gain, 0.1f), 0.4f * GameSettings::starsMax);
  return out;
}

float EndScreenScoring::AveragePass(int passCount, float roundToMax, int poolSize) {
  float rounds = Finite(roundToMax, 0);
  if (rounds == 0) rounds = std::floor(float(std::max(poolSize, 0)) * 0.25f);
  int n = std::max(15, static_cast<int>(std::clamp(rounds, 0.f, 1e6f)));
  float w = GameSettings::starsMax / float(n) / 1.5f;
  // With n = 20, pass 1 weighs 2.8 w, pass 9 weighs 1.2 w, and from pass 10 on the weight is w.
  if (passCount < n / 2) return w * (float(2 * (n - 2 * passCount)) / float(n) + 1);
  return w;
}

int EndScreenScoring::StarsPercent(float stars) {
  if (!std::isfinite(stars)) return 0;
  // Stored tenths are not exact in binary: 2.5 of 5 is 50, not 51.
  int percent = static_cast<int>(std::ceil(stars / GameSettings::starsMax * 100 - 1e-3f));
  return std::clamp(percent, 0, 100);
}

float EndScreenScoring::StarFill(float stars, int image) {
  if (!std::isfinite(stars)) return 0;
  // For 2.3 stars, pictures 0 and 1 are full, picture 2 is at 0.3 and later ones are empty.
  return std::clamp(stars - float(image), 0.f, 1.f);
}

}  // namespace hr
