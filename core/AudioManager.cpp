/*
 * Plays the game's music and sound effects and keeps their volumes in step with the settings.
 * UpdateVolumes copies the settings into musicVolume and soundVolume, which the fades and the
 * sound channels then use, so Start calls it before the first fade. Music that FadeSequence has
 * brought down to silence is stopped and marked in musicSilenced_, and ResumeSilencedMusic starts
 * it again once the volume is above 0.
 */
#include "core/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"

namespace hr {
namespace {

constexpr const char* kStoredMusicKey = "BackgroundSourceClip";

bool SoundExists(const std::string& path) {
  auto* res = Engine::resources ? Engine::resources : Resources::Current();
  return !path.empty() && res && res->FindSound(path);
}

// "Scripts/door.ogg" -> "door".
std::string BareName(std::string_view file) {
  auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file = file.substr(slash + 1);
  // Cuts at the last dot only, and a name without a dot stays whole.
  return std::string(file.substr(0, file.find_last_of('.')));
}

void Apply(AudioSource* source, float volume) {
  if (source) source->SetVolume(volume);
}

}  // namespace

void AudioManager::Fields(FieldVisitor& f) {
  f("BackgroundSource", BackgroundSource);
  f("MenuButonSource", MenuButonSource);
  f("HintSource", HintSource);
  f("PenaltySource", PenaltySource);
  f("FoundSource", FoundSource);
  f("ClickSource", ClickSource);
  f("RotateSource", RotateSource);
  f("SpecificSource", SpecificSource);
}

void AudioManager::Awake() {
  // Silent until the first fade brings the music in.
  Apply(BackgroundSource.get(), 0);
}

void AudioManager::Start() {
  UpdateVolumes(true);
  auto* prefs = Engine::prefs;
  std::string stored = prefs ? prefs->GetString(kStoredMusicKey) : std::string{};
  BrelUtils::BrelDebugOut(std::string(kStoredMusicKey) + ": " + stored);
  auto* music = BackgroundSource.get();
  if (!music) return;
  music->SetClip(StartMusic());
  fadeIn(music, 2, 0);
}

// Prefers the stored clip if it still exists. Otherwise the menu music plays, or that of scene 2,
// the first location, when the map is skipped; without a controller the result is empty.
std::string AudioManager::StartMusic() const {
  auto* prefs = Engine::prefs;
  if (prefs && prefs->HasKey(kStoredMusicKey)) {
    std::string stored = prefs->GetString(kStoredMusicKey);
    if (SoundExists(stored)) return stored;
    // Music of an older version, or a broken entry: the default music plays instead.
    BrelUtils::BrelDebugWarning("AudioManager : stored music '" + stored +
                                "' does not exist; playing the default music");
  }
  auto* app = AppController::Instance.get();
  if (!app) return {};
  return app->IsSkipMap() ? app->GetMusicForLevel(2) : app->GetMenuBackgroundMusic();
}

void AudioManager::OnDestroy() {
  // Running fades use this object's members, so they must end before it goes.
  StopSequences();
  BrelUtils::BrelDebugOut("***** AudioManager:OnApplicationQuit");
}

void AudioManager::PlayMenuButton() {
  // A sound still playing is left to finish rather than restarted, here and in the methods down to
  // PlayClick.
  if (auto* s = MenuButonSource.get(); s && !s->isPlaying()) s->Play();
}

void AudioManager::PlayHint() {
  if (auto* s = HintSource.get(); s && !s->isPlaying()) s->Play();
}

void AudioManager::PlayPenalty() {
  if (auto* s = PenaltySource.get(); s && !s->isPlaying()) s->Play();
}

void AudioManager::PlayFound() {
  if (auto* s = FoundSource.get(); s && !s->isPlaying()) s->Play();
}

void AudioManager::PlayClick() {
  if (auto* s = ClickSource.get(); s && !s->isPlaying()) s->Play();
}

void AudioManager::PlayRotate() {
  if (auto* s = RotateSource.get()) s->Play();  // Play starts over
}

// Returns null for an index outside SpecificSource. An empty entry gets its source on first play;
// StopSpecificSound passes false, as an empty entry has nothing to stop.
AudioSource* AudioManager::Channel(int index, bool create) {
  if (index < 0 || index >= static_cast<int>(SpecificSource.size())) {
    BrelUtils::BrelDebugWarning("AudioManager : no sound channel " + std::to_string(index) +
                                "; there are " + std::to_string(SpecificSource.size()));
    return nullptr;
  }
  auto& entry = SpecificSource[size_t(index)];
  if (!entry && create) entry = gameObject().AddComponent<AudioSource>();
  return entry.get();
}

// The name may carry a path and an extension: "Scripts/door.ogg" plays "Sounds/door". If that
// sound does not exist, the channel keeps what it had. volume is a share of the player's setting,
// so 0.5 at a setting of 0.8 gives 0.4.
void AudioManager::PlaySpecificSound(std::string_view name, int index, float volume, bool loop) {
  auto* source = Channel(index, true);
  if (!source) return;
  std::string path = "Sounds/" + BareName(name);
  if (!SoundExists(path)) {
    BrelUtils::BrelDebugWarning("AudioManager : no sound " + path);
    return;
  }
  source->SetClip(path);
  source->loop = loop;
  source->volume = soundVolume * volume;
  source->Play();
}

void AudioManager::StopSpecificSound(int index) {
  auto* source = Channel(index, false);
  if (!source) return;
  source->Stop();
  source->loop = false;
  source->SetVolume(1);
}

void AudioManager::UpdateVolumes(bool firstLaunch) {
  musicVolume = ControllerValues::MusicVolume();
  soundVolume = ControllerValues::SoundVolume();
  Apply(BackgroundSource.get(), musicVolume);
  auto* ads = Engine::services ? Engine::services->ads.get() : nullptr;
  if (ads && ads->initialized() && !firstLaunch) ads->SetApplicationVolume(musicVolume);
  for (auto* s : {MenuButonSource.get(), HintSource.get(), PenaltySource.get(), FoundSource.get(),
                  ClickSource.get(), RotateSource.get()})
    Apply(s, soundVolume);
  for (auto& s : SpecificSource) Apply(s.get(), soundVolume);
  // Comes last, as it needs the new musicVolume.
  ResumeSilencedMusic();
}

void AudioManager::ResumeSilencedMusic() {
  auto* music = BackgroundSource.get();
  if (!musicSilenced_ || musicVolume <= 0 || !music) return;
  musicSilenced_ = false;
  music->SetVolume(musicVolume);
  if (!music->isPlaying()) music->Play();
}

void AudioManager::fadeIn(AudioSource* source, float time, float delay) {
  Fade(source, 0, musicVolume, time, delay);
}

void AudioManager::Fade(AudioSource* source, float from, float to, float time, float delay) {
  if (source) StartSequence(FadeSequence(source, from, to, time, delay));
}

// Takes a handle rather than a bare pointer because the source may vanish during a wait; it is
// tested again after each one. The volume moves only if time is above 0.
Sequence AudioManager::FadeSequence(Handle<AudioSource> source, float from, float to, float time,
                                    float delay) {
  if (delay != 0) co_await Wait::Seconds(delay);
  if (!source) co_return;
  // A new fade of the music takes over from an earlier silence.
  if (source == BackgroundSource) musicSilenced_ = false;
  source->SetVolume(from);
  if (!source->isPlaying()) source->Play();
  float elapsed = 0;
  while (elapsed < time) {
    if (!source) co_return;
    // The share of the remaining distance grows with time. Going from 0 to 1 in 2 seconds with
    // half-second frames, the volume is 0, 0.25, 0.625 and about 0.91.
    float c = std::clamp(elapsed / time, 0.0f, 1.0f);
    float v = source->volume;
    source->SetVolume(v + c * (to - v));
    elapsed += Time::deltaTime();
    co_await Wait::Frame();
  }
  if (to != 0 || !source) co_return;
  source->Stop();
  if (source != BackgroundSource) co_return;
  // With the music volume at 0 a fade-in also ends here; the mark lets a later UpdateVolumes bring
  // the music back.
  musicSilenced_ = true;
  // The player may have raised the volume while the music faded out.
  ResumeSilencedMusic();
}

REGISTER_COMPONENT(AudioManager);

}  // namespace hr
