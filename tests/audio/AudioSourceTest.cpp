/*
 * Checks how an AudioSource component turns scene data and calls into voices on the audio device.
 * Scenes are loaded from JSON, the component reaches the device through the Engine::audio global,
 * and the tests read back what a recording device noted. A second device with decodes finished on
 * demand shows what happens between asking for a sound and hearing it, both for a single source
 * and for a scene loaded in the background.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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
  // Members are built in declaration order before this body runs, so dir must stay first:
  // resources and fx take its path.
  AudioSourceTest() {
    dir.Write("Resources/Sounds/click.wav", test::MakeWav(22050, 1, 16, 0.5f));
    Engine::audio = &audio;
    Engine::resources = &resources;
  }
  // The body runs before the members are destroyed, so neither global is left pointing at a dead
  // object while fx is torn down.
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
  // The record keeps the volume given at the start; the later 0.25 appears as the separate volume
  // call.
  EXPECT_FLOAT_EQ(play->volume, 0.5f);
}

// A device whose decodes finish when the test says.
class SlowDecodes : public RecordingAudio {
 public:
  // Only notes the request. Whether a sound counts as decoded is answered by the done flag alone,
  // the same for every path.
  void Preload(const std::string& path) override { asked.push_back(path); }
  bool Decoded(const std::string&) const override { return done; }
  std::vector<std::string> asked;
  bool done = false;
};

// The game thread never waits for a decode: the voice begins in the first frame after it, in
// the state the source was left in meanwhile.
TEST_F(AudioSourceTest, APlayWaitingForItsDecodeBeginsInTheFrameAfterIt) {
  SlowDecodes slow;
  Engine::audio = &slow;
  fx.LoadJson(R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "Sounds/click", "loop": true, "channel": "Music"}]}]})");
  auto* src = SceneObject::Find("Music")->GetComponent<AudioSource>();
  auto voices = [&] { return slow.voices().size(); };
  struct Row {
    const char* meanwhile;
    std::function<void()> act;
    size_t voices;
    bool paused;
  };
  const Row rows[] = {
      {"nothing", [] {}, 1, false},
      {"paused", [&] { src->Pause(); }, 1, true},
      {"paused and resumed", [&] { src->Pause(), src->UnPause(); }, 1, false},
      {"stopped", [&] { src->Stop(); }, 0, false},
  };
  for (const auto& row : rows) {
    // Clears the previous row's voice and makes the decode pending again, so the count below
    // belongs to this row alone.
    slow.StopAll();
    slow.done = false;
    src->Play();
    EXPECT_FALSE(slow.asked.empty()) << row.meanwhile;
    // A source waiting for its decode already counts as playing, though the device has no voice
    // yet.
    EXPECT_TRUE(src->isPlaying()) << row.meanwhile;
    row.act();
    fx.Step(2);
    EXPECT_EQ(voices(), 0u) << row.meanwhile;  // still decoding
    slow.done = true;
    fx.Step();
    ASSERT_EQ(voices(), row.voices) << row.meanwhile;
    // The stopped row leaves no voice to index, hence the guard.
    if (row.voices) EXPECT_EQ(slow.IsPaused(slow.voices()[0]), row.paused) << row.meanwhile;
  }
  Engine::audio = &audio;
}

// A scene read in the background has the sounds it names decoded before it starts.
TEST_F(AudioSourceTest, ABackgroundLoadStartsOnceItsSoundsAreDecoded) {
  SlowDecodes slow;
  Engine::audio = &slow;
  // The build list and the scene must be on disk before LoadBuildList and the load by name.
  dir.Write("Scenes/BuildList.json", R"({"scenes": ["Noisy"]})");
  dir.Write("Scenes/Noisy.json", R"({"objects": [{"name": "S", "components": [
      {"type": "AudioSource", "clip": "Sounds/click", "playOnAwake": true}]}]})");
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  auto op = fx.scenes.LoadSceneAsync("Noisy");
  ASSERT_TRUE(op);
  // Twenty frames pass with the decode held back, and the load must still be open after them.
  fx.Step(20);
  EXPECT_FALSE(op->isDone);
  ASSERT_EQ(slow.asked.size(), 1u);
  EXPECT_EQ(std::filesystem::path(slow.asked[0]).filename(), "click.wav");
  slow.done = true;
  // With the decode done, two frames are enough to finish the load and let playOnAwake start its
  // voice.
  fx.Step(2);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(slow.voices().size(), 1u);
  Engine::audio = &audio;
}

TEST_F(AudioSourceTest, MissingClipIsLoggedAndNothingPlays) {
  LogCapture log;
  fx.LoadJson(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource"}]}]})");
  auto* src = SceneObject::Find("S")->GetComponent<AudioSource>();
  src->SetClip("Sounds/nothing");
  src->Play();
  // Unlike a clip still being decoded, one that cannot be found does not leave the source playing.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound 'Sounds/nothing'"));
}

}  // namespace
}  // namespace hr
