/*
 * Stands in for a sound device by keeping a list of calls and a table of voices, without sounding
 * anything. Playback time moves only when Advance is called, which ends voices that have run past
 * their clip's length. Most calls that change state are recorded first or alongside the change, so
 * log() gives their order as text. Clips come from files through LoadClip or directly from
 * AddClip, and both share one table by path.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/audio/AudioFileInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"

namespace hr {

// A looping effect at half volume reads "play #3 a.wav effects volume=0.50 loop"; parts that don't
// apply to the call are left out.
std::string AudioCall::ToString() const {
  std::string s = op;
  if (voice != kNoVoice) s += " #" + std::to_string(voice);
  if (!clip.empty()) s += " " + clip;
  char detail[64];
  if (op == "play") {
    std::snprintf(detail, sizeof detail, " %s volume=%.2f%s", hr::ToString(channel), volume,
                  loop ? " loop" : "");
    s += detail;
  } else if (op == "volume") {
    std::snprintf(detail, sizeof detail, " volume=%.2f", volume);
    s += detail;
  } else if (op == "channelVolume") {
    std::snprintf(detail, sizeof detail, " %s volume=%.2f", hr::ToString(channel), volume);
    s += detail;
  }
  return s;
}

void RecordingAudio::Record(AudioCall call) { calls_.push_back(std::move(call)); }

ClipPtr RecordingAudio::LoadClip(const std::string& path) {
  // Recorded before the lookup, so repeated loads show in the log even when the clip is already
  // held. A missing file is not remembered, and a later call looks for it again.
  Record({"load", kNoVoice, path});
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Warning("Audio: no sound file at " + path);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(AudioClip{path, ReadAudioDuration(path)});
  clips_[path] = clip;
  return clip;
}

// Needs no file on disk: a later LoadClip of the same path finds this clip first. Voices already
// playing keep the clip they started with.
ClipPtr RecordingAudio::AddClip(const std::string& path, std::optional<float> duration) {
  auto clip = std::make_shared<AudioClip>(AudioClip{path, duration});
  clips_[path] = clip;
  return clip;
}

float RecordingAudio::DurationOf(const AudioClip& clip) const {
  return clip.duration.value_or(defaultDuration_);
}

VoiceId RecordingAudio::Play(const ClipPtr& clip, AudioChannel channel, float volume, bool loop) {
  volume = Clamp01(volume);
  // The failed attempt is still recorded, but uses up no voice id.
  if (!clip) {
    Record({"play", kNoVoice, "(no clip)", channel, volume, loop});
    return kNoVoice;
  }
  VoiceId id = nextVoice_++;
  voices_[id] = Voice{clip, channel, volume, loop, false, 0.f};
  Record({"play", id, clip->path, channel, volume, loop});
  return id;
}

void RecordingAudio::Stop(VoiceId voice) {
  // Recorded even when the voice has already ended; the erase then does nothing.
  Record({"stop", voice});
  voices_.erase(voice);
}

void RecordingAudio::Pause(VoiceId voice) {
  Record({"pause", voice});
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void RecordingAudio::Resume(VoiceId voice) {
  Record({"resume", voice});
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void RecordingAudio::SetVolume(VoiceId voice, float volume) {
  volume = Clamp01(volume);
  // The channel only fills its place in the record; ToString doesn't print it for "volume".
  Record({"volume", voice, {}, AudioChannel::Effects, volume});
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool RecordingAudio::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  // Ended and stopped voices are erased, so an id that isn't found is simply not playing.
  return it != voices_.end() && !it->second.paused;
}

bool RecordingAudio::IsPaused(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.paused;
}

void RecordingAudio::StopAll() {
  Record({"stopAll"});
  voices_.clear();
}

void RecordingAudio::SetChannelVolume(AudioChannel channel, float volume) {
  volume = Clamp01(volume);
  Record({"channelVolume", kNoVoice, {}, channel, volume});
  (channel == AudioChannel::Music ? musicVolume_ : effectsVolume_) = volume;
}

float RecordingAudio::channelVolume(AudioChannel channel) const {
  return channel == AudioChannel::Music ? musicVolume_ : effectsVolume_;
}

void RecordingAudio::PauseAll() {
  Record({"pauseAll"});
  // Only the common flag changes. Each voice keeps its own paused state, which therefore survives
  // ResumeAll.
  allPaused_ = true;
}

void RecordingAudio::ResumeAll() {
  Record({"resumeAll"});
  allPaused_ = false;
}

// With a clip of 2 seconds at position 1.5, advancing by 1 reaches 2.5: a single play ends, while
// a loop wraps to 0.5. Paused voices keep their position.
void RecordingAudio::Advance(float seconds) {
  if (allPaused_ || seconds <= 0) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    float duration = DurationOf(*v.clip);
    if (!v.paused) v.position += seconds;
    if (v.paused || v.loop || v.position < duration) {
      // A length of 0 is left out because fmod by zero gives no usable position.
      if (v.loop && duration > 0) v.position = std::fmod(v.position, duration);
      ++it;
      continue;
    }
    // Recorded before the erase, which destroys the voice that the record reads from.
    Record({"end", it->first, v.clip->path, v.channel});
    it = voices_.erase(it);
  }
}

std::vector<std::string> RecordingAudio::log() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const auto& c : calls_) lines.push_back(c.ToString());
  return lines;
}

// Null for an unknown or ended voice. The pointer must not be used after a call that erases the
// voice, such as Stop or Advance.
const RecordingAudio::Voice* RecordingAudio::voice(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

std::vector<VoiceId> RecordingAudio::voices() const {
  std::vector<VoiceId> ids;
  for (const auto& [id, v] : voices_) ids.push_back(id);
  return ids;
}

}  // namespace hr
