#pragma once
#include <optional>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// A sound player on a scene object, as scene files and game code attach them. Its voice stops
// with the object: a hidden or destroyed source never keeps sounding.
class AudioSource : public Component {
 public:
  SoundRef clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  AudioChannel channel = AudioChannel::Effects;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // Starts at once when the clip is decoded; else its decode starts and the voice follows in the
  // first frame after it is done (it counts as playing meanwhile).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays on a voice of its own that the source does not track or stop.
  void PlayOneShot(const SoundRef& sound, float volumeScale = 1);
  bool isPlaying() const;
  void SetClip(std::string path) { clip.path = std::move(path); }
  void SetVolume(float v);

 private:
  std::optional<std::string> FileOf(const std::string& path) const;  // logged when there is none
  ClipPtr Load(const std::string& path) const;
  void StartVoice(const std::string& file);
  VoiceId voice_ = kNoVoice;
  std::string waiting_;         // the file whose decode a Play waits for
  bool waitingPaused_ = false;  // paused before its voice began
  float appliedVolume_ = -1;
};

}  // namespace hr
