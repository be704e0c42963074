#pragma once

namespace hr {

// The play state that dialogs, scripts and the HUD set on whichever game-mode controller runs.
// `paused` is the find family's score-timer pause and the puzzle's timer pause.
struct PlayFlags {
  bool ignoreClickCounting = false;
  bool paused = false;
  bool isPrescriptEnds = false;
  bool skipable = false;
  bool cancelStandardLogic = false;
};

}  // namespace hr
