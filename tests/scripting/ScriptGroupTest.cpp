#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UIImage.h"
#include "scripting/ScriptController.h"
#include "tests/scripting/ScriptFixture.h"
#include "tests/scripting/StoryFakes.h"

namespace hr {
namespace {

// A group of two pictured objects, each one long keypoint, in a location.
class ScriptGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.StartInAttic(R"(<rule event="didScriptFinished" item="Group">
                         <action type="setflag" actor="groupEnded"/></rule>)",
                     "");
    group = SceneObject::Create("Group", nullptr, true)->AddComponent<ScriptController>();
    for (auto name : {"a", "b"}) {
      auto* a = test::Animated(name, "<object><k dt='5' dx='50'/></object>", &group->gameObject());
      a->parent = &group->gameObject();
      items.push_back(a);
      group->scriptObjects.push_back(&a->gameObject());
    }
    run.Step();
  }
  float Alpha(int i) { return items[size_t(i)]->GetComponent<UIImage>()->color.a; }

  test::ScriptDisk disk;
  test::ScriptRun run{disk};
  ScriptController* group = nullptr;
  std::vector<AnimatedItemController*> items;
};

TEST_F(ScriptGroupTest, FadeInStepsFromNothingAndRestartsTheGroupAfterIt) {
  items[0]->GetComponent<UIImage>()->color.a = 0.9f;
  group->SetAlpha(0.5f, 1);
  // 60 steps of 0.015 s, one a frame at the fixed step; the first step is taken at once.
  EXPECT_FLOAT_EQ(Alpha(0), 0.5f / 60);
  run.Step(29);
  EXPECT_NEAR(Alpha(0), 0.5f * 30 / 60, 1e-5);
  EXPECT_NEAR(Alpha(1), Alpha(0), 1e-6);
  int restartFrame = -1;
  for (int frame = 30; frame < 120 && restartFrame < 0; ++frame) {
    run.Step();
    if (items[0]->triggerActive && items[1]->triggerActive) restartFrame = frame;
  }
  // 1.1 s after the fade was asked for, by the clock, while its steps, one a frame, still run.
  EXPECT_NEAR(restartFrame, 1.1f * 45, 2);
  EXPECT_NEAR(Alpha(0), 0.5f * float(restartFrame + 1) / 60, 0.02f);
}

TEST_F(ScriptGroupTest, FadeOutStopsTheGroupAndHidesAtOnce) {
  for (auto* a : items) a->StartAnimation();
  run.Step(10);
  const float x = items[0]->rect()->anchoredPosition.x;
  group->SetAlpha(0, 1);
  EXPECT_EQ(Alpha(0), 0);
  EXPECT_EQ(Alpha(1), 0);
  run.Step(30);
  EXPECT_EQ(items[0]->rect()->anchoredPosition.x, x);  // frozen where it stood
  EXPECT_EQ(items[0]->runningSequences(), 0);
  EXPECT_FALSE(items[0]->triggerActive);
}

TEST_F(ScriptGroupTest, TheEndIsAnnouncedOnceWhenEveryObjectHasEnded) {
  for (auto* a : items) a->StartAnimation();
  run.Step(5 * 45 + 10);
  EXPECT_TRUE(group->isEnded);
  EXPECT_TRUE(run.manager().isFlag("groupEnded"));
  run.manager().ClearFlag("groupEnded");
  group->StartAnimation();
  run.Step(10);
  EXPECT_FALSE(run.manager().isFlag("groupEnded"));
}

}  // namespace
}  // namespace hr
