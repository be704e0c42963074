#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "play/PlaceKeysController.h"
#include "tests/support/game/GameHarness.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

// A 200x200 view on a 600x600 scene picture that holds one slot near its top; the view neither
// clamps nor glides, so the picture stays where a drag leaves it.
class SlotScrollTest : public UiEventTest {
 protected:
  SlotScrollTest() {
    json scroll = {{"type", "ScrollRect"},
                   {"content", "Canvas/View/Content"},
                   {"movementType", "Unrestricted"},
                   {"inertia", false}};
    json slot = Box("Slot", {20, 500, 60, 60},
                    {{{"type", "Image"}}, {{"type", "Button"}}, {{"type", "PlaceKeysController"}}});
    json content = {
        {"name", "Content"},
        {"rect", {{"anchors", {0, 1, 0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {600, 600}}}},
        {"components", {{{"type", "Image"}}}},
        {"children", {slot}}};
    Load({CanvasRoot("Canvas",
                     {Box("View", {50, 25, 200, 200},
                          {{{"type", "Image"}}, {{"type", "Mask"}}, scroll}, {content})})});
    this->slot = Get<PlaceKeysController>("Canvas/View/Content/Slot");
    this->slot->ClickButton->onClick.AddListener([this] { ++clicks; });
  }

  Vec2 contentAt() const { return Find("Canvas/View/Content")->rect()->anchoredPosition; }

  // How far a finger's drag by `by` screen pixels from `from` moves the picture.
  Vec2 DragFrom(Vec2 from, Vec2 by) {
    const Vec2 before = contentAt();
    Frame({TouchEvent{0, TouchPhase::Began, from}});
    for (int i = 1; i <= 8; ++i) Frame({TouchEvent{0, TouchPhase::Moved, from + by * (i / 8.f)}});
    Frame({TouchEvent{0, TouchPhase::Ended, from + by}});
    Frames(3);
    return contentAt() - before;
  }

  // How far a turn of the wheel with the mouse at `at` moves the picture.
  Vec2 WheelAt(Vec2 at) {
    const Vec2 before = contentAt();
    Frame({MouseMoveEvent{at}});
    Frame({MouseWheelEvent{{0, -1}}});
    Frames(2);
    return contentAt() - before;
  }

  Vec2 onSlot() const { return GameHarness::ScreenCentre(slot->gameObject()); }
  static constexpr Vec2 kOnPicture{230, 100};  // screen pixels of bare picture, clear of the slot

  PlaceKeysController* slot = nullptr;
  int clicks = 0;
};

// A player who drags or wheels with the pointer on a slot moves the scene as over the bare
// picture; the slot takes only taps.
TEST_F(SlotScrollTest, DragsAndTheWheelOnASlotMoveTheSceneAndOnlyATapClicksIt) {
  ASSERT_TRUE(slot && slot->MainScroll.get());
  const Vec2 by{30, 40};
  const Vec2 bare = DragFrom(kOnPicture, by);
  // Along with the finger from where the drag set in: down the screen is down the canvas.
  EXPECT_GT(bare.x, 15);
  EXPECT_LT(bare.y, -20);
  const Vec2 fromSlot = DragFrom(onSlot(), by);
  EXPECT_NEAR(fromSlot.x, bare.x, 0.5f);
  EXPECT_NEAR(fromSlot.y, bare.y, 0.5f);
  EXPECT_EQ(clicks, 0);

  const Vec2 wheelBare = WheelAt(kOnPicture);
  ASSERT_NE(wheelBare, Vec2{});
  EXPECT_EQ(WheelAt(onSlot()), wheelBare);
  EXPECT_EQ(clicks, 0);

  Tap(onSlot());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace hr::test
