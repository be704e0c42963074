#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/resources/Resources.h"
#include "tests/audio/TestWav.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    dir.Write("Resources/Sounds/click.wav", test::MakeWav(22050, 1, 16, 0.5f));
    Engine::audio = &audio;
    Engine::resources = &resources;
  }
  ~AudioSourceTest() override {
    Engine::audio = nullptr;
    Engine::resources = nullptr;
  }
  test::TempDir dir;
  Resources resources{dir.path()};
  RecordingAudio audio;
  test::SceneFixture fx{dir.path(), &resources};
};

TEST_F(AudioSourceTest, PlaysOnAwakeAndStopsWithItsObject) {
  fx.LoadJson(R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "Sounds/click", "loop": true, "playOnAwake": true, "channel": "Music", "volume": 0.5}]}]})");
  auto* src = SceneObject::Find("Music")->GetComponent<AudioSource>();
  ASSERT_TRUE(src->isPlaying());
  src->SetVolume(0.25f);
  src->gameObject().SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  std::vector<std::string> ops;
  for (auto& c : audio.calls())
    if (c.op != "load") ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"play", "volume", "stop"}));
  auto play = std::find_if(audio.calls().begin(), audio.calls().end(),
                           [](auto& c) { return c.op == "play"; });
  EXPECT_EQ(play->channel, AudioChannel::Music);
  EXPECT_TRUE(play->loop);
  EXPECT_FLOAT_EQ(play->volume, 0.5f);
}

TEST_F(AudioSourceTest, MissingClipIsLoggedAndNothingPlays) {
  LogCapture log;
  fx.LoadJson(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource"}]}]})");
  auto* src = SceneObject::Find("S")->GetComponent<AudioSource>();
  src->SetClip("Sounds/nothing");
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound 'Sounds/nothing'"));
}

}  // namespace
}  // namespace hr
