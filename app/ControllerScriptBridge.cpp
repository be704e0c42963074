/*
 * Passes the rule scripts' calls on to the application controller, its audio manager and the
 * screen parameters. These are looked up anew on each call and nothing is stored here, so the
 * bridge may exist before them and outlive them. When one is missing, commands are dropped and
 * queries give a neutral answer.
 */
#include "app/ControllerScriptBridge.h"

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/GUIParameters.h"

namespace hr {
namespace {

AppController* App() { return AppController::Instance.get(); }

// Audio is reached through the controller, so without a controller there is no audio either.
AudioManager* Audio() {
  auto* app = App();
  return app ? app->AudioManager() : nullptr;
}

}  // namespace

int ControllerScriptBridge::CurrentStepIndex() const {
  auto* app = App();
  return app ? app->CurrentStepIndex() : 0;
}

// With a route of three steps, 0 to 2 give a location, while -1 and 3 give none.
std::optional<std::string> ControllerScriptBridge::RouteLocation(int index) const {
  auto* app = App();
  if (!app || index < 0 || index >= static_cast<int>(app->route.size())) return std::nullopt;
  return app->route[size_t(index)].location;
}

// False may also mean that there is no controller, not just that the step was not set.
bool ControllerScriptBridge::SetCurrentStep() {
  auto* app = App();
  return app && app->SetCurrentStep();
}

void ControllerScriptBridge::MoveToLevel(int level, bool tryInterstitial,
                                         std::string_view levelName, bool skipOffers) {
  if (auto* app = App()) app->MoveToLevel(level, tryInterstitial, levelName, skipOffers);
}

int ControllerScriptBridge::LastPlayedLevel() const {
  auto* app = App();
  return app ? app->LastPlayedLevel() : 0;
}

int ControllerScriptBridge::MaxPlayedLevel() const {
  auto* app = App();
  return app ? app->MaxPlayedLevel() : 0;
}

void ControllerScriptBridge::SetMaxPlayedLevel(int level) {
  if (auto* app = App()) app->MaxPlayedLevel(level);
}

// A static call, so it works without a controller.
std::string ControllerScriptBridge::GetFolderNameForLevel(std::string_view levelName) const {
  return AppController::GetFolderNameForLevel(levelName);
}

// The arrow travels as a plain int, so the values of BubbleArrow must keep matching what the
// controller expects.
void ControllerScriptBridge::CreatePopupBubble(SceneObject& target, const std::string& text,
                                               const std::string& bubbleName, float hideTime,
                                               BubbleArrow arrow, float scale,
                                               bool parentToCanvas) {
  if (auto* app = App())
    app->CreatePopupBubble(&target, text, bubbleName, hideTime, static_cast<int>(arrow), scale,
                           parentToCanvas);
}

void ControllerScriptBridge::PlaySpecificSound(std::string_view file, int channel, float volume,
                                               bool loop) {
  if (auto* audio = Audio()) audio->PlaySpecificSound(file, channel, volume, loop);
}

AudioSource* ControllerScriptBridge::BackgroundSource() {
  auto* audio = Audio();
  return audio ? audio->BackgroundSource.get() : nullptr;
}

void ControllerScriptBridge::FadeIn(AudioSource& source, float duration, float delay) {
  if (auto* audio = Audio()) audio->fadeIn(&source, duration, delay);
}

// Falls back to the default zoom, not to 0 as the level queries do.
float ControllerScriptBridge::MinZoom() const {
  auto* screen = GUIParameters::Instance.get();
  return screen ? screen->minZoom : GUIParameters::kDefaultMinZoom;
}

}  // namespace hr
