/*
 * Plays keypoint lists frame by frame and checks what an AnimatedItemController shows, sounds and
 * reports on the way. A test builds an item from an XML string, steps the run until keypoint 0 has
 * been applied, then steps on and compares index, position, picture or flags with values worked
 * out at 45 frames a second. Items made through Element share one panel, which carries taps, hold
 * releases and end reports between them; items made directly have no panel. SetUp starts the
 * manager and loads the scene first, so items are created in a running scene.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/GUIParameters.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "scripting/ScriptPlay.h"
#include "tests/audio/TestWav.h"
#include "tests/scripting/ActionFakes.h"
#include "tests/scripting/ScriptFixture.h"
#include "tests/scripting/StoryFakes.h"

namespace hr {
namespace {

class KeypointPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.StartManager();
    run.LoadScene("Attic");
  }
  // A script panel with its player; elements built under it work in script units.
  test::FakePlayer& Panel() {
    // Made on first use, so a test that never asks for the panel runs without a player.
    // WithoutGroupOrPlayerTheRuleEngineHearsTheEnd relies on that.
    if (!player)
      player = SceneObject::Create("Panel", nullptr, true)->AddComponent<test::FakePlayer>();
    return *player;
  }
  AnimatedItemController* Element(const std::string& name, const std::string& xml) {
    auto* a = test::Animated(name, xml, &Panel().gameObject());
    // Parenting and listing are separate steps: the item is created under the panel and then
    // entered in its element list by hand.
    Panel().elements.push_back(&a->gameObject());
    return a;
  }
  // Frames until the keypoint at `index` has ended.
  int FramesUntilPast(AnimatedItemController& a, int index, int limit = 2000) {
    int frames = 0;
    // The limit turns an item that never moves on into a failed frame count instead of an endless
    // loop. The test is "not past", not "equal", so it also stops when several keypoints end in
    // one frame.
    while (a.currentKeypointIndex <= index && frames < limit) {
      run.Step();
      ++frames;
    }
    return frames;
  }
  // The creation frame and the one after: keypoint 0 has taken its step.
  void Begin() { run.Step(2); }
  static float X(AnimatedItemController& a) { return a.gameObject().rect()->anchoredPosition.x; }

  test::ScriptDisk disk;
  // Built from the disk, so the disk has to be declared before it. Members are destroyed in
  // reverse order, which also keeps the disk alive until the run is gone.
  test::ScriptRun run{disk};
  test::FakePlayer* player = nullptr;
};

TEST_F(KeypointPlayTest, AKeypointTakesOneStepPerFrameAtTheFixedStep) {
  struct Case {
    const char* child;
    int frames;
  };
  // Frames are seconds times 45, so '0,4' gives 4 * 45 = 180. A duration shorter than a frame
  // still takes one (0.001 * 45 = 0.045), and a pair with an unknown variable falls back to 30
  // seconds, 30 * 45 = 1350.
  const Case cases[] = {
      {"<k dt='1'/>", 45},      {"<k dt='0.001'/>", 1},     {"<k dt='2' x='100'/>", 90},
      {"<k time='0,4'/>", 180}, {"<k time='0,#x'/>", 1350},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.child);
    auto* a = test::Animated("item", std::string("<object>") + c.child + "</object>");
    Begin();
    // Keypoint 0 is the object element itself and its first child is number 1. The frame count
    // below holds only if that child has just become current.
    ASSERT_EQ(a->currentKeypointIndex, 1);
    EXPECT_EQ(FramesUntilPast(*a, 1), c.frames);
    a->gameObject().Destroy();
  }
}

TEST_F(KeypointPlayTest, ABackwardTimeAppliesItsValuesAtOnceAndAZeroDurationWaits) {
  // The children become keypoints 1 to 4. Their times are absolute, so the second lasts 3 - 5 = -2
  // seconds; it is passed through in the frame in which the first one ends, after 5 * 45 = 225
  // frames.
  auto* a = test::Animated("item",
                           "<object><k time='5'/><k time='3' x='40' scale='2'/>"
                           "<k dt='0'/><k dt='1'/></object>");
  Begin();
  EXPECT_EQ(FramesUntilPast(*a, 1), 225);
  EXPECT_EQ(a->currentKeypointIndex, 3);  // the backward one took no frame
  EXPECT_EQ(X(*a), 40);
  EXPECT_EQ(a->gameObject().transform().localScale().x, 2);
  // Keypoint 3 has dt 0 and is not skipped: the item stays on it, with waiting set, until
  // something releases it.
  run.Step(20);
  EXPECT_TRUE(a->waiting);
  EXPECT_EQ(a->currentKeypointIndex, 3);

  // At 45 frames a second this would be 4.5e31 frames, far outside the range of an int. The item
  // must stay on the keypoint rather than take the huge count for a finished one.
  auto* forever = test::Animated("forever", "<object><k dt='1e30'/></object>");
  Begin();
  run.Step(5);
  EXPECT_EQ(forever->currentKeypointIndex, 1);
}

TEST_F(KeypointPlayTest, AFixedKeypointMovesScalesTurnsAndFadesInEqualSteps) {
  // Scale and alpha name the value to reach, while dx, dy and rotate are counted from where the
  // item stands when the keypoint begins.
  auto* a = test::Animated("item",
                           "<object x='0' y='0' rotate='30' alpha='1' scale='1'>"
                           "<k dt='1' dx='90' dy='45' scale='2' alpha='0.1' rotate='45'/>"
                           "</object>");
  run.Step();
  EXPECT_EQ(a->gameObject().transform().localRotation(), 30);
  run.Step(15);  // a third of the keypoint
  // After 15 of 45 steps: x is 90 / 3 = 30, y is -45 / 3 = -15, scale is 1 + 1 / 3, rotation is 30
  // - 45 / 3 = 15 and alpha is 1 - 0.9 / 3 = 0.7.
  EXPECT_FLOAT_EQ(X(*a), 30);
  EXPECT_FLOAT_EQ(a->gameObject().rect()->anchoredPosition.y, -15);  // dy counts downwards
  EXPECT_FLOAT_EQ(a->gameObject().transform().localScale().x, 4.f / 3);
  EXPECT_FLOAT_EQ(a->gameObject().transform().localRotation(), 15);  // turning clockwise
  EXPECT_NEAR(a->thisImage->color.a, 0.7f, 1e-5);
  FramesUntilPast(*a, 1);
  EXPECT_FLOAT_EQ(X(*a), 90);
  EXPECT_FLOAT_EQ(a->gameObject().transform().localScale().x, 2);
  EXPECT_FLOAT_EQ(a->thisImage->color.a, 0.1f);
  EXPECT_TRUE(a->isEnded);
}

TEST_F(KeypointPlayTest, ThePictureChangesHalfWayAndEveryPassStartsFromTheFirst) {
  auto* a = test::Animated("cat", "<object><k dt='0.2' image='Story/cat2.png'/></object>");
  a->isLooped = true;
  a->thisImage->sprite.path = "Story/cat1";
  // The picture was assigned after creation, so the one that a new pass returns to has to be set
  // along with it.
  a->firstSprite = a->thisImage->sprite;
  Begin();
  auto framesUntil = [&](const char* path) {
    int frames = 0;
    while (a->thisImage->sprite.path != path && frames < 100) {
      run.Step();
      ++frames;
    }
    return frames;
  };
  // Keypoint 1 takes 9 steps and shows the second picture from its fifth on; then the list
  // starts again from keypoint 0 with the first picture.
  EXPECT_EQ(framesUntil("Images/Story/cat2"), 5);
  EXPECT_EQ(framesUntil("Story/cat1"), 5);
}

TEST_F(KeypointPlayTest, AKeypointFileGivesTheObjectOfItsNumber) {
  // Objects are numbered from 0 in document order and groups are walked into, so the one inside
  // the group is number 1 and the one after it number 2. The last tag is left open to make the
  // parser stop there.
  disk.WriteResource("Anim/decor.xml",
                     "<objects><object><k dt='1'/></object><group>"
                     "<object><k dt='2'/><k dt='3'/></object></group>"
                     "<object><k dt='4'/><broken");
  LogCapture capture;
  auto make = [](int index) {
    auto* o = SceneObject::Create("decor", nullptr, true);
    // The object stays inactive while path and number are filled in, because activation is what
    // makes the controller read its file.
    o->SetActive(false);
    auto* a = o->AddComponent<AnimatedItemController>();
    a->xmlPath = "Anim/decor";
    a->objectIndex = index;
    o->SetActive(true);
    return a;
  };
  auto* second = make(1);
  ASSERT_EQ(second->keypointsList.size(), 3u);
  EXPECT_EQ(second->keypointsList[2].deltaTime, 3);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "In: Anim/decor error: "));
  EXPECT_EQ(make(2)->keypointsList.at(1).deltaTime, 4);  // what parsed before the error
  // A number beyond the last object gives an empty list.
  EXPECT_TRUE(make(5)->keypointsList.empty());
}

TEST_F(KeypointPlayTest, SoundsPlayOnTheObjectsChannelUntilStopped) {
  RecordingAudio audio;
  Engine::audio = &audio;
  disk.WriteResource("Sounds/bell.wav", test::MakeWav(22050, 1, 16, 2));
  auto* controller = SceneObject::Find("AppController");
  // The item below plays on entry 2, so the list needs at least three entries.
  controller->AddComponent<AudioManager>()->SpecificSource.resize(3);
  controller->AddComponent<AppController>();
  auto* a = test::Animated("bell",
                           "<object soundloop='bell' volume='0.5'><k dt='0.5'/>"
                           "<k dt='0.5' sound='stop'/><k dt='0.5' sound='bell'/></object>");
  // Set before the first frame, because keypoint 0 starts its sound during Begin and objectIndex
  // picks the channel.
  a->objectIndex = 2;
  Begin();
  auto& channel = AppController::Instance->AudioManager()->SpecificSource;
  ASSERT_TRUE(channel[2]);
  EXPECT_TRUE(channel[2]->isPlaying());
  EXPECT_TRUE(channel[2]->loop);
  // Half a second is 22.5 frames, rounded up to 23 steps. Each block of 23 therefore moves on by
  // one keypoint: first to the stop, then to the second bell, then past the end.
  run.Step(23);
  EXPECT_FALSE(channel[2]->isPlaying());
  run.Step(23);
  EXPECT_TRUE(channel[2]->isPlaying());
  run.Step(23);  // the end of the list stops the channel
  EXPECT_TRUE(a->isEnded);
  EXPECT_FALSE(channel[2]->isPlaying());
  controller->Destroy();
  // The step lets the destruction run while Engine::audio still points to a live object; the
  // pointer is cleared before the local recorder goes out of scope.
  run.Step();
  Engine::audio = nullptr;
}

TEST_F(KeypointPlayTest, AHoldReleasesTheElementsWaitingBesideIt) {
  // The timed pair holds for 4 * 45 = 180 frames. The waiter has no time of its own and can leave
  // keypoint 1 only when the hold's end is passed on through the panel.
  auto* hold = Element("hold", "<object><k time='0,4'/><k dt='1'/></object>");
  auto* waiter = Element("waiter", "<object><k time='wait'/><k dt='1' x='50'/></object>");
  Begin();
  run.Step(100);
  EXPECT_TRUE(waiter->waiting);
  EXPECT_EQ(waiter->currentKeypointIndex, 1);
  // 100 of the 180 frames are already gone, which leaves 80.
  EXPECT_EQ(FramesUntilPast(*hold, 1), 80);
  EXPECT_FALSE(waiter->waiting);  // released in the frame the hold ended
  EXPECT_EQ(FramesUntilPast(*waiter, 2), 45);
  EXPECT_FALSE(hold->notAffected);  // its own release came back and was ignored once
}

TEST_F(KeypointPlayTest, ATapFastForwardsToTheNextTimedWaitAndLeavesAWaitingElementWaiting) {
  // Two fixed keypoints, then a hold as number 3, then one more fixed keypoint as number 4. A tap
  // has to run through the fixed ones and stop at the hold.
  auto* runner = Element("runner",
                         "<object x='0'><k dt='2' x='100'/><k dt='1' x='200'/>"
                         "<k time='0,4'/><k dt='1'/></object>");
  auto* waiter = Element("waiter", "<object><k time='wait'/><k dt='1'/></object>");
  run.Step(10);
  Panel().Tap();
  run.Step();
  EXPECT_EQ(runner->currentKeypointIndex, 3);  // both fixed keypoints finished at once
  EXPECT_EQ(X(*runner), 200);
  EXPECT_EQ(runner->tryToIncreaseIndex, 0);  // the hold took the request
  EXPECT_TRUE(waiter->waiting);
  EXPECT_EQ(waiter->tryToIncreaseIndex, 0);
  // 170 frames are fewer than the 180 of the hold, so time alone cannot have ended it yet.
  run.Step(170);
  EXPECT_EQ(runner->currentKeypointIndex, 3);  // the hold still holds its time
  EXPECT_TRUE(waiter->waiting);
  // A second tap ends the hold, which releases the waiter, and stays pending: the fixed keypoint
  // after the hold finishes at once too.
  Panel().Tap();
  run.Step();
  // The list has keypoints 0 to 4, so index 5 is one past the end.
  EXPECT_EQ(runner->currentKeypointIndex, 5);
  EXPECT_TRUE(runner->isEnded);
  EXPECT_FALSE(waiter->waiting);
}

TEST_F(KeypointPlayTest, APendingSkipOnALoopOfFixedKeypointsIsDroppedAtTheWrap) {
  auto* a = test::Animated("loop", "<object><k dt='1' x='10'/><k dt='1' x='20'/></object>");
  a->isLooped = true;
  run.Step(5);
  // Asks for a skip to the next timed wait. This list has none, so the request could go round for
  // ever; it has to be cleared when the list wraps, while the loop itself plays on.
  a->NextKeypoint();
  run.Step(3);  // would never come back from the first of these frames
  EXPECT_EQ(a->tryToIncreaseIndex, 0);
  EXPECT_FALSE(a->skipTillNextTimeWait);
  EXPECT_FALSE(a->isEnded);
}

TEST_F(KeypointPlayTest, TheEndIsToldOnceAndAgainAfterARestart) {
  auto* a = Element("item", "<object><k dt='0.1' x='30'/></object>");
  // 0.1 seconds take 5 steps, so 20 frames run well past the end. The report must still come once
  // and not in each frame after it.
  run.Step(20);
  EXPECT_TRUE(a->isEnded);
  EXPECT_EQ(Panel().endChecks, 1);
  run.Step(20);
  EXPECT_EQ(Panel().endChecks, 1);
  a->TriggerActive();
  run.Step();
  EXPECT_EQ(Panel().endChecks, 2);  // announced again without moving
  EXPECT_EQ(X(*a), 30);

  // An object of a script group tells its group and nobody else.
  auto* groupObject = SceneObject::Create("Group");
  auto* group = groupObject->AddComponent<test::FakeGroup>();
  auto* member = test::Animated("member", "<object><k dt='0.1'/></object>");
  // With a parent set, the end goes to the FakeGroup on that object. The panel's count below stays
  // at 2 although a player exists in the scene.
  member->parent = groupObject;
  run.Step(20);
  EXPECT_EQ(group->endChecks, 1);
  EXPECT_EQ(Panel().endChecks, 2);
}

TEST_F(KeypointPlayTest, WithoutGroupOrPlayerTheRuleEngineHearsTheEnd) {
  // The rule matches on the event and on the name of the item, so the flag proves that "door" was
  // passed as the actor.
  disk.WriteLocationRules("attic", R"(<rule event="didScriptFinished" item="door">
      <action type="setflag" actor="doorDone"/></rule>)");
  run.manager().LoadRulesForScene("Attic", "attic");
  test::Animated("door", "<object><k dt='0.1'/></object>");
  run.Step(20);
  EXPECT_TRUE(run.manager().isFlag("doorDone"));
}

TEST_F(KeypointPlayTest, FramesShowForTheirDelaysAndOnesWithoutADelayAreSkipped) {
  LogCapture capture;
  auto* o = SceneObject::Create("fire", nullptr, true);
  // Inactive until the frames, the delays and the loop switch are in place, so that activation
  // sees the complete set.
  o->SetActive(false);
  auto* image = o->AddComponent<UIImage>();
  auto* a = o->AddComponent<AnimatedItemController>();
  for (const char* name : {"a", "b", "c", "d"}) a->animationSpritesList.push_back({name, nullptr});
  // Delays are in hundredths of a second: 10 is 0.1 s and 20 is 0.2 s. There are four pictures and
  // three delays, so "d" has none and must not appear.
  a->frameDelayList = {10, 10, 20};
  a->isLoopedAnimation = false;
  o->SetActive(true);
  std::vector<std::pair<std::string, int>> shown;
  // Records the pictures as runs of equal paths with their length in frames. The bound of 40 ends
  // the loop if the animation never does.
  for (int frame = 0; frame < 40 && !a->isEnded; ++frame) {
    run.Step();
    if (shown.empty() || shown.back().first != image->sprite.path)
      shown.push_back({image->sprite.path, 0});
    ++shown.back().second;
  }
  // 0.1 s and 0.2 s at 45 frames a second, each rounded up to whole frames.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], (std::pair<std::string, int>{"a", 5}));
  EXPECT_EQ(shown[1], (std::pair<std::string, int>{"b", 5}));
  EXPECT_EQ(shown[2].first, "c");
  EXPECT_TRUE(a->isEnded);
  EXPECT_TRUE(capture.Contains("has 4 frames and 3 delays"));
}

TEST_F(KeypointPlayTest, TheHiddenStateComesFromTheRouteKeys) {
  struct Case {
    const char* showOnMap;
    const char* showImageOnMap;
    bool hidden;
  };
  // The first key decides when it holds "true" or "false", even against the second. Without it the
  // second key decides, and a first value that is neither, with no second key, leaves the item
  // shown.
  const Case cases[] = {{"true", "false", false},
                        {"false", "true", true},
                        {"", "false", true},
                        {"", "true", false},
                        {"maybe", "", false}};
  for (const auto& c : cases) {
    disk.prefs.DeleteAll();
    // An empty string in the table stands for a key that is not written at all. The store is
    // emptied before each case so that no earlier key remains.
    if (*c.showOnMap) disk.prefs.SetString("showOnMapboat", c.showOnMap);
    if (*c.showImageOnMap) disk.prefs.SetString("showImageOnMapboat", c.showImageOnMap);
    auto* a = test::Animated("boat", "<object><k dt='1'/></object>");
    Begin();
    EXPECT_EQ(a->isHidden, c.hidden) << c.showOnMap << " " << c.showImageOnMap;
    EXPECT_EQ(a->thisImage->enabled(), !c.hidden);
    EXPECT_EQ(a->currentKeypointIndex, c.hidden ? 0 : 1);  // nothing starts when hidden
    a->gameObject().Destroy();
  }
}

}  // namespace
}  // namespace hr
