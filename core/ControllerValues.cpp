/*
 * Gives callers the interface size, the click sound and the two volumes without their having to
 * check for the controller. While the controller exists its values win; before that, size and
 * volumes come from the preferences, or from defaults if there are none.
 */
#include "core/ControllerValues.h"

#include <algorithm>
#include <cmath>

#include "core/AppController.h"
#include "core/AudioManager.h"

#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"

namespace hr {

GameSettings::UISize ControllerValues::UISize() {
  using Size = GameSettings::UISize;
  if (auto* app = AppController::Instance.get()) return app->UISize();
  std::string stored = Engine::prefs ? Engine::prefs->GetString("UISize", "Default") : "Default";
  if (stored == "Small") return Size::Small;
  if (stored == "Big") return Size::Big;
  if (stored == "Medium" || stored == "Default") return Size::Medium;
  // An unknown word is reported as Null instead of being taken for Medium, so callers must handle
  // that value.
  return Size::Null;
}

void ControllerValues::PlayMenuButton() {
  auto* app = AppController::Instance.get();
  if (auto* audio = app ? app->AudioManager() : nullptr) audio->PlayMenuButton();
}

namespace {
float Sane(float v, float fallback) {
  // The finite test has to come first, since clamping lets NaN through: 1.4 becomes 1, while NaN
  // becomes the fallback.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}
float StoredVolume(std::string_view key, float fallback) {
  return Sane(Engine::prefs ? Engine::prefs->GetFloat(key, fallback) : fallback, fallback);
}
}  // namespace

// Through the controller while it exists: its caches hold a mute.
float ControllerValues::MusicVolume() {
  if (auto* app = AppController::Instance.get())
    return Sane(app->MusicVolume(), GameSettings::startMusicVolume);
  return StoredVolume("MusicVolume", GameSettings::startMusicVolume);
}

float ControllerValues::SoundVolume() {
  if (auto* app = AppController::Instance.get())
    return Sane(app->SoundVolume(), GameSettings::startSoundVolume);
  return StoredVolume("SoundVolume", GameSettings::startSoundVolume);
}

}  // namespace hr
