#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Slider;

// The volume sliders and the full-screen toggle of a settings panel.
class VolumeController : public Component {
 public:
  Handle<SceneObject> soundSlider;
  Handle<SceneObject> musicSlider;
  Handle<SceneObject> fullscreenModeToogle;
  Handle<Slider> soundVolume;
  Handle<Slider> musicVolume;

  static constexpr float kSampleDelay = 0.5f;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void OnSoundVolumeChange();
  void OnMusicVolumeChange();
  void OnFullscreenModeChanged(bool value);
};

}  // namespace hr
