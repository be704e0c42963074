/*
 * Drives a scroll view with made-up touches and checks where its content ends up. Build loads the
 * view, its content and a linked scrollbar, and must run before the other helpers; DragBy leaves
 * the finger down, and Release lifts it at the point kept in last. The parameterized fixture
 * reuses these helpers for each movement type. Positions are read as the content's y, which runs
 * from 0 at the top of the column to 300 at its bottom.
 */
#include <gtest/gtest.h>

#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

// A 100x100 view (canvas units, canvas scale 2) showing the top of a 100x400 column.
class ScrollRectTest : public UiEventTest {
 protected:
  void Build(const char* movement, bool inertia = true) {
    // Anchors and pivot at the top left make y 0 line the content's top up with the view's.
    // Objects are linked by full path, so renaming a box means changing the paths as well.
    json content = {
        {"name", "Content"},
        {"rect", {{"anchors", {0, 1, 0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {100, 400}}}},
        {"components", {{{"type", "Image"}}}}};
    json scroll = {{"type", "ScrollRect"}, {"content", "Canvas/View/Content"},
                   {"horizontal", false},  {"movementType", movement},
                   {"inertia", inertia},   {"verticalScrollbar", "Canvas/Bar"}};
    json bar = {
        {"type", "Scrollbar"}, {"direction", "BottomToTop"}, {"handleRect", "Canvas/Bar/Handle"}};
    Load({CanvasRoot("Canvas",
                     {Box("View", {50, 25, 100, 100},
                          {{{"type", "Image"}}, {{"type", "Mask"}}, scroll}, {content}),
                      Box("Bar", {160, 25, 10, 100}, {{{"type", "Image"}}, bar},
                          {Box("Handle", {0, 0, 0, 0}, {{{"type", "Image"}}})})},
                     0, 2)});
    view = Get<ScrollRect>("Canvas/View");
  }
  float contentY() const { return Find("Canvas/View/Content")->rect()->anchoredPosition.y; }
  // Presses at the view's centre and moves by `screenDy` pixels in steps, past the threshold first.
  void DragBy(float screenDy, int steps) {
    // At scale 2 the view covers screen x 100 to 300 and y 50 to 250. The first 12 pixels only
    // start the drag: DragBy(-40, 1) moves the finger 52 pixels but the content 40 / 2 = 20 units.
    Vec2 p{200, 150};
    Frame({TouchEvent{0, TouchPhase::Began, p}});
    p.y += screenDy > 0 ? 12 : -12;
    Frame({TouchEvent{0, TouchPhase::Moved, p}});
    for (int i = 0; i < steps; ++i) {
      p.y += screenDy / float(steps);
      Frame({TouchEvent{0, TouchPhase::Moved, p}});
    }
    last = p;
  }
  void Release() { Frame({TouchEvent{0, TouchPhase::Ended, last}}); }

  ScrollRect* view = nullptr;
  Vec2 last;
};

TEST_F(ScrollRectTest, DragMovesTheContentByThePointerMovementInCanvasUnits) {
  Build("Clamped", false);
  DragBy(-40, 1);  // 40 px up the screen after the drag began
  EXPECT_TRUE(view->dragging());
  EXPECT_NEAR(contentY(), 20, 1e-3);
  Release();
  EXPECT_FALSE(view->dragging());
  Frames(5);
  EXPECT_NEAR(contentY(), 20, 1e-3);  // no inertia: it stays where it was left
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndSlowsItDown) {
  Build("Elastic");
  DragBy(-80, 4);
  Release();
  // The huge first prevStep lets the first frame pass the check that steps shrink.
  float released = contentY(), prev = released, prevStep = 1e9f;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    float step = contentY() - prev;
    EXPECT_GT(step, 0) << "frame " << i;
    EXPECT_LT(step, prevStep) << "frame " << i;
    prevStep = step;
    prev = contentY();
  }
  Frames(400);
  EXPECT_EQ(view->velocity, Vec2{});
  float rest = contentY();
  Frames(1);
  EXPECT_EQ(contentY(), rest);
  EXPECT_GT(rest, released + 20);
  EXPECT_LE(rest, 300);
}

