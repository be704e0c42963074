#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudio.h"

struct Mix_Chunk;

namespace hr {

// SDL_mixer output. Every clip, music included, is decoded whole into memory (our music is short),
// which lets two music voices overlap for a crossfade. Decoding runs on threads of its own. Mixer channels grow as voices need them.
// One per process: SDL_mixer's state is global. When the device cannot be opened it logs once
// and behaves as the silent recording device.
class SdlMixerAudio : public AudioDevice {
 public:
  SdlMixerAudio();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool opened() const { return !fallback_; }
  int mixerChannelOf(VoiceId voice) const;  // -1 when the voice is gone; for tests
  int mixerChannelCount() const { return static_cast<int>(slots_.size()); }

  ClipPtr LoadClip(const std::string& path) override;
  void Preload(const std::string& path) override;
  bool Decoded(const std::string& path) const override;
  void ReleaseUnused(const std::vector<std::string>& keep) override;
  size_t decodedCount() const;  // sounds held in memory; for tests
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
  bool allPaused() const override;

 private:
  struct Slot {
    VoiceId voice = kNoVoice;
    AudioChannel channel = AudioChannel::Effects;
    float volume = 1;
    bool paused = false;
    ClipPtr clip;  // held while it sounds
  };
  struct Decode {
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };
  struct LoadedClip {
    ClipPtr clip;
    Mix_Chunk* chunk = nullptr;
    std::future<Decode> decoding;  // valid until the game thread takes its result
  };

  bool Open();
  LoadedClip& Finish(const std::string& path, LoadedClip& loaded);  // waits for its decode
  int FindSlot(VoiceId voice) const;                                // live voice only
  int FreeSlot();
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  void ApplyVolume(int index);

  std::unique_ptr<RecordingAudio> fallback_;
  // A chunk is freed only when no channel plays it: freeing it would cut the sound.
  std::map<std::string, LoadedClip> clips_;
  std::vector<Slot> slots_;  // index is the mixer channel
  VoiceId nextVoice_ = 1;
  float musicVolume_ = 1, effectsVolume_ = 1;
  bool allPaused_ = false;
  int frequency_ = 0, frameBytes_ = 0;
};

}  // namespace hr
