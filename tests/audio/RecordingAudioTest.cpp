/*
 * Checks the audio device that makes no sound but keeps a readable log of its calls and a model of
 * its voices. Time moves only when a test calls Advance, so clip ends and loop positions come out
 * exactly, without waiting. Most clips are made with AddClip from a name and a length and need no
 * file; the last test loads a real one.
 */
#include <gtest/gtest.h>

#include "platform/audio/RecordingAudio.h"
#include "platform/base/Log.h"
#include "tests/audio/TestWav.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

TEST(RecordingAudio, RecordsEveryCallReadably) {
  RecordingAudio audio;
  auto click = audio.AddClip("Sounds/click.wav", 0.2f);
  // Voice ids appear in the log as numbers counted from 1 in the order of play.
  VoiceId v = audio.Play(click, AudioChannel::Effects, 0.5f, false);
  VoiceId m = audio.Play(audio.AddClip("Sounds/menu.ogg", 10.f), AudioChannel::Music, 2.f, true);
  audio.SetVolume(m, 0.25f);
  audio.Pause(v);
  audio.Resume(v);
  audio.Stop(v);
  // Below the range, so it is recorded and stored as 0, just as the 2.0 above becomes 1.
  audio.SetChannelVolume(AudioChannel::Music, -1.f);
  audio.PauseAll();
  audio.ResumeAll();
  audio.StopAll();
  const std::vector<std::string> want = {
      "play #1 Sounds/click.wav effects volume=0.50",
      "play #2 Sounds/menu.ogg music volume=1.00 loop",  // volumes are clamped
      "volume #2 volume=0.25",
      "pause #1",
      "resume #1",
      "stop #1",
      "channelVolume music volume=0.00",
      "pauseAll",
      "resumeAll",
      "stopAll",
  };
  EXPECT_EQ(audio.log(), want);
  // Ten device calls give ten entries; the two AddClip calls leave none.
  ASSERT_EQ(audio.calls().size(), want.size());
  EXPECT_EQ(audio.calls()[1].clip, "Sounds/menu.ogg");
  EXPECT_EQ(audio.calls()[1].channel, AudioChannel::Music);
  EXPECT_TRUE(audio.calls()[1].loop);
  EXPECT_EQ(audio.channelVolume(AudioChannel::Music), 0.f);
  EXPECT_EQ(audio.channelVolume(AudioChannel::Effects), 1.f);
}

TEST(RecordingAudio, TracksPlayPauseStopAndVolume) {
  RecordingAudio audio;
  auto clip = audio.AddClip("a.wav", 1.f);
  VoiceId a = audio.Play(clip, AudioChannel::Effects, 0.8f, false);
  VoiceId b = audio.Play(clip, AudioChannel::Music, 1.f, true);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio.IsPlaying(a));
  audio.Pause(a);
  // A paused voice is not playing but still exists, so its volume can be changed while it is held.
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPaused(a));
  audio.SetVolume(a, 0.3f);
  ASSERT_NE(audio.voice(a), nullptr);
  EXPECT_FLOAT_EQ(audio.voice(a)->volume, 0.3f);
  audio.Resume(a);
  EXPECT_TRUE(audio.IsPlaying(a));

  audio.PauseAll();  // holds time still but does not count as pausing each voice
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_TRUE(audio.allPaused());
  audio.ResumeAll();

  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  // Stopping forgets the voice altogether, which is what makes its id stale below.
  EXPECT_EQ(audio.voice(a), nullptr);
  EXPECT_EQ(audio.voices(), std::vector<VoiceId>{b});
  audio.Stop(a);  // a stale id does nothing
  audio.SetVolume(a, 1.f);
  EXPECT_FALSE(audio.IsPaused(kNoVoice));
  EXPECT_EQ(audio.Play(nullptr, AudioChannel::Effects, 1.f, false), kNoVoice);
}

TEST(RecordingAudio, NonLoopingClipEndsAfterItsDuration) {
  RecordingAudio audio;
  // Stands in for the length of clips that have none, such as unknown.ogg below.
  audio.setDefaultDuration(2.f);
  VoiceId once = audio.Play(audio.AddClip("once.wav", 0.5f), AudioChannel::Effects, 1.f, false);
  VoiceId loop = audio.Play(audio.AddClip("loop.wav", 0.5f), AudioChannel::Music, 1.f, true);
  VoiceId unknown =
      audio.Play(audio.AddClip("unknown.ogg", std::nullopt), AudioChannel::Effects, 1.f, false);
  VoiceId held = audio.Play(audio.AddClip("held.wav", 0.5f), AudioChannel::Effects, 1.f, false);
  audio.Pause(held);

  audio.Advance(0.3f);
  EXPECT_TRUE(audio.IsPlaying(once));
  audio.PauseAll();
  audio.Advance(5.f);  // the whole game is paused: nothing moves
  EXPECT_TRUE(audio.IsPlaying(once));
  audio.ResumeAll();
  // Drops the earlier play and pause entries, so the log holds only what the next Advance adds.
  audio.ClearCalls();
  audio.Advance(0.3f);
  EXPECT_FALSE(audio.IsPlaying(once));
  // The looping clip also passed its end in this step, but wrapping round is not logged.
  EXPECT_EQ(audio.log(), std::vector<std::string>{"end #1 once.wav"});
  EXPECT_TRUE(audio.IsPlaying(loop));
  // 0.3 + 0.3 = 0.6 seconds played, less one round of 0.5, leaves 0.1. The 5 seconds under
  // PauseAll do not count.
  EXPECT_NEAR(audio.voice(loop)->position, 0.1f, 1e-4f);
  EXPECT_TRUE(audio.IsPlaying(unknown));
  // Brings the played time to 2.1 seconds, just past the default length of 2.
  audio.Advance(1.5f);
  EXPECT_FALSE(audio.IsPlaying(unknown));  // the default duration applied
  // This voice was paused by itself, so ResumeAll did not restart it, and 2.1 seconds could not
  // end its 0.5 second clip.
  EXPECT_TRUE(audio.IsPaused(held));
  EXPECT_TRUE(audio.IsPlaying(loop));
}

TEST(RecordingAudio, LoadsFilesWithTheirHeaderLengthAndRefusesMissingOnes) {
  test::TempDir dir;
  auto path = dir.Write("tone.wav", test::MakeWav(22050, 1, 16, 0.25f)).string();
  RecordingAudio audio;
  ClipPtr clip = audio.LoadClip(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path, path);
  ASSERT_TRUE(clip->duration.has_value());
  EXPECT_NEAR(*clip->duration, 0.25f, 1e-3f);
  // Loading the same path again hands back the same clip object.
  EXPECT_EQ(audio.LoadClip(path), clip);

  VoiceId v = audio.Play(clip, AudioChannel::Effects, 1.f, false);
  // The two steps lie on either side of the 0.25 second length: 0.24 is short of it and 0.26 is
  // past it.
  audio.Advance(0.24f);
  EXPECT_TRUE(audio.IsPlaying(v));
  audio.Advance(0.02f);
  EXPECT_FALSE(audio.IsPlaying(v));

  LogCapture log;
  EXPECT_EQ(audio.LoadClip((dir / "missing.wav").string()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "missing.wav"));
  // Unlike AddClip, a load from a file is recorded.
  EXPECT_EQ(audio.calls().front().ToString(), "load " + path);
}

}  // namespace
}  // namespace hr
