#pragma once

namespace hr {

// The play state that dialogs, scripts and the HUD set on whichever game-mode controller runs.
// The find family pauses its score clock (`pauseScoreTimer`), the puzzle its timer (`pauseTimer`).
struct PlayFlags {
  bool ignoreClickCounting = false;
  bool pauseScoreTimer = false;
  bool pauseTimer = false;
  bool isPrescriptEnds = false;
  bool skipable = false;
  bool cancelStandardLogic = false;
};

}  // namespace hr
