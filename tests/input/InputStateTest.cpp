/*
 * Checks the per-frame state that Input builds from raw events, with no window or device. Push
 * queues events and ApplyPending folds them into state in order, while BeginFrame clears what
 * lasts one frame, such as edges, wheel and typed text. The tests step through several frames, so
 * an edge that lingers or goes missing shows up. The last ones cover unplugged pads, a release of
 * everything and the loss of the current instance.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/input/Input.h"

namespace hr {
namespace {

// One frame as the loop runs it: clear, then the frame's events in order.
void Frame(Input& in, std::initializer_list<InputEvent> events = {}) {
  in.BeginFrame();
  for (const auto& e : events) in.Push(e);
  in.ApplyPending();
}

// The answers for one control in one frame. The braces read held, down, up, so {true, false,
// false} means held since an earlier frame.
struct Seen {
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};

Seen KeyState(const Input& in, Key k) { return {in.GetKey(k), in.GetKeyDown(k), in.GetKeyUp(k)}; }
Seen MouseState(const Input& in, int b) {
  return {in.GetMouseButton(b), in.GetMouseButtonDown(b), in.GetMouseButtonUp(b)};
}

TEST(InputKeys, DownAndUpLastOneFrameWhileHeldPersists) {
  Input in;
  Frame(in, {KeyEvent{Key::Space, true}});
  EXPECT_EQ(KeyState(in, Key::Space), (Seen{true, true, false}));
  Frame(in);
  EXPECT_EQ(KeyState(in, Key::Space), (Seen{true, false, false}));
  Frame(in, {KeyEvent{Key::Space, true}});  // a repeated press is not a new press
  EXPECT_EQ(KeyState(in, Key::Space), (Seen{true, false, false}));
  Frame(in, {KeyEvent{Key::Space, false}});
  EXPECT_EQ(KeyState(in, Key::Space), (Seen{false, false, true}));
  Frame(in);
  EXPECT_EQ(KeyState(in, Key::Space), (Seen{false, false, false}));
  EXPECT_EQ(KeyState(in, Key::Return), (Seen{false, false, false}));
}

TEST(InputKeys, EventsApplyInOrderWithinAFrame) {
  Input in;
  // A goes down and up within the frame, so both edges are set though it is not held at the end. A
  // quick tap is not lost.
  Frame(in, {KeyEvent{Key::A, true}, KeyEvent{Key::A, false}, KeyEvent{Key::B, false},
             KeyEvent{Key::B, true}});
  EXPECT_EQ(KeyState(in, Key::A), (Seen{false, true, true}));
  EXPECT_EQ(KeyState(in, Key::B),
            (Seen{true, true, false}));  // a release before any press is nothing
  Frame(in);
  EXPECT_EQ(KeyState(in, Key::A), (Seen{false, false, false}));
  EXPECT_TRUE(in.anyKey());
  EXPECT_FALSE(in.anyKeyDown());
}

TEST(InputKeys, EventsPushedAfterApplyWaitForTheNextApply) {
  Input in;
  in.BeginFrame();
  in.ApplyPending();
  // Comes after this frame was applied, so it stays queued. The next BeginFrame must clear edges
  // without emptying the queue, or the press would be lost.
  in.Push(KeyEvent{Key::Escape, true});
  EXPECT_FALSE(in.GetKey(Key::Escape));
  EXPECT_EQ(in.pendingCount(), 1u);
  Frame(in);
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
}

TEST(InputMouse, ButtonsPositionWheelAndPresence) {
  Input in;
  EXPECT_FALSE(in.mousePresent());
  // The button event carries its own position, which replaces that of the earlier move. The two
  // wheel events add up to 1 + 2 = 3.
  Frame(in, {MouseMoveEvent{{10, 20}}, MouseButtonEvent{1, true, {12, 22}}, MouseWheelEvent{{0, 1}},
             MouseWheelEvent{{0, 2}}});
  EXPECT_TRUE(in.mousePresent());
  EXPECT_EQ(in.mousePosition(), Vec2(12, 22));
  EXPECT_EQ(MouseState(in, 1), (Seen{true, true, false}));
  EXPECT_EQ(MouseState(in, 0), (Seen{false, false, false}));
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 3));
  Frame(in, {MouseButtonEvent{1, false, {12, 22}}});
  EXPECT_EQ(MouseState(in, 1), (Seen{false, false, true}));
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 0));
  // Buttons outside 0..2 are ignored on the way in and read as idle.
  Frame(in, {MouseButtonEvent{7, true, {}}});
  EXPECT_FALSE(in.GetMouseButton(7));
  EXPECT_FALSE(in.GetMouseButtonDown(-1));
}

TEST(InputText, TypedTextLastsOneFrame) {
  Input in;
  // The escapes are the two UTF-8 bytes of one accented letter. Text events are joined in order of
  // arrival.
  Frame(in, {TextInputEvent{"h"}, TextInputEvent{"\xC3\xA9"}});
  EXPECT_EQ(in.inputString(), "h\xC3\xA9");
  Frame(in);
  EXPECT_EQ(in.inputString(), "");
}

TEST(InputTouch, PhasesAndDeltasOverFrames) {
  Input in;
  // A finger that begins and moves in one frame still reports Began. Its position follows the
  // move, but the delta stays 0 because there is no earlier frame to measure from.
  Frame(in, {TouchEvent{3, TouchPhase::Began, {100, 100}},
             TouchEvent{3, TouchPhase::Moved, {105, 100}}});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.touchSupported);
  Touch t = in.GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vec2(105, 100));
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  // The delta covers the whole frame: (105, 100) to (115, 80) is (10, -20), where the last move
  // alone would give (5, -10).
  Frame(in,
        {TouchEvent{3, TouchPhase::Moved, {110, 90}}, TouchEvent{3, TouchPhase::Moved, {115, 80}}});
  t = in.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vec2(10, -20));

  Frame(in);
  t = in.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  // A lifted finger stays in the list for this frame, so its last position and delta can be read,
  // and is gone in the next.
  Frame(in, {TouchEvent{3, TouchPhase::Ended, {116, 80}}});
  ASSERT_EQ(in.touchCount(), 1);
  t = in.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.deltaPosition, Vec2(1, 0));

  Frame(in);
  EXPECT_EQ(in.touchCount(), 0);
  // An index past the end gives a touch with finger id -1.
  EXPECT_EQ(in.GetTouch(0).fingerId, -1);
}

TEST(InputTouch, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
  Input in;
  // A touch has one phase per frame, so the end is held over to the next frame and the touch
  // leaves the list one frame later.
  Frame(in, {TouchEvent{0, TouchPhase::Began, {5, 5}}, TouchEvent{0, TouchPhase::Ended, {5, 5}}});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  Frame(in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  Frame(in);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTouch, FingersAreIndependentAndCancelIsReportedOnce) {
  Input in;
  Frame(in, {TouchEvent{0, TouchPhase::Began, {0, 0}}, TouchEvent{1, TouchPhase::Began, {50, 50}}});
  Frame(in,
        {TouchEvent{1, TouchPhase::Canceled, {50, 50}}, TouchEvent{9, TouchPhase::Moved, {1, 1}}});
  ASSERT_EQ(in.touchCount(), 2);  // the move of an unknown finger is dropped
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
  Frame(in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
}

TEST(InputTouch, FirstFingerDrivesMouseButtonZeroWithoutClaimingAMouse) {
  Input in;
  // The first finger sets button 0 and the position. mousePresent stays false, so a touch screen
  // can still be told from a real mouse.
  Frame(in,
        {TouchEvent{0, TouchPhase::Began, {30, 40}}, TouchEvent{1, TouchPhase::Began, {90, 90}}});
  EXPECT_EQ(MouseState(in, 0), (Seen{true, true, false}));
  EXPECT_EQ(in.mousePosition(), Vec2(30, 40));
  EXPECT_FALSE(in.mousePresent());
  Frame(in,
        {TouchEvent{1, TouchPhase::Ended, {90, 90}}, TouchEvent{0, TouchPhase::Moved, {35, 45}}});
  EXPECT_EQ(MouseState(in, 0),
            (Seen{true, false, false}));  // the second finger does not release it
  EXPECT_EQ(in.mousePosition(), Vec2(35, 45));
  Frame(in, {TouchEvent{0, TouchPhase::Ended, {36, 45}}});
  EXPECT_EQ(MouseState(in, 0), (Seen{false, false, true}));

  Input plain;
  plain.simulateMouseWithTouches = false;
  Frame(plain, {TouchEvent{0, TouchPhase::Began, {30, 40}}});
  EXPECT_FALSE(plain.GetMouseButton(0));
}

TEST(InputGamepad, ButtonsAxesAndUnplugging) {
  Input in;
  EXPECT_FALSE(in.gamepadPresent());
  // Two pads report at once. Their LeftX values are not added, which would give -0.25; the one
  // farther from 0 is read.
  Frame(in, {GamepadDeviceEvent{4, true}, GamepadButtonEvent{4, GamepadButton::A, true},
             GamepadAxisEvent{4, GamepadAxis::LeftX, 0.5f},
             GamepadButtonEvent{7, GamepadButton::B, true},
             GamepadAxisEvent{7, GamepadAxis::LeftX, -0.75f}});
  EXPECT_TRUE(in.gamepadPresent());
  EXPECT_TRUE(in.GetGamepadButtonDown(GamepadButton::A));
  EXPECT_TRUE(in.GetGamepadButton(GamepadButton::B));  // a pad never announced still counts
  EXPECT_FLOAT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), -0.75f);

  // Removing pad 7 releases what it held, with an Up edge, and the 0.5 of pad 4 shows again. State
  // therefore has to be kept per pad.
  Frame(in, {GamepadDeviceEvent{7, false}});
  EXPECT_TRUE(in.GetGamepadButtonUp(GamepadButton::B));
  EXPECT_FALSE(in.GetGamepadButton(GamepadButton::B));
  EXPECT_FLOAT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), 0.5f);
  EXPECT_TRUE(in.GetGamepadButton(GamepadButton::A));
  EXPECT_FALSE(in.GetGamepadButtonDown(GamepadButton::A));

  Frame(in, {GamepadDeviceEvent{4, false}});
  // The empty frame clears the Up edge that unplugging made.
  Frame(in);
  EXPECT_FALSE(in.gamepadPresent());
  EXPECT_FALSE(in.GetGamepadButtonUp(GamepadButton::A));
}

TEST(InputRelease, ReleaseAllReportsUpAndCancelsTouches) {
  Input in;
  Frame(in,
        {KeyEvent{Key::W, true}, MouseButtonEvent{2, true, {}},
         GamepadButtonEvent{0, GamepadButton::Y, true}, TouchEvent{0, TouchPhase::Began, {1, 1}}});
  Frame(in, {TouchEvent{1, TouchPhase::Began, {2, 2}}});
  // Up edges are readable at once, with no new frame. Finger 0 began a frame ago and turns
  // Canceled now; finger 1 began in this frame, so its cancel waits for the next.
  in.ReleaseAll();
  EXPECT_TRUE(in.GetKeyUp(Key::W));
  EXPECT_TRUE(in.GetMouseButtonUp(2));
  EXPECT_TRUE(in.GetGamepadButtonUp(GamepadButton::Y));
  EXPECT_FALSE(in.anyKey());
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);  // its first frame still shows
  Frame(in);
  ASSERT_EQ(in.touchCount(), 1);
  // Finger 0 has gone, so index 0 is now finger 1: GetTouch takes a place in the list, not a
  // finger id.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  Frame(in);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputCurrent, FallsBackToAnIdleInstanceWhenTheOwnerGoes) {
  {
    Input mine;
    // The instance dies at the end of the scope while it is still current, so its destruction has
    // to drop the pointer, or Current would return a dead object.
    Input::SetCurrent(&mine);
    EXPECT_EQ(&Input::Current(), &mine);
  }
  EXPECT_FALSE(Input::Current().GetKey(Key::Space));
  EXPECT_FALSE(Input::Current().GetButton("Cancel"));
}

}  // namespace
}  // namespace hr
