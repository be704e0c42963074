/*
 * Plays sounds through SDL_mixer, or hands calls to the silent device in fallback_ when Open
 * fails. A path becomes a clips_ entry whose future decodes on another thread; Finish collects the
 * result, and Play puts the clip in a slot and starts the mixer channel of the same index. Later
 * calls find the voice by scanning slots_ and asking the mixer whether that channel still sounds,
 * since nothing reports a sound's end. Pausing has two layers, a flag in each slot and allPaused_
 * over them.
 */
#include "platform/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/base/Background.h"
#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"

namespace hr {
namespace {

// Claimed by the exchange in Open and given back by its failure paths or the destructor, but not
// by a device that found it already taken.
std::atomic<bool> gMixerOpen{false};
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 512;

// Read by the shared reader (a regular file within the size limit); SDL_mixer leaks the stream
// when it gives up on bytes that are not a sound, so we close it.
Mix_Chunk* LoadChunk(const std::string& path) {
  std::string error;
  auto bytes = ReadFileText(path, kMaxFileBytes, &error);
  if (!bytes) {
    // Puts a read failure where SDL_mixer puts its own, so the caller asks Mix_GetError for either
    // kind.
    Mix_SetError("%s", error.c_str());
    return nullptr;
  }
  // The stream reads straight from bytes without a copy, so bytes must live until the decode below
  // is over.
  SDL_RWops* file = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (!file) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  return chunk;
}

}  // namespace

SdlMixerAudio::SdlMixerAudio() {
  if (!Open()) fallback_ = std::make_unique<RecordingAudio>();
}

SdlMixerAudio::~SdlMixerAudio() {
  // With a fallback there is nothing to undo here: Open has cleaned up after itself, or the mixer
  // belongs to another device, which closing would silence.
  if (fallback_) return;
  Mix_HaltChannel(-1);
  for (auto& [path, loaded] : clips_) {
    // Waits for a decode still running, so its chunk is freed too and no thread is decoding when
    // the mixer closes.
    if (loaded.decoding.valid()) loaded.chunk = loaded.decoding.get().chunk;
    if (loaded.chunk) Mix_FreeChunk(loaded.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gMixerOpen = false;
}

bool SdlMixerAudio::Open() {
  if (gMixerOpen.exchange(true)) {
    Log::Error("Audio: the mixer is already open elsewhere; this device stays silent");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Audio: no audio device, playing silently: ") + SDL_GetError());
    gMixerOpen = false;
    return false;
  }
  // Not fatal, because other formats can still load.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::Warning(std::string("Audio: OGG files will not load: ") + Mix_GetError());
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Error(std::string("Audio: cannot open the audio device, playing silently: ") +
               Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerOpen = false;
    return false;
  }
  Uint16 format = 0;
  int channels = 0;
  // The device may run at another rate or channel count than asked for, and chunks are converted
  // to what it really uses. Durations need those real figures: 16-bit stereo gives 16 / 8 * 2 = 4
  // bytes a frame.
  Mix_QuerySpec(&frequency_, &format, &channels);
  frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  slots_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
  return true;
}

void SdlMixerAudio::Preload(const std::string& path) {
  if (fallback_ || clips_.contains(path)) return;
  // The entry exists from here on, so a second request for the path starts no second decode. The
  // thread gets its own copy of the path and touches no member.
  clips_[path].decoding = std::async(std::launch::async, [path] {
    Decode d;
    d.chunk = LoadChunk(path);
    if (!d.chunk) d.error = Mix_GetError();  // the error text is per thread
    // SDL frees a thread's error text only for threads it made itself.
    SDL_TLSCleanup();
    return d;
  });
}

// True means LoadClip will not wait, not that the sound loaded: a failed decode counts as done. A
// path never requested gives false.
bool SdlMixerAudio::Decoded(const std::string& path) const {
  if (fallback_) return true;
  auto it = clips_.find(path);
  // Headless runs wait here, so the frame a sound starts in depends on the work alone.
  return it != clips_.end() &&
         (!it->second.decoding.valid() || Background::Done(it->second.decoding));
}

SdlMixerAudio::LoadedClip& SdlMixerAudio::Finish(const std::string& path, LoadedClip& loaded) {
  if (!loaded.decoding.valid()) return loaded;
  // Taking the result leaves the future invalid, which is how later calls know the entry is
  // settled.
  Decode d = loaded.decoding.get();
  loaded.chunk = d.chunk;
  // A failure is remembered too, so a missing sound played every frame logs once.
  if (!loaded.chunk) {
    Log::Error("Audio: cannot load " + path + ": " + d.error);
    return loaded;
  }
  AudioClip clip{path, std::nullopt};
  // For example, 176400 bytes at 4 bytes a frame and 44100 frames a second last 1 second.
  if (frequency_ > 0 && frameBytes_ > 0)
    clip.duration = float(double(loaded.chunk->alen) / frameBytes_ / frequency_);
  loaded.clip = std::make_shared<AudioClip>(clip);
  return loaded;
}

void SdlMixerAudio::ReleaseUnused(const std::vector<std::string>& keep) {
  if (fallback_) return;
  // A finished voice's slot lets go of its clip; a sounding one (paused too) holds it.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!Mix_Playing(int(i))) slots_[i] = {};
  // Runs after the slots are cleared, or finished voices would still count as holders. The map's
  // own pointer makes a use count of 1, so anything above that is somebody else's.
  std::erase_if(clips_, [&](auto& entry) {
    auto& [path, loaded] = entry;
    // Being decoded, remembered as failed, kept, or held by a caller or a voice: it stays.
    if (loaded.decoding.valid() || !loaded.chunk || loaded.clip.use_count() > 1) return false;
    if (std::find(keep.begin(), keep.end(), path) != keep.end()) return false;
    Mix_FreeChunk(loaded.chunk);
    return true;
  });
}

size_t SdlMixerAudio::decodedCount() const {
  return size_t(std::count_if(clips_.begin(), clips_.end(), [](auto& e) {
    return e.second.chunk != nullptr || e.second.decoding.valid();
  }));
}

ClipPtr SdlMixerAudio::LoadClip(const std::string& path) {
  if (fallback_) return fallback_->LoadClip(path);
  Preload(path);
  // Blocks until the decode ends, so a clip not preloaded costs the caller its whole decoding
  // time. The result is null if loading failed.
  return Finish(path, clips_[path]).clip;
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
  // A clip made elsewhere (another device, a test) is loaded here by its path.
  LoadClip(clip.path);
  return clips_[clip.path].chunk;
}

int SdlMixerAudio::FindSlot(VoiceId voice) const {
  // Empty slots carry kNoVoice, so searching for it would match one of them.
  if (voice == kNoVoice) return -1;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].voice != voice) continue;
    // A slot keeps its voice id after the sound ends, so the mixer decides whether it is live. A
    // paused channel still counts as playing there.
    return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
  }
  return -1;
}

