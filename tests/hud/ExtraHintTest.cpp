#include <gtest/gtest.h>

#include "hud/ExtraHintPanelManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// A 40-high strip with its text; out is (0, 40).
struct Strip {
  explicit Strip(bool shown = true) {
    fx.LoadJson(R"({"objects": []})", "Attic", 2);
    auto* o = SceneObject::Create("ExtraHintPanel", nullptr, true);
    o->rect()->sizeDelta = {300, 40};
    text = SceneObject::Create("Text", o, true)->AddComponent<Text>();
    strip = o->AddComponent<ExtraHintPanelManager>();
    o->SetActive(shown);
    fx.Step();
  }
  float y() const { return strip->gameObject().rect()->anchoredPosition.y; }
  test::SceneFixture fx;
  Text* text = nullptr;
  ExtraHintPanelManager* strip = nullptr;
};

constexpr int kSlideFrames = 2 * 45;

TEST(ExtraHint, AShownStripSlidesOutFastThenSlowlyAndBackInTwoSecondsOrAtOnce) {
  Strip s;
  s.strip->SetExtraHint("look_##up##_here");
  EXPECT_EQ(s.text->text, "look_<color=#markedTextColor>up</color>_here");
  s.fx.Step();
  EXPECT_EQ(s.y(), 0);  // the first step comes a frame later
  // Each frame covers the fraction elapsed / 2 s of the way still left.
  float expected = 0;
  for (int i = 0; i < kSlideFrames; ++i) {
    expected += (40 - expected) * (float(i + 1) / 45 / 2);
    s.fx.Step();
    ASSERT_NEAR(s.y(), expected, 1e-3f) << "frame " << i;
  }
  s.strip->ClearExtraHint(false);
  EXPECT_EQ(s.text->text, "");
  s.fx.Step();
  EXPECT_NEAR(s.y(), expected, 1e-3f);  // the frame's wait, then t = 0
  s.fx.Step(kSlideFrames);
  EXPECT_NEAR(s.y(), 0, 0.01f);
  s.strip->SetExtraHint("again");
  s.fx.Step(10);
  s.strip->ClearExtraHint(true);
  EXPECT_EQ(s.y(), 0);
  // The show still under way would carry it out again.
  s.fx.Step(kSlideFrames);
  EXPECT_EQ(s.y(), 0);
}

TEST(ExtraHint, AHiddenStripIsPlacedAtOnceAndOneHiddenMidSlideJumpsToTheEnd) {
  Strip hidden(false);
  hidden.strip->SetExtraHint("tip");
  EXPECT_EQ(hidden.y(), 40);
  hidden.strip->gameObject().SetActive(true);
  hidden.fx.Step(3);
  EXPECT_EQ(hidden.y(), 40);
  hidden.strip->gameObject().SetActive(false);
  hidden.strip->ClearExtraHint(false);
  EXPECT_EQ(hidden.y(), 0);

  Strip s;
  s.strip->SetExtraHint("tip");
  s.fx.Step(5);
  ASSERT_LT(s.y(), 40);
  s.strip->gameObject().SetActive(false);
  s.fx.Step(2);
  s.strip->gameObject().SetActive(true);
  s.fx.Step(2);
  EXPECT_TRUE(s.y() < 40);  // stopped with its object; not carried on
}

}  // namespace
}  // namespace hr
