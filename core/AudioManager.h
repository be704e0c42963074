#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The game's music and sound effects: one music source, six effect sources and numbered sources
// for the sounds that scripts and animated objects play by file name. Lives on the controller
// object, so the music goes on through scene changes.
class AudioManager : public Component {
 public:
  float musicVolume = 0;
  float soundVolume = 0;

  Handle<AudioSource> BackgroundSource;
  Handle<AudioSource> MenuButonSource;
  Handle<AudioSource> HintSource;
  Handle<AudioSource> PenaltySource;
  Handle<AudioSource> FoundSource;
  Handle<AudioSource> ClickSource;
  Handle<AudioSource> RotateSource;
  // Its length is the number of channels scripts may use; empty entries are filled on first use.
  std::vector<Handle<AudioSource>> SpecificSource;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Each plays its effect unless it is already playing; the rotation restarts instead.
  void PlayMenuButton();
  void PlayHint();
  void PlayPenalty();
  void PlayFound();
  void PlayClick();
  void PlayRotate();

  // "Sounds/" + the bare file name of `name`, on numbered source `index`.
  void PlaySpecificSound(std::string_view name, int index, float volume, bool loop);
  void StopSpecificSound(int index);
  void UpdateVolumes(bool firstLaunch);
  void fadeIn(AudioSource* source, float time, float delay);
  // Several fades may run on one source at once; each moves the volume in its own step.
  void Fade(AudioSource* source, float from, float to, float time, float delay);

 private:
  Sequence FadeSequence(Handle<AudioSource> source, float from, float to, float time, float delay);
  AudioSource* Channel(int index, bool create);
  std::string StartMusic() const;
  void ResumeSilencedMusic();

  // The music was stopped by a fade to silence; raising the volume brings it back.
  bool musicSilenced_ = false;
};

}  // namespace hr