int SdlMixerAudio::FreeSlot() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].voice != kNoVoice && Mix_Playing(static_cast<int>(i))) continue;
    slots_[i] = {};
    return static_cast<int>(i);
  }
  int had = static_cast<int>(slots_.size());
  if (had >= kMaxChannels) return -1;
  // Doubles from 16 up to 512. Growing from 16 to 32 makes 16 the first new index, which is
  // returned; if the mixer adds none, the answer is -1.
  int now = Mix_AllocateChannels(std::min(had * 2, kMaxChannels));
  slots_.resize(static_cast<size_t>(now));
  return now > had ? had : -1;
}

void SdlMixerAudio::ApplyVolume(int index) {
  const Slot& s = slots_[static_cast<size_t>(index)];
  // A voice at 0.5 on a channel at 0.5 gives 0.25, or 32 of the mixer's 128.
  float level = s.volume * channelVolume(s.channel);
  Mix_Volume(index, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

VoiceId SdlMixerAudio::Play(const ClipPtr& clip, AudioChannel channel, float volume, bool loop) {
  if (fallback_) return fallback_->Play(clip, channel, volume, loop);
  if (!clip) return kNoVoice;
  Mix_Chunk* chunk = ChunkFor(*clip);
  if (!chunk) return kNoVoice;
  int index = FreeSlot();
  if (index < 0) {
    Log::Warning("Audio: every mixer channel is busy; " + clip->path + " is not played");
    return kNoVoice;
  }
  VoiceId id = nextVoice_++;
  slots_[static_cast<size_t>(index)] = Slot{id, channel, Clamp01(volume), false, clip};
  // Set before the sound starts, because a reused channel still has the last voice's volume.
  ApplyVolume(index);
  if (Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("Audio: cannot play " + clip->path + ": " + Mix_GetError());
    slots_[static_cast<size_t>(index)] = {};
    return kNoVoice;
  }
  // The slot's own flag stays false, so ResumeAll will start this voice.
  if (allPaused_) Mix_Pause(index);
  return id;
}

void SdlMixerAudio::Stop(VoiceId voice) {
  if (fallback_) return fallback_->Stop(voice);
  int index = FindSlot(voice);
  if (index < 0) return;
  Mix_HaltChannel(index);
  slots_[static_cast<size_t>(index)] = {};
}

void SdlMixerAudio::Pause(VoiceId voice) {
  if (fallback_) return fallback_->Pause(voice);
  int index = FindSlot(voice);
  if (index < 0) return;
  slots_[static_cast<size_t>(index)].paused = true;
  Mix_Pause(index);
}

void SdlMixerAudio::Resume(VoiceId voice) {
  if (fallback_) return fallback_->Resume(voice);
  int index = FindSlot(voice);
  if (index < 0) return;
  slots_[static_cast<size_t>(index)].paused = false;
  // During a global pause only the flag changes, and ResumeAll wakes the voice later.
  if (!allPaused_) Mix_Resume(index);
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
  if (fallback_) return fallback_->SetVolume(voice, volume);
  int index = FindSlot(voice);
  if (index < 0) return;
  // Stored without the channel volume, so SetChannelVolume can work out the level afresh.
  slots_[static_cast<size_t>(index)].volume = Clamp01(volume);
  ApplyVolume(index);
}

bool SdlMixerAudio::IsPlaying(VoiceId voice) const {
  if (fallback_) return fallback_->IsPlaying(voice);
  int index = FindSlot(voice);
  // Looks at the voice's own flag only: under PauseAll alone, a voice still reports as playing.
  return index >= 0 && !slots_[static_cast<size_t>(index)].paused;
}

bool SdlMixerAudio::IsPaused(VoiceId voice) const {
  if (fallback_) return fallback_->IsPaused(voice);
  int index = FindSlot(voice);
  return index >= 0 && slots_[static_cast<size_t>(index)].paused;
}

int SdlMixerAudio::mixerChannelOf(VoiceId voice) const { return fallback_ ? -1 : FindSlot(voice); }

void SdlMixerAudio::StopAll() {
  if (fallback_) return fallback_->StopAll();
  Mix_HaltChannel(-1);
  // allPaused_ is left as it was, so voices started after this during a global pause still begin
  // paused.
  for (auto& s : slots_) s = {};
}

void SdlMixerAudio::SetChannelVolume(AudioChannel channel, float volume) {
  if (fallback_) return fallback_->SetChannelVolume(channel, volume);
  (channel == AudioChannel::Music ? musicVolume_ : effectsVolume_) = Clamp01(volume);
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].voice != kNoVoice && slots_[i].channel == channel)
      ApplyVolume(static_cast<int>(i));
  }
}

float SdlMixerAudio::channelVolume(AudioChannel channel) const {
  if (fallback_) return fallback_->channelVolume(channel);
  return channel == AudioChannel::Music ? musicVolume_ : effectsVolume_;
}

void SdlMixerAudio::PauseAll() {
  if (fallback_) return fallback_->PauseAll();
  allPaused_ = true;
  Mix_Pause(-1);
}

void SdlMixerAudio::ResumeAll() {
  if (fallback_) return fallback_->ResumeAll();
  allPaused_ = false;
  // Goes channel by channel, since resuming all at once would also wake voices paused on their
  // own.
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].voice != kNoVoice && !slots_[i].paused) Mix_Resume(static_cast<int>(i));
  }
}

bool SdlMixerAudio::allPaused() const { return fallback_ ? fallback_->allPaused() : allPaused_; }

}  // namespace hr
