/*
 * Checks the SDL_mixer device against the real library: loading and decoding, volumes, pausing,
 * freeing sounds, growing the channel pool and refusing bad files. Each test gets a newly opened
 * device and two WAV files, and compares the device's own view of a voice with the state of the
 * mixer channel beneath it. Unlike with the recording device, time here is real, so voices that
 * must last through a test are looped.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/SdlMixerAudio.h"
#include "platform/base/Log.h"
#include "tests/audio/TestWav.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Runs on SDL's dummy driver; skips where even that cannot open.
class SdlMixerAudioTest : public testing::Test {
 protected:
  // The driver has to be chosen before the device is created, as SDL reads the variable when it
  // opens audio. The final 0 leaves a driver already set in the environment alone. A skip here
  // also skips the test body, so the tests can take the device as open.
  void SetUp() override {
    // ctest's list of discovered tests drops all but the first variable of an ENVIRONMENT list.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = std::make_unique<SdlMixerAudio>();
    if (!audio_->opened()) GTEST_SKIP() << "no audio device here";
    tone_ = dir_.Write("tone.wav", test::MakeWav(22050, 1, 16, 0.5f)).string();
    blip_ = dir_.Write("blip.wav", test::MakeWav(44100, 2, 16, 0.05f)).string();
  }

  // Passing -1 as the volume asks for the current one without changing it. The voice must still
  // own a mixer channel, because -1 as the channel would address all of them.
  int MixerVolume(VoiceId v) const { return Mix_Volume(audio_->mixerChannelOf(v), -1); }

  // Declared before audio_, so it is destroyed after the device that reads from it.
  test::TempDir dir_;
  std::unique_ptr<SdlMixerAudio> audio_;
  std::string tone_, blip_;
};

TEST_F(SdlMixerAudioTest, LoadsAWavAndPlaysStopsWithVolumes) {
  audio_->Preload(tone_);  // decoded on a thread of its own, then taken by the load
  EXPECT_TRUE(audio_->Decoded(tone_));
  ClipPtr clip = audio_->LoadClip(tone_);
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->duration.has_value());
  EXPECT_NEAR(*clip->duration, 0.5f, 0.01f);
  EXPECT_EQ(audio_->LoadClip(tone_), clip);

  VoiceId v = audio_->Play(clip, AudioChannel::Effects, 0.5f, true);
  ASSERT_NE(v, kNoVoice);
  EXPECT_TRUE(audio_->IsPlaying(v));
  // The top volume is 128, so 0.5 gives 64.
  EXPECT_EQ(MixerVolume(v), MIX_MAX_VOLUME / 2);
  audio_->SetChannelVolume(AudioChannel::Effects, 0.5f);
  // Voice and channel volumes multiply: 0.5 * 0.5 of 128 is 32.
  EXPECT_EQ(MixerVolume(v), MIX_MAX_VOLUME / 4);
  audio_->SetChannelVolume(AudioChannel::Music, 0.f);  // another channel's voices are untouched
  EXPECT_EQ(MixerVolume(v), MIX_MAX_VOLUME / 4);
  audio_->SetVolume(v, 1.f);
  // The channel is still at 0.5, so a voice at full volume gives 64.
  EXPECT_EQ(MixerVolume(v), MIX_MAX_VOLUME / 2);

  audio_->Stop(v);
  EXPECT_FALSE(audio_->IsPlaying(v));
  // A stopped voice gives up its mixer channel, and stopping it again is harmless.
  EXPECT_EQ(audio_->mixerChannelOf(v), -1);
  audio_->Stop(v);
}

// At a scene change the sounds nothing holds, plays or keeps are freed; they load again.
TEST_F(SdlMixerAudioTest, SoundsNothingHoldsAreFreedAndLoadAgain) {
  auto loose = dir_.Write("loose.wav", test::MakeWav(22050, 1, 16, 0.2f)).string();
  auto kept = dir_.Write("kept.wav", test::MakeWav(22050, 1, 16, 0.2f)).string();
  // Each of the four sounds is in a different position: this one is held by a pointer, the next by
  // a voice, the third by nothing and the last only by the list given to ReleaseUnused.
  ClipPtr held = audio_->LoadClip(tone_);
  VoiceId v = audio_->Play(audio_->LoadClip(blip_), AudioChannel::Music, 1.f, true);
  audio_->Pause(v);  // a paused voice still holds its sound
  // The returned pointer is dropped at once, so nothing holds this sound.
  audio_->LoadClip(loose);
  audio_->Preload(kept);
  audio_->LoadClip(kept);
  ASSERT_EQ(audio_->decodedCount(), 4u);
  audio_->ReleaseUnused({kept});
  EXPECT_EQ(audio_->decodedCount(), 3u);  // only the loose one went
  EXPECT_TRUE(audio_->IsPaused(v));
  ASSERT_NE(audio_->LoadClip(loose), nullptr);
  EXPECT_EQ(audio_->decodedCount(), 4u);
}

TEST_F(SdlMixerAudioTest, PauseOneAndPauseAllCombine) {
  ClipPtr clip = audio_->LoadClip(tone_);
  VoiceId a = audio_->Play(clip, AudioChannel::Music, 1.f, true);
  VoiceId b = audio_->Play(clip, AudioChannel::Music, 1.f, true);  // two music voices: a crossfade
  ASSERT_TRUE(audio_->IsPlaying(a) && audio_->IsPlaying(b));
  audio_->Pause(a);
  EXPECT_TRUE(audio_->IsPaused(a));
  audio_->PauseAll();
  EXPECT_TRUE(Mix_Paused(audio_->mixerChannelOf(b)));
  // IsPlaying tells the voice's own state, so a voice held only by PauseAll still counts as
  // playing although its mixer channel is paused.
  EXPECT_TRUE(audio_->IsPlaying(b));
  VoiceId c = audio_->Play(clip, AudioChannel::Effects, 1.f, false);
  EXPECT_TRUE(Mix_Paused(audio_->mixerChannelOf(c)));  // started while everything is held
  audio_->ResumeAll();
  EXPECT_FALSE(Mix_Paused(audio_->mixerChannelOf(b)));
  EXPECT_FALSE(Mix_Paused(audio_->mixerChannelOf(c)));
  // Paused by itself before PauseAll, so it needs its own Resume.
  EXPECT_TRUE(Mix_Paused(audio_->mixerChannelOf(a)));
  audio_->Resume(a);
  EXPECT_TRUE(audio_->IsPlaying(a));
  audio_->StopAll();
  EXPECT_FALSE(audio_->IsPlaying(a) || audio_->IsPlaying(b) || audio_->IsPlaying(c));
}

TEST_F(SdlMixerAudioTest, ChannelsGrowWhenManyVoicesSound) {
  ClipPtr clip = audio_->LoadClip(tone_);
  std::vector<VoiceId> voices;
  // More voices than the 16 mixer channels the device starts with. They loop, so none can end and
  // free its channel before the count is checked.
  for (int i = 0; i < 40; ++i)
    voices.push_back(audio_->Play(clip, AudioChannel::Effects, 0.1f, true));
  EXPECT_GE(audio_->mixerChannelCount(), 40);
  for (VoiceId v : voices) EXPECT_TRUE(audio_->IsPlaying(v));
}

TEST_F(SdlMixerAudioTest, AShortClipFinishesOnItsOwn) {
  VoiceId v = audio_->Play(audio_->LoadClip(blip_), AudioChannel::Effects, 1.f, false);
  ASSERT_TRUE(audio_->IsPlaying(v));
  // The clip lasts 0.05 seconds but ends on the mixer's clock, so the loop polls for it; the 5
  // seconds only keep a voice that never ends from hanging the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio_->IsPlaying(v) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(audio_->IsPlaying(v));
  // Its mixer channel is free again for the next voice.
  VoiceId next = audio_->Play(audio_->LoadClip(blip_), AudioChannel::Effects, 1.f, false);
  // Ids are not reused even though mixer channels are, so an old id cannot come to mean a newer
  // voice. The pool staying at 16 shows that it did not grow.
  EXPECT_NE(next, v);
  EXPECT_EQ(audio_->mixerChannelCount(), 16);
}

TEST_F(SdlMixerAudioTest, BadFilesAreLoggedOnceAndNeverPlay) {
  auto junk = dir_.Write("junk.wav", "not a sound").string();
  LogCapture log;
  EXPECT_EQ(audio_->LoadClip(junk), nullptr);
  EXPECT_EQ(audio_->LoadClip(junk), nullptr);
  EXPECT_EQ(audio_->LoadClip((dir_ / "missing.ogg").string()), nullptr);
  audio_->Preload(junk);
  EXPECT_EQ(audio_->LoadClip(junk), nullptr);
  // Three loads and a preload of the same bad file give a single log line.
  EXPECT_EQ(log.Count("junk.wav"), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.ogg"));
  // A pipe with no writer is refused at once, never waited on.
  auto pipe = dir_ / "pipe.ogg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(audio_->LoadClip(pipe.string()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "pipe.ogg: is not a regular file"));
  // A clip made by hand names a file but has no decoded sound behind it, so Play refuses it as it
  // does null.
  auto stranger = std::make_shared<AudioClip>(AudioClip{junk, std::nullopt});
  EXPECT_EQ(audio_->Play(stranger, AudioChannel::Effects, 1.f, false), kNoVoice);
  EXPECT_EQ(audio_->Play(nullptr, AudioChannel::Effects, 1.f, false), kNoVoice);
}

TEST_F(SdlMixerAudioTest, ASecondDeviceStaysSilentAndClipsOutliveTheDevice) {
  ClipPtr clip = audio_->LoadClip(tone_);
  audio_->Play(clip, AudioChannel::Effects, 1.f, true);
  {
    LogCapture log;
    // Opened while the fixture's device still holds the mixer, so it must refuse and fall back to
    // silent voices.
    SdlMixerAudio second;
    EXPECT_FALSE(second.opened());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already open"));
    VoiceId v = second.Play(second.LoadClip(tone_), AudioChannel::Effects, 1.f, false);
    EXPECT_TRUE(second.IsPlaying(v));  // behaves as the recording device
  }
  // The first device must close before another can open. The clip is shared, so the pointer held
  // here keeps it readable afterwards.
  audio_.reset();
  EXPECT_EQ(clip->path, tone_);
  SdlMixerAudio reopened;
  EXPECT_TRUE(reopened.opened());
  // A clip loaded by the closed device can be played on the new one.
  EXPECT_NE(reopened.Play(clip, AudioChannel::Effects, 1.f, false), kNoVoice);
}

}  // namespace
}  // namespace hr
