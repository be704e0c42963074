#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hr {

enum class AudioChannel { Music, Effects };
inline const char* ToString(AudioChannel channel) {
  return channel == AudioChannel::Music ? "music" : "effects";
}

// A sound being played. Ids are never reused, so a stale id is harmless.
using VoiceId = uint32_t;
constexpr VoiceId kNoVoice = 0;

// Where sound goes. Several music voices may play at once: the game crossfades them by volume.
// Game thread only. Volumes are 0..1; a voice is heard at its volume times its channel's.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Loads once per path. Null (logged) when the file is missing or cannot be decoded. Waits for a
  // decode that Preload started.
  virtual ClipPtr LoadClip(const std::string& path) = 0;
  // Starts decoding a file off the game thread, so that a later LoadClip does not wait.
  virtual void Preload(const std::string& /*path*/) {}
  // True when LoadClip of the path would not wait for a decode.
  virtual bool Decoded(const std::string& /*path*/) const { return true; }
  // Frees the decoded sounds that nothing sounds or holds, except those kept (at a scene change);
  // they decode again when next loaded.
  virtual void ReleaseUnused(const std::vector<std::string>& /*keep*/) {}
  // kNoVoice when the clip cannot be played.
  virtual VoiceId Play(const ClipPtr& clip, AudioChannel channel, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Playing until stopped or, when not looping, finished; a paused voice is not playing.
  // PauseAll holds every voice still without changing this answer.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual bool IsPaused(VoiceId voice) const = 0;
  virtual void StopAll() = 0;

  virtual void SetChannelVolume(AudioChannel channel, float volume) = 0;
  virtual float channelVolume(AudioChannel channel) const = 0;

  // For the application losing focus; voices paused one by one stay paused after ResumeAll.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;
  virtual bool allPaused() const = 0;
};

}  // namespace hr