// The Elastic range leaves out 0, which would be clamping, and -30, which would be following the
// finger with no resistance.
struct BoundsCase {
  const char* movement;
  float minDuring, maxDuring;  // content y while pulled 30 units past its top
};

class ScrollBoundsTest : public ScrollRectTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ScrollBoundsTest, PullingPastTheEdgeIsHeldBackAndSettlesInside) {
  Build(GetParam().movement);
  DragBy(60, 2);
  EXPECT_GE(contentY(), GetParam().minDuring);
  EXPECT_LE(contentY(), GetParam().maxDuring);
  Release();
  Frames(90);
  EXPECT_NEAR(contentY(), 0, 0.5f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-3);
}

// The movement name becomes the test's suffix, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Movement, ScrollBoundsTest,
                         ::testing::Values(BoundsCase{"Clamped", 0, 0},
                                           BoundsCase{"Elastic", -29, -1}),
                         [](const auto& info) { return std::string(info.param.movement); });

TEST_F(ScrollRectTest, NormalizedPositionRoundTrips) {
  Build("Clamped");
  // The hidden height is 400 - 100 = 300 and y is (1 - normalized) * 300, so 0.25 gives 225.
  struct Case {
    float normalized, contentY;
  } cases[] = {{1, 0}, {0, 300}, {0.25f, 225}, {0.6f, 120}};
  for (auto c : cases) {
    view->setVerticalNormalizedPosition(c.normalized);
    EXPECT_NEAR(contentY(), c.contentY, 1e-3) << c.normalized;
    EXPECT_NEAR(view->verticalNormalizedPosition(), c.normalized, 1e-5) << c.normalized;
  }
  view->setNormalizedPosition({0.5f, 0.5f});
  EXPECT_NEAR(view->normalizedPosition().y, 0.5f, 1e-5);
}

TEST_F(ScrollRectTest, ScrollbarFollowsTheViewAndDrivesIt) {
  Build("Clamped");
  auto* bar = Get<Scrollbar>("Canvas/Bar");
  auto* handle = Find("Canvas/Bar/Handle")->rect();
  EXPECT_NEAR(bar->value, 1, 1e-5);
  EXPECT_NEAR(bar->size, 0.25f, 1e-5);  // a quarter of the column shows
  view->setVerticalNormalizedPosition(0.4f);
  Frame();
  EXPECT_NEAR(bar->value, 0.4f, 1e-5);
  // The handle covers 0.25 of the track and travels over the rest: 0.4 * 0.75 = 0.3, and its top
  // is at 0.3 + 0.25.
  EXPECT_NEAR(handle->anchorMin.y, 0.3f, 1e-5);
  EXPECT_NEAR(handle->anchorMax.y, 0.55f, 1e-5);
  bar->SetValue(0);
  EXPECT_NEAR(contentY(), 300, 1e-3);
  // Dragging the handle to the top of its track shows the top of the column.
  Vec2 grab{330, 300 - 2 * (25 + handle->anchorMin.y * 100 + 12.5f)};
  // The grab point is the handle's centre: x 330 is canvas 165, the middle of the bar, and y is
  // counted up from the track's bottom, 25 units above the screen's. Moving 300 pixels overshoots
  // the 200-pixel track, so the value has to stop at 1.
  Frame({TouchEvent{0, TouchPhase::Began, grab}});
  Frame({TouchEvent{0, TouchPhase::Moved, grab - Vec2{0, 300}}});
  Frame({TouchEvent{0, TouchPhase::Ended, grab - Vec2{0, 300}}});
  EXPECT_NEAR(bar->value, 1, 1e-5);
  EXPECT_NEAR(contentY(), 0, 1e-3);
}

}  // namespace
}  // namespace hr::test
