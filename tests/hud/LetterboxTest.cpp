#include <gtest/gtest.h>

#include <vector>

#include "hud/BorderResiser.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// A story picture panel in a canvas of 800 x 600 with its four bars, hidden as a scene has them.
struct Letterbox {
  explicit Letterbox(Vec2 panelSize) {
    fx.LoadJson(R"({"objects": []})");
    auto* canvas = SceneObject::Create("Canvas", nullptr, true);
    canvas->rect()->sizeDelta = {800, 600};
    auto* panel = SceneObject::Create("Panel", canvas, true);
    panel->rect()->sizeDelta = panelSize;
    bars = panel->AddComponent<BorderResiser>();
    for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
      all.push_back(SceneObject::Create(name, canvas, true));
      all.back()->SetActive(false);
    }
    bars->topAndBottomBorders = {all[0], all[1]};
    bars->leftAndRightBorders = {all[2], all[3]};
  }
  test::SceneFixture fx;
  BorderResiser* bars = nullptr;
  std::vector<SceneObject*> all;
};

// A frame after they are asked for, the bars take half the gap: across when the panel is lower
// than its canvas, else at the sides; a panel larger than its canvas gives bars of no thickness,
// never a negative one.
TEST(Letterbox, TheBarsFillHalfTheGapAroundThePanel) {
  struct Case {
    Vec2 panel;
    bool topAndBottom[2];  // shown: the top and bottom bars, the side bars
    Vec2 across, side;     // their sizes
  };
  const Case cases[] = {
      {{800, 400}, {true, false}, {0, 100}, {0, 0}},
      {{600, 600}, {true, true}, {0, 0}, {100, 0}},
      {{800, 700}, {true, true}, {0, 0}, {0, 0}},
      {{900, 600}, {true, true}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.panel.x << "x" << c.panel.y);
    Letterbox box(c.panel);
    box.bars->ActivateBorders();
    EXPECT_FALSE(box.all[0]->activeSelf() || box.all[2]->activeSelf()) << "a frame later";
    box.fx.Step();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(box.all[size_t(i)]->activeSelf(), c.topAndBottom[i < 2 ? 0 : 1]) << i;
    EXPECT_EQ(box.all[0]->rect()->sizeDelta, c.across);
    if (c.topAndBottom[1]) EXPECT_EQ(box.all[2]->rect()->sizeDelta, c.side);
    EXPECT_EQ(box.bars->topOrBottom, !c.topAndBottom[1]);
    box.bars->DeactivateBorders();
    for (auto* o : box.all) EXPECT_FALSE(o->activeSelf());
  }
}

// Hiding them before they show keeps them hidden: the frame's wait belongs to the request.
TEST(Letterbox, HidingBeforeTheFrameKeepsThemHidden) {
  Letterbox box({800, 400});
  box.bars->ActivateBorders();
  box.bars->DeactivateBorders();
  box.fx.Step(2);
  for (auto* o : box.all) EXPECT_FALSE(o->activeSelf());
}

}  // namespace
}  // namespace hr
