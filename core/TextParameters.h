#pragma once
#include <string>

#include "platform/base/Math.h"

namespace hr {

// The text sizes of one screen class, held by value in GUIParameters.
struct TextParameters {
  std::string DefaultFont;
  Color DefaultTextColor = Color::White();
  int ScopeSize = 0;
  int WordsTextSize = 0;
  int TaskPanelTextSize = 0;
  int DownMessageTextSize = 0;
  int HintTimerSize = 0;
  int HolderScoreSize = 0;
  int HolderMultiSize = 0;
  int DialogOkTextSize = 0;
  int DialogCancelTextSize = 0;
  int DialogStr1Size = 0;
  int DialogStr2Size = 0;
  int FirstScreenTextSize = 0;

  // The presets of the three classes: large screens, tablets, phones.
  void initForPC();
  void initForTablets();
  void initForPhones();
};

}  // namespace hr
