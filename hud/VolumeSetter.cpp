/*
 * Makes a music or sound button mirror its stored volume, on Awake and when the SetOffGO action is
 * called. The object's own name picks the volume, so renaming the button stops the updates.
 */
#include "hud/VolumeSetter.h"

#include "core/AppController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiActions.h"

namespace hr {

void VolumeSetter::Fields(FieldVisitor& f) { f("OffGO", OffGO); }

void VolumeSetter::Awake() { SetOffGO(); }

void VolumeSetter::SetOffGO() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  const std::string& own = gameObject().name();
  float volume;
  if (own == "MusicButton")
    volume = app->MusicVolume();
  else if (own == "SoundButton")
    volume = app->SoundVolume();
  else
    return;
  auto* image = GetComponent<Graphic>();
  // A volume strictly between 0.01 and 0.99, such as 0.5, leaves the look as it was.
  if (volume >= 0.99f) {
    if (image) image->color = Color::White();
    if (auto* off = OffGO.get()) off->SetActive(false);
  } else if (volume <= 0.01f) {
    if (image) image->color.a = 0;
    if (auto* off = OffGO.get()) off->SetActive(true);
  }
}

REGISTER_COMPONENT(VolumeSetter);

namespace {
const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<VolumeSetter>("VolumeSetter", "SetOffGO", &VolumeSetter::SetOffGO);
  return true;
}();
}  // namespace

}  // namespace hr
