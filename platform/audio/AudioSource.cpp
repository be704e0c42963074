#include "platform/audio/AudioSource.h"

#include <algorithm>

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

ClipPtr AudioSource::Load(const std::string& path) const {
  if (path.empty() || !Engine::audio) return nullptr;
  auto* res = Engine::resources ? Engine::resources : Resources::Current();
  auto file = res ? res->FindSound(path) : std::nullopt;
  if (!file) {
    Log::Warning("AudioSource: no sound '" + path + "' for '" + gameObject().path() + "'");
    return nullptr;
  }
  return Engine::audio->LoadClip(file->string());
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  float v = mute ? 0.f : std::clamp(volume, 0.f, 1.f);
  if (voice_ != kNoVoice && v != appliedVolume_ && Engine::audio) {
    Engine::audio->SetVolume(voice_, v);
    appliedVolume_ = v;
  }
}

void AudioSource::Play() {
  Stop();
  auto c = Load(clip.path);
  if (!c) return;
  appliedVolume_ = mute ? 0.f : std::clamp(volume, 0.f, 1.f);
  voice_ = Engine::audio->Play(c, channel, appliedVolume_, loop);
}

void AudioSource::Stop() {
  if (voice_ != kNoVoice && Engine::audio) Engine::audio->Stop(voice_);
  voice_ = kNoVoice;
}

void AudioSource::Pause() {
  if (voice_ != kNoVoice && Engine::audio) Engine::audio->Pause(voice_);
}

void AudioSource::UnPause() {
  if (voice_ != kNoVoice && Engine::audio) Engine::audio->Resume(voice_);
}

void AudioSource::PlayOneShot(const SoundRef& sound, float volumeScale) {
  if (mute) return;
  if (auto c = Load(sound.path))
    Engine::audio->Play(c, channel, std::clamp(volume * volumeScale, 0.f, 1.f), false);
}

bool AudioSource::isPlaying() const {
  return voice_ != kNoVoice && Engine::audio && Engine::audio->IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  Update();
}

}  // namespace hr
