/*
 * Holds the plain data of one level: its folder, its type and its numbers for scores, times and
 * item counts.
 */
#pragma once
#include <string>

#include "core/GameSettings.h"

namespace hr {

// One catalogue entry: what a location is and how it scores.
struct LevelParameters {
  LevelParameters() = default;
  // The arguments come in a different order from the fields. The initialisers follow the order of
  // declaration, which is the order C++ runs them in, so a new field needs its place in both
  // lists.
  LevelParameters(int levelIndex, std::string folderName, GameSettings::LevelType levelType,
                  int baseScore, int baseTime, int itemScore, int itemsToFind, int roundToMax,
                  bool drawInactive, int drawInactiveLimit)
      : FolderName(std::move(folderName)),
        LevelIndex(levelIndex),
        LevelType(levelType),
        BaseScore(baseScore),
        ItemScore(itemScore),
        DrawInactive(drawInactive),
        DrawInactiveLimit(drawInactiveLimit),
        BaseTime(baseTime),
        ItemsToFind(itemsToFind),
        RoundToMax(roundToMax) {}

  std::string FolderName;
  // An entry made without arguments keeps -1 here and in the score, time and item fields.
  int LevelIndex = -1;
  GameSettings::LevelType LevelType = GameSettings::LevelType::Other;
  int BaseScore = -1;
  int ItemScore = -1;
  bool DrawInactive = false;
  int DrawInactiveLimit = 0;
  int BaseTime = -1;
  int ItemsToFind = -1;
  int RoundToMax = -1;
};

}  // namespace hr
