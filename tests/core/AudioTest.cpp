/*
 * Runs AudioManager inside a simulated game and reads the outcome from RecordingAudio, which logs
 * each call and holds the voices still sounding. The fixture writes short WAV files and a
 * catalogue to the test disk and points the engine at the recorder; Start then loads the
 * controller scene and runs its first frame. Stored volumes, stored music and the catalogue have
 * to be in place before Start, because the opening music is chosen and begun there. Time passes
 * through Step, which moves the game and the recorder by the same amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalAdsService.h"
#include "tests/audio/TestWav.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

// The controller object as the first scene brings it: music, four of the six effects, two script
// channels not made yet.
constexpr const char* kController = R"({"objects": [{"name": "AppController", "components": [
    {"type": "AppController"},
    {"type": "AudioManager", "BackgroundSource": "AppController/Music",
     "MenuButonSource": "AppController/Button", "FoundSource": "AppController/Found",
     "RotateSource": "AppController/Rotate", "HintSource": "AppController/Hint",
     "SpecificSource": [null, ""]}],
  "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "channel": "Music", "loop": true}]},
    {"name": "Button", "components": [{"type": "AudioSource", "clip": "Sounds/click"}]},
    {"name": "Found", "components": [{"type": "AudioSource", "clip": "Sounds/found"}]},
    {"name": "Rotate", "components": [{"type": "AudioSource", "clip": "Sounds/rotate"}]},
    {"name": "Hint", "components": [{"type": "AudioSource", "clip": "Sounds/hint"}]}]}]})";

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    for (const char* s : {"click", "found", "rotate", "hint", "door"})
      disk.WriteContent(std::string("Resources/Sounds/") + s + ".wav",
                        test::MakeWav(22050, 1, 16, 0.5f));
    for (const char* m : {"menu", "attic"})
      disk.WriteContent(std::string("Resources/Sounds/Music/") + m + ".wav",
                        test::MakeWav(22050, 1, 16, 4));
    WriteCatalogue("no");
    Engine::audio = &audio;
  }
  // The body runs before the members are destroyed, so the engine no longer points at the recorder
  // while run, declared last and destroyed first, takes the scene down.
  ~AudioTest() override { Engine::audio = nullptr; }

  // With "no" the game opens with the default music, with "yes" with the location's own. The
  // default is given as menu.ogg although the disk holds menu.wav, so the tests also cover finding
  // a clip whatever its extension.
  void WriteCatalogue(const char* skipMap) {
    disk.WriteContent("Resources/Images/Map/gamemap.xml",
                      std::string("<gamemap><map skip_map=\"") + skipMap +
                          "\"/><sounds defaultback=\"Music/menu.ogg\"/>"
                          "<location name=\"Attic\" sound=\"Music/attic.wav\"/></gamemap>");
    disk.WriteContent("Resources/Levels/Attic.xml", "<level><scene name=\"Attic\"/></level>");
  }

  // The first scene with the controller object, through its first frame.
  AudioManager* Start() {
    run.fx.LoadJson(kController, "PreMenu", 0);
    Step();
    return SceneObject::Find("AppController")->GetComponent<AudioManager>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The game frame comes first, so a sound started in it is already one step old when Step
      // returns.
      run.Step();
      audio.Advance(run.fx.step);
    }
  }
  // Counts play calls since the log was last cleared, including sounds that have ended, whereas
  // Playing looks at live voices alone. Both match any part of the path.
  int Plays(std::string_view clip) const {
    int n = 0;
    for (auto& c : audio.calls()) n += c.op == "play" && c.clip.find(clip) != std::string::npos;
    return n;
  }
  // The live voice playing this clip, or null.
  const RecordingAudio::Voice* Playing(std::string_view clip) const {
    for (auto id : audio.voices())
      if (audio.voice(id)->clip->path.find(clip) != std::string::npos) return audio.voice(id);
    return nullptr;
  }

  test::Disk disk;
  RecordingAudio audio;
  test::CoreRun run{disk};
};

TEST_F(AudioTest, EffectsPlayOnceAtATimeButTheRotationStartsOver) {
  auto* am = Start();
  am->PlayFound();
  am->PlayFound();
  am->PlayMenuButton();
  EXPECT_EQ(Plays("found.wav"), 1);
  EXPECT_EQ(Plays("click.wav"), 1);
  Step(30);  // the half-second effects have ended
  am->PlayFound();
  EXPECT_EQ(Plays("found.wav"), 2);
  am->PlayRotate();
  am->PlayRotate();
  // Two play calls but, as the next check shows, one voice: a second rotation replaces the first
  // instead of being dropped like a second found sound.
  EXPECT_EQ(Plays("rotate.wav"), 2);
  EXPECT_EQ(audio.voices().size(), 3u) << "music, found and one rotation";
  size_t calls = audio.calls().size();
  // An effect without a source must not reach the audio device at all, so the total number of
  // calls is compared, not just the plays.
  am->PlayPenalty();  // no penalty or click source on this object
  am->PlayClick();
  EXPECT_EQ(audio.calls().size(), calls);
}

TEST_F(AudioTest, ScriptChannelsPlayBareFileNamesAtTheSoundVolume) {
  disk.prefs.SetFloat("SoundVolume", 0.8f);
  auto* am = Start();
  auto* controller = SceneObject::Find("AppController");
  size_t sources = controller->GetComponents<AudioSource>().size();

  // The folders and the extension are dropped and the bare name is looked up under Sounds. The
  // volume is the stored one times the argument: 0.8 * 0.5 = 0.4.
  am->PlaySpecificSound("Scripts/Doors/door.ogg", 1, 0.5f, true);
  auto* door = Playing("Sounds/door.wav");
  ASSERT_NE(door, nullptr);
  EXPECT_FLOAT_EQ(door->volume, 0.4f);
  EXPECT_TRUE(door->loop);
  ASSERT_TRUE(am->SpecificSource[1]);
  EXPECT_EQ(&am->SpecificSource[1]->gameObject(), controller);

  LogCapture log;
  am->PlaySpecificSound("nothing", 0, 1, false);
  EXPECT_TRUE(am->SpecificSource[0]) << "the channel made for a missing sound stays";
  EXPECT_FALSE(am->SpecificSource[0]->isPlaying());
  // With two channels, 2 is the first index past the end. Three indices with a play and a stop
  // each give the six messages, and a large index must not make the list grow.
  for (int outside : {2, -1, 1000}) {
    am->PlaySpecificSound("door", outside, 1, false);
    am->StopSpecificSound(outside);
  }
  EXPECT_EQ(log.Count("no sound channel"), 6);
  EXPECT_EQ(am->SpecificSource.size(), 2u);
  EXPECT_EQ(controller->GetComponents<AudioSource>().size(), sources + 2);

  // The factor 0.5 given with the sound is not remembered, so an update while it plays lifts it
  // from 0.4 to 0.8.
  am->UpdateVolumes(false);
  EXPECT_FLOAT_EQ(door->volume, 0.8f) << "back to the full sound volume";
  // Stopping also puts loop and volume back to neutral, so the next sound on this channel inherits
  // nothing. The door pointer is not used from here on, as its voice is gone.
  am->StopSpecificSound(1);
  EXPECT_EQ(Playing("door.wav"), nullptr);
  EXPECT_FALSE(am->SpecificSource[1]->loop);
  EXPECT_FLOAT_EQ(am->SpecificSource[1]->volume, 1);
}

TEST_F(AudioTest, MusicFadesInOverTwoSecondsToJustBelowItsVolume) {
  disk.prefs.SetFloat("MusicVolume", 0.5f);
  Start();
  auto* music = Playing("Music/menu.wav");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->channel, AudioChannel::Music);
  EXPECT_TRUE(music->loop);
  float last = music->volume;
  EXPECT_EQ(last, 0);
  bool between = false;
  for (int frame = 1; frame <= 90; ++frame) {
    Step();
    EXPECT_GE(music->volume, last);
    EXPECT_LE(music->volume, 0.5f);
    // Without this a jump from 0 straight to the full volume would pass the checks for a rise that
    // never falls back.
    between |= music->volume > 0.1f && music->volume < 0.4f;
    last = music->volume;
  }
  EXPECT_TRUE(between) << "the volume rises over several frames";
  EXPECT_GT(last, 0.49f);
  audio.ClearCalls();
  Step(45);
  for (auto& c : audio.calls()) EXPECT_NE(c.op, "volume") << "the fade has ended";
  EXPECT_EQ(Playing("Music/menu.wav"), music);
}

TEST_F(AudioTest, MusicFadedToSilenceStopsAndComesBackWhenTheVolumeIsRaised) {
  disk.prefs.SetFloat("MusicVolume", 0);
  auto* am = Start();
  EXPECT_NE(Playing("Music/menu.wav"), nullptr);
  Step(95);
  EXPECT_EQ(Playing("Music/menu.wav"), nullptr) << "a fade to 0 stops the source";
  // An update alone must not restart the music while its volume is 0; the restart below depends on
  // the raised volume.
  am->UpdateVolumes(false);
  EXPECT_EQ(Playing("Music/menu.wav"), nullptr) << "still silent";
  AppController::Instance->MusicVolume(0.6f);  // the controller keeps the volume it read
  am->UpdateVolumes(false);
  auto* music = Playing("Music/menu.wav");
  ASSERT_NE(music, nullptr);
  // Read without a frame in between, so the music returns at its full volume at once instead of
  // fading in again.
  EXPECT_FLOAT_EQ(music->volume, 0.6f);
}

TEST_F(AudioTest, TheStoredMusicStartsTheGameWhileItExists) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* skipMap;
    const char* plays;
    bool warns;
  };
  for (auto c : {Case{nullptr, "no", "Music/menu.wav", false},
                 Case{nullptr, "yes", "Music/attic.wav", false},
                 Case{"Sounds/Music/attic", "no", "Music/attic.wav", false},
                 Case{"Sounds/Music/gone", "no", "Music/menu.wav", true},
                 Case{"", "yes", "Music/attic.wav", true}}) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " skip " + c.skipMap);
    disk.prefs.DeleteAll();
    if (c.stored) disk.prefs.SetString("BackgroundSourceClip", c.stored);
    WriteCatalogue(c.skipMap);
    LogCapture log;
    Start();
    EXPECT_NE(Playing(c.plays), nullptr);
    // A single voice shows that the fallback music was not started on top of another clip.
    EXPECT_EQ(audio.voices().size(), 1u);
    EXPECT_EQ(log.Contains("does not exist"), c.warns);
    // The controller keeps itself across loads; the next case starts without it.
    for (auto* root : run.fx.scenes.persistentScene().roots()) root->Destroy();
    // Lets the destroyed controller and its music go, or the next case would find a second voice.
    Step();
  }
}

TEST_F(AudioTest, TheAdvertisingVolumeFollowsTheMusicVolumeOnceAdsHaveStarted) {
  // The cast is unchecked, so the fixture's ads service has to be a LocalAdsService.
  auto& ads = static_cast<LocalAdsService&>(*run.services->ads);
  disk.prefs.SetFloat("MusicVolume", 0.3f);
  auto* am = Start();
  am->UpdateVolumes(false);
  EXPECT_FLOAT_EQ(ads.applicationVolume(), 1) << "not started yet";
  ads.Initialize(nullptr);
  // Initialize does not have to finish at once; the frames give it time to report that it has
  // started.
  Step(2);
  ASSERT_TRUE(ads.initialized());
  am->UpdateVolumes(true);
  EXPECT_FLOAT_EQ(ads.applicationVolume(), 1) << "not on the first launch";
  am->UpdateVolumes(false);
  EXPECT_FLOAT_EQ(ads.applicationVolume(), 0.3f);
  AppController::Instance->MusicVolume(0.9f);
  am->UpdateVolumes(false);
  EXPECT_FLOAT_EQ(ads.applicationVolume(), 0.9f);
}

}  // namespace
}  // namespace hr
