/*
 * Connects a settings panel's sliders and full-screen toggle to the app's stored volumes and the
 * renderer. Start looks up the Slider components and shows the current values; after that the
 * change handlers, reached by name through UiActions, carry values the other way, from widget to
 * app to audio or to the renderer. The volume handlers rely on the handles Start filled and return
 * early when the app or slider is absent.
 */
#include "hud/VolumeController.h"

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiActions.h"

namespace hr {

namespace {

constexpr const char* kSample = "PlaySample";

void UpdateVolumes(AppController& app) {
  if (auto* audio = app.AudioManager()) audio->UpdateVolumes(false);
}

}  // namespace

void VolumeController::Fields(FieldVisitor& f) {
  f("soundSlider", soundSlider);
  f("musicSlider", musicSlider);
  f("fullscreenModeToogle", fullscreenModeToogle);
}

void VolumeController::Start() {
  soundVolume = soundSlider ? soundSlider->GetComponent<Slider>() : nullptr;
  musicVolume = musicSlider ? musicSlider->GetComponent<Slider>() : nullptr;
  // Without notifying: opening the panel must not play the sample or write the volumes back.
  if (auto* app = AppController::Instance.get()) {
    if (auto* s = soundVolume.get()) s->SetValueWithoutNotify(app->SoundVolume());
    if (auto* s = musicVolume.get()) s->SetValueWithoutNotify(app->MusicVolume());
  }
  auto* toggle = fullscreenModeToogle ? fullscreenModeToogle->GetComponent<Toggle>() : nullptr;
  // The toggle shows off when there is no renderer to ask.
  if (toggle) toggle->SetIsOnWithoutNotify(Engine::renderer && Engine::renderer->fullscreen());
}

void VolumeController::OnSoundVolumeChange() {
  auto* app = AppController::Instance.get();
  auto* slider = soundVolume.get();
  if (!app || !slider) return;
  // Store before updating: UpdateVolumes is handed no volume, so the app must already hold the new
  // one.
  app->SoundVolume(slider->value);
  UpdateVolumes(*app);
  // One sample after the drag settles, not one per step of it.
  CancelInvoke(kSample);
  // The callback captures nothing and looks up the app and its audio again, since either may be
  // gone half a second later.
  Invoke(
      kSample,
      [] {
        if (auto* a = AppController::Instance.get())
          if (auto* audio = a->AudioManager()) audio->PlayFound();
      },
      kSampleDelay);
}

void VolumeController::OnMusicVolumeChange() {
  auto* app = AppController::Instance.get();
  auto* slider = musicVolume.get();
  if (!app || !slider) return;
  app->MusicVolume(slider->value);
  UpdateVolumes(*app);
}

void VolumeController::OnFullscreenModeChanged(bool value) {
  if (Engine::renderer) Engine::renderer->SetFullscreen(value);
}

REGISTER_COMPONENT(VolumeController);

namespace {
const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<VolumeController>("VolumeController", "OnSoundVolumeChange",
                                        &VolumeController::OnSoundVolumeChange);
  UiActions::Register<VolumeController>("VolumeController", "OnMusicVolumeChange",
                                        &VolumeController::OnMusicVolumeChange);
  // Registered through a lambda because the argument arrives as text: exactly "true" turns full
  // screen on, and other text, "True" included, turns it off.
  UiActions::Register("VolumeController", "OnFullscreenModeChanged",
                      [](SceneObject& target, std::string_view argument) {
                        if (auto* c = target.GetComponent<VolumeController>())
                          c->OnFullscreenModeChanged(argument == "true");
                      });
  return true;
}();
}  // namespace

}  // namespace hr
