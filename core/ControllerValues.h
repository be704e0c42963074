#pragma once
#include "core/GameSettings.h"

namespace hr {

// The controller's player values and sounds that dialogs and the carousel use, in one place, so
// that they follow the controller as it grows.
class ControllerValues {
 public:
  // The stored interface size: "Small", "Medium" (or "Default"), "Big"; Null for anything else.
  static GameSettings::UISize UISize();
  // The button click.
  static void PlayMenuButton();
  // The player's volumes, 0..1.
  static float MusicVolume();
  static float SoundVolume();
};

}  // namespace hr
