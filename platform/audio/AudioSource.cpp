/*
 * Plays a scene object's sound through the shared audio device, tracking one voice at a time. Play
 * resolves the clip to a file and either starts the voice or leaves the file in `waiting_`, which
 * Update polls until it is decoded. Update also passes volume and mute changes on to the running
 * voice. Stop clears both the voice and the waiting file.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

HR_ENUM_NAMES(hr::AudioChannel, "Music", "Effects");

namespace hr {

REGISTER_COMPONENT(AudioSource);

void AudioSource::Fields(FieldVisitor& f) {
  f("clip", clip);
  f("volume", volume);
  f("loop", loop);
  f("playOnAwake", playOnAwake);
  f("mute", mute);
  f("channel", channel);
}

std::optional<std::string> AudioSource::FileOf(const std::string& path) const {
  // A returned file implies that Engine::audio is set; Load and Play rely on this and don't check
  // again.
  if (path.empty() || !Engine::audio) return std::nullopt;
  auto* res = Engine::resources ? Engine::resources : Resources::Current();
  auto file = res ? res->FindSound(path) : std::nullopt;
  if (!file) {
    Log::Warning("AudioSource: no sound '" + path + "' for '" + gameObject().path() + "'");
    return std::nullopt;
  }
  return file->string();
}

ClipPtr AudioSource::Load(const std::string& path) const {
  auto file = FileOf(path);
  return file ? Engine::audio->LoadClip(*file) : nullptr;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  // `waiting_` is emptied before the voice starts, so a clip that fails to load isn't tried again
  // each frame.
  if (!waiting_.empty() && Engine::audio && Engine::audio->Decoded(waiting_))
    StartVoice(std::exchange(waiting_, {}));
  float v = mute ? 0.f : std::clamp(volume, 0.f, 1.f);
  // Comparing with the last applied value keeps the device from being called when nothing has
  // changed.
  if (voice_ != kNoVoice && v != appliedVolume_ && Engine::audio) {
    Engine::audio->SetVolume(voice_, v);
    appliedVolume_ = v;
  }
}

void AudioSource::Play() {
  // Drops the old voice, a pending decode and a pending pause, so a replay starts afresh.
  Stop();
  auto file = FileOf(clip.path);
  if (!file) return;
  // Decoding a piece of music takes longer than a frame: the game thread never waits for it.
  Engine::audio->Preload(*file);
  if (!Engine::audio->Decoded(*file)) {
    waiting_ = *file;
    return;
  }
  StartVoice(*file);
}

void AudioSource::StartVoice(const std::string& file) {
  auto c = Engine::audio->LoadClip(file);
  if (!c) return;
  appliedVolume_ = mute ? 0.f : std::clamp(volume, 0.f, 1.f);
  voice_ = Engine::audio->Play(c, channel, appliedVolume_, loop);
  // A pause asked for during the decode takes effect here, as there was no voice to pause until
  // now.
  if (std::exchange(waitingPaused_, false)) Engine::audio->Pause(voice_);
}

void AudioSource::Stop() {
  if (voice_ != kNoVoice && Engine::audio) Engine::audio->Stop(voice_);
  voice_ = kNoVoice;
  waiting_.clear();
  waitingPaused_ = false;
}

void AudioSource::Pause() {
  waitingPaused_ = !waiting_.empty();
  if (voice_ != kNoVoice && Engine::audio) Engine::audio->Pause(voice_);
}

void AudioSource::UnPause() {
  waitingPaused_ = false;
  if (voice_ != kNoVoice && Engine::audio) Engine::audio->Resume(voice_);
}

void AudioSource::PlayOneShot(const SoundRef& sound, float volumeScale) {
  if (mute) return;
  // The volume is fixed at the start: 0.5 with a scale of 3 is clamped to 1, and later changes to
  // the source don't reach this voice.
  if (auto c = Load(sound.path))
    Engine::audio->Play(c, channel, std::clamp(volume * volumeScale, 0.f, 1.f), false);
}

bool AudioSource::isPlaying() const {
  if (!waiting_.empty()) return true;
  return voice_ != kNoVoice && Engine::audio && Engine::audio->IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  // Applies the volume now instead of in the next frame; it may also start a voice whose decode
  // has just finished.
  Update();
}

}  // namespace hr
