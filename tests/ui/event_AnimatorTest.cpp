/*
 * Runs an Animator on a small door object and checks its state, triggers and animated values after
 * a known number of frames. Build puts the controller, given inline or as a resource path, into a
 * one-canvas scene and loads it, which already runs one frame. From then on a trigger or bool set
 * by a test is acted on in the next Frame. The loop steps at 45 frames a second, so 9 frames are
 * 0.2 s, and the expected values are interpolated from that.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/TempDir.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

class AnimatorTest : public UiEventTest {
 protected:
  // Any resources or log capture a test needs must be in place before this call, since the
  // controller is read while it runs.
  void Build(json animator) {
    animator["type"] = "Animator";
    Load({CanvasRoot(
        "Canvas", {Box("Door", {100, 100, 50, 50}, {animator}, {Box("Hint", {0, 0, 10, 10})})})});
    anim = Get<Animator>("Canvas/Door");
  }
  RectTransform& door() const { return *anim->gameObject().rect(); }
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysItsTransitionsClipToTheLastKeyframe) {
  json controller = json::parse(R"({
    "defaultState": "Closed",
    "states": [
      {"name": "Closed", "keys": [{"time": 0, "anchoredPosition": [0, 0]}]},
      {"name": "Open",
       "keys": [{"time": 0, "anchoredPosition": [0, 0], "localScale": [1, 1], "rotation": 0, "alpha": 1},
                {"time": 0.5, "anchoredPosition": [100, 50], "localScale": [2, 2], "rotation": 90, "alpha": 0.25}],
       "tracks": [{"path": "Hint", "keys": [{"time": 0, "active": false}, {"time": 0.3, "active": true}]}]}],
    "transitions": [{"from": "Closed", "to": "Open", "trigger": "open"},
                    {"from": "Open", "to": "Closed", "trigger": "close"}]})");
  Build({{"controllerData", controller}});
  EXPECT_EQ(anim->GetCurrentState(), "Closed");
  anim->SetTrigger("wiggle");  // no transition takes it
  Frame();
  EXPECT_EQ(anim->GetCurrentState(), "Closed");

  anim->SetTrigger("open");
  Frame();
  EXPECT_EQ(anim->GetCurrentState(), "Open");
  EXPECT_FALSE(anim->IsTriggerSet("open"));  // used up by the transition
  EXPECT_FALSE(Find("Canvas/Door")->FindChild("Hint")->activeSelf());
  // The clip stood at time 0 in the frame that took the trigger, so these 9 frames bring it to 0.2
  // / 0.5 = 40% of the way: x 40, y 20, rotation 36.
  Frames(9);  // 0.2 s into a 0.5 s clip
  EXPECT_NEAR(door().anchoredPosition.x, 40, 1e-3);
  EXPECT_NEAR(door().anchoredPosition.y, 20, 1e-3);
  EXPECT_NEAR(door().localRotation(), 36, 1e-3);
  EXPECT_TRUE(anim->IsPlaying());

  // 29 frames are about 0.64 s, past the 0.5 s end. The values must now equal the last keyframe
  // exactly, hence no tolerance below.
  Frames(20);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(anim->GetCurrentState(), "Open");
  EXPECT_EQ(door().anchoredPosition, (Vec2{100, 50}));
  // The keys give two scale numbers; z stays at 1.
  EXPECT_EQ(door().localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(door().localRotation(), 90);
  // The scene JSON gives the door no CanvasGroup, so one must have been added at run time for the
  // alpha key to act on.
  EXPECT_EQ(anim->GetComponent<CanvasGroup>()->alpha, 0.25f);
  EXPECT_TRUE(Find("Canvas/Door/Hint"));
  // The log keeps triggers that no transition took, in the order they were set.
  EXPECT_EQ(anim->triggerLog(), (std::vector<std::string>{"wiggle", "open"}));
}

TEST_F(AnimatorTest, ControllerFileWithBadEntriesKeepsItsGoodParts) {
  TempDir dir;
  dir.Write("Resources/Animations/Spin.json", R"({
    "states": [{"name": "Idle"},
               {"name": "Spin", "keys": [{"time": 0, "rotation": 0}, {"time": 0.2, "rotation": "fast"},
                                         {"time": 0.4, "rotation": 180}]},
               {"keys": []}],
    "transitions": [{"from": "Spin", "to": "Idle", "exitTime": true},
                    {"from": "Idle", "to": "Nowhere", "trigger": "go"},
                    {"to": "Spin", "trigger": "spin", "conditions": [{"parameter": "allowed"}]}]})");
  Resources resources(dir.path());
  Engine::resources = &resources;
  LogCapture log;
  Build({{"controller", "Animations/Spin.json"}});
  // The pointer refers to a local object, so it is cleared as soon as loading is done.
  Engine::resources = nullptr;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "rotation is not a number"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "a state has no name"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Idle' -> 'Nowhere' names an unknown state"));
  // The file names no default state; the first one listed is entered.
  EXPECT_EQ(anim->GetCurrentState(), "Idle");

  anim->SetTrigger("spin");  // from any state, but only while "allowed"
  Frame();
  EXPECT_EQ(anim->GetCurrentState(), "Idle");
  // The trigger set above was not used up while its condition failed, so it fires now without
  // being set again.
  anim->SetBool("allowed", true);
  Frame();
  EXPECT_EQ(anim->GetCurrentState(), "Spin");
  // 0.2 s lies halfway between the good keys at 0 and 0.4 s: 180 / 2 = 90.
  Frames(9);
  EXPECT_NEAR(door().localRotation(), 90, 1e-3);  // the bad key is skipped, not read as zero
  // 19 frames are about 0.42 s, just past the 0.4 s clip.
  Frames(10);
  EXPECT_EQ(anim->GetCurrentState(), "Idle");  // left on exit time
}

TEST_F(AnimatorTest, MissingControllerIsLoggedAndHarmless) {
  LogCapture log;
  Build({{"controller", "Animations/None.json"}});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot read controller 'Animations/None.json'"));
  anim->SetTrigger("open");
  anim->Play("Open");
  Frame();
  EXPECT_EQ(anim->GetCurrentState(), "");
  // SetTrigger is logged even without a controller; Play adds no entry.
  EXPECT_EQ(anim->triggerLog().size(), 1u);
}

}  // namespace
}  // namespace hr::test
