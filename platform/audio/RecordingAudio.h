#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace hr {

// One call made to the device (or "end" when a voice ran out), for tests to read.
struct AudioCall {
  std::string
      op;  // load, play, stop, pause, resume, volume, stopAll, channelVolume, pauseAll, resumeAll, end
  VoiceId voice = kNoVoice;
  std::string clip;
  AudioChannel channel = AudioChannel::Effects;
  float volume = 0;
  bool loop = false;
  std::string ToString() const;
};

// Silent device for headless runs and tests: keeps the state a real one would and writes down
// every call. Time moves only through Advance, so a test decides when a clip ends.
class RecordingAudio : public AudioDevice {
 public:
  struct Voice {
    ClipPtr clip;
    AudioChannel channel = AudioChannel::Effects;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    float position = 0;  // seconds into the clip
  };

  // Missing files are refused as a real device would, so headless runs still catch them.
  ClipPtr LoadClip(const std::string& path) override;
  VoiceId Play(const ClipPtr& clip, AudioChannel channel, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  bool IsPaused(VoiceId voice) const override;
  void StopAll() override;
  void SetChannelVolume(AudioChannel channel, float volume) override;
  float channelVolume(AudioChannel channel) const override;
  void PauseAll() override;
  void ResumeAll() override;
  bool allPaused() const override { return allPaused_; }

  // A clip with no file behind it; duration nothing means the default applies.
  ClipPtr AddClip(const std::string& path, std::optional<float> duration);
  // How long a clip whose length is unknown plays before it ends.
  void setDefaultDuration(float seconds) { defaultDuration_ = seconds; }
  // Moves every unpaused voice on; non-looping voices that reach their end finish ("end" call).
  void Advance(float seconds);

  const std::vector<AudioCall>& calls() const { return calls_; }
  std::vector<std::string> log() const;
  void ClearCalls() { calls_.clear(); }
  const Voice* voice(VoiceId id) const;  // null once stopped or finished
  std::vector<VoiceId> voices() const;   // live voices, oldest first

 private:
  void Record(AudioCall call);
  float DurationOf(const AudioClip& clip) const;

  std::map<std::string, ClipPtr> clips_;
  std::map<VoiceId, Voice> voices_;
  std::vector<AudioCall> calls_;
  VoiceId nextVoice_ = 1;
  float musicVolume_ = 1, effectsVolume_ = 1;
  float defaultDuration_ = 1;
  bool allPaused_ = false;
};

}  // namespace hr
