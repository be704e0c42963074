/*
 * Checks which pointer events reach which object, and in what order, for mouse and touch. SetUp
 * loads a target that takes hits and handles events itself, and a parent whose child takes the
 * hits for it. Input goes in through the fixture one frame at a time, probes append to one shared
 * log, and each test compares the whole log or inspects the pointer data kept by the event system.
 * Order and repeats therefore matter as much as the events themselves.
 */
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

using Log = std::vector<std::string>;

class PointerTest : public UiEventTest {
 protected:
  void SetUp() override {
    json probe = {{"type", "EventProbe"}};
    Load({CanvasRoot("Canvas",
                     {Box("Target", {100, 100, 100, 100}, {{{"type", "Image"}}, probe}),
                      // Only the parent handles events; its child is what the pointer hits.
                      Box("Parent", {250, 100, 100, 100}, {probe},
                          {Box("Child", {0, 0, 50, 50}, {{{"type", "Image"}}})})})});
    // Load has already run a frame, so anything logged during it is dropped here.
    EventProbe::log.clear();
  }
  const Vec2 target = Screen({150, 150});
  const Vec2 outside = Screen({20, 20});
};

TEST_F(PointerTest, MouseClickSendsEnterDownUpClickThenExitWhenItLeaves) {
  MouseClick(target);
  Frame({MouseMoveEvent{outside}});
  EXPECT_EQ(EventProbe::log, (Log{"Target:enter", "Target:down", "Target:init", "Target:up",
                                  "Target:click", "Target:exit"}));
}

// Finger 0 has pointer id 0. Its data can still be read after release, while the missing
// left-mouse data shows that no second pointer was made for the same touch.
TEST_F(PointerTest, TouchTapSendsTheSameEventsOnceAndLeavesOnRelease) {
  Tap(target);  // the finger also drives mouse button 0: it must not count twice
  EXPECT_EQ(EventProbe::log, (Log{"Target:enter", "Target:down", "Target:init", "Target:up",
                                  "Target:click", "Target:exit"}));
  auto* data = EventSystem::current()->GetPointerEventData(0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->clickCount, 1);
  EXPECT_EQ(EventSystem::current()->GetPointerEventData(PointerEventData::kMouseLeft), nullptr);
}

// The target spans x 100 to 200, so moving from 197 to 203 leaves it after just 6 px. The release
// still goes to the pressed object, after its exit, but makes no click.
TEST_F(PointerTest, ReleasingElsewhereIsNoClick) {
  Vec2 edge = Screen({197, 150}),
       past = Screen({203, 150});  // off the target, but under the drag threshold
  Frame({MouseMoveEvent{edge}, MouseButtonEvent{0, true, edge}});
  Frame({MouseMoveEvent{past}});
  Frame({MouseButtonEvent{0, false, past}});
  EXPECT_EQ(EventProbe::log,
            (Log{"Target:enter", "Target:down", "Target:init", "Target:exit", "Target:up"}));
}

TEST_F(PointerTest, MovingPastTheThresholdDragsInsteadOfClicking) {
  Frame({TouchEvent{0, TouchPhase::Began, target}});
  Frame({TouchEvent{0, TouchPhase::Moved, target + Vec2{6, 0}}});  // under 10 px: still a press
  auto* data = EventSystem::current()->GetPointerEventData(0);
  EXPECT_FALSE(data->dragging);
  // 12 px from the press point crosses the threshold, and begin and the first drag both come in
  // this frame. The distance counts from the press, not from the last move.
  Frame({TouchEvent{0, TouchPhase::Moved, target + Vec2{12, 0}}});
  EXPECT_TRUE(data->dragging);
  EXPECT_EQ(data->pressPosition, target);
  EXPECT_EQ(data->pointerDrag->name(), "Target");
  Frame({TouchEvent{0, TouchPhase::Moved, target + Vec2{30, 0}}});
  // The finger lifts at x 180, still over the target, so it is the drag that rules out the click.
  Frame({TouchEvent{0, TouchPhase::Ended, target + Vec2{30, 0}}});
  EXPECT_EQ(EventProbe::log,
            (Log{"Target:enter", "Target:down", "Target:init", "Target:begin", "Target:drag",
                 "Target:drag", "Target:up", "Target:end", "Target:exit"}));
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandlerInTheParents) {
  Vec2 child = Screen({270, 120});
  Frame({MouseMoveEvent{child}, MouseButtonEvent{0, true, child}});
  auto* data = EventSystem::current()->GetPointerEventData(PointerEventData::kMouseLeft);
  // pointerPress is the object that handles the press, rawPointerPress the one actually hit; they
  // differ because the child has no handler.
  EXPECT_EQ(data->pointerPress->name(), "Parent");
  EXPECT_EQ(data->rawPointerPress->name(), "Child");
  EXPECT_EQ(data->pointerEnter->name(), "Child");
  Frame({MouseButtonEvent{0, false, child}});
  EXPECT_EQ(EventProbe::log,
            (Log{"Parent:enter", "Parent:down", "Parent:init", "Parent:up", "Parent:click"}));
}

TEST_F(PointerTest, QuickSecondClickCountsTwo) {
  MouseClick(target);
  // Pressed one frame after the last release and at the same spot, so it continues the click
  // count.
  Frame({MouseButtonEvent{0, true, target}});
  Frame({MouseButtonEvent{0, false, target}});
  EXPECT_EQ(EventSystem::current()->GetPointerEventData(PointerEventData::kMouseLeft)->clickCount,
            2);
  Frames(20);  // well past the double-click time
  Frame({MouseButtonEvent{0, true, target}});
  EXPECT_EQ(EventSystem::current()->GetPointerEventData(PointerEventData::kMouseLeft)->clickCount,
            1);
}

}  // namespace
}  // namespace hr::test
