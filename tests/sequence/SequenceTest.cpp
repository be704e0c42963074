/*
 * Pins down on which frame a sequence resumes, how it ends and what may end it. StartSequence runs
 * the body at once up to its first unmet wait, and each fx.Step then plays one frame, so the tests
 * compare counters and frame numbers with the steps taken. Stops, pauses, exceptions and the death
 * of the owner are each checked for their effect on the sequence and on its neighbours.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/sequence/Wait.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

class Owner : public Component {};

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() {
    fx.LoadJson(R"({"objects": [{"name": "O"}]})");
    owner = SceneObject::Find("O")->AddComponent<Owner>();
  }
  test::SceneFixture fx;
  Owner* owner = nullptr;
};

Sequence WaitThenMark(float seconds, int64_t* resumedAt) {
  co_await Wait::Seconds(seconds);
  *resumedAt = Time::frameCount();
}

TEST_F(SequenceTest, ShortWaitResumesOnTheNextFixedFrame) {
  fx.Step();  // frame 1
  int64_t resumed = -1;
  // A wait of 0.015 s is shorter than a frame of 1/45 s, about 0.022 s, yet it still costs a whole
  // frame and never resumes inside this call.
  owner->StartSequence(WaitThenMark(0.015f, &resumed));
  EXPECT_EQ(resumed, -1);
  fx.Step();
  EXPECT_EQ(resumed, 2);
}

TEST_F(SequenceTest, WaitKindsResolveOnFrameBoundaries) {
  struct Case {
    const char* name;
    // A factory rather than a finished wait, so that the awaitable is made inside the sequence
    // that awaits it.
    std::function<Wait::Awaitable()> wait;
    int framesUntilResume;
  };
  bool flag = false;
  // A condition that already holds does not suspend at all, hence 0, while a zero-second wait
  // still gives up one frame.
  std::vector<Case> cases = {
      {"frame", [] { return Wait::Frame(); }, 1},
      {"zero seconds", [] { return Wait::Seconds(0); }, 1},
      {"one second at 45 fps", [] { return Wait::Seconds(1.0f); }, 45},
      {"until, true at once", [] { return Wait::Until([] { return true; }); }, 0},
      {"until, polled every 0.1 s", [&flag] { return Wait::Until([&flag] { return flag; }); }, 5},
  };
  for (auto& c : cases) {
    // The previous case left the flag true, which would let the polled case pass without waiting.
    flag = false;
    int resumedAfter = -1;
    int64_t start = Time::frameCount();
    // The wait comes in as a parameter because a coroutine frame copies its parameters, while
    // captures stay in the lambda object.
    auto seq = [](std::function<Wait::Awaitable()> w, int* out, int64_t s) -> Sequence {
      co_await w();
      *out = static_cast<int>(Time::frameCount() - s);
    };
    owner->StartSequence(seq(c.wait, &resumedAfter, start));
    flag = true;  // the until case sees it only at its next poll, 0.1 s = 5 frames later
    // The bound of 60 lies above the longest case, 45. A sequence that never resumes leaves -1 and
    // fails the comparison.
    for (int i = 0; i < 60 && resumedAfter < 0; ++i) fx.Step();
    EXPECT_EQ(resumedAfter, c.framesUntilResume) << c.name;
  }
}

TEST_F(SequenceTest, EndOfFrameWaitResumesAfterLateUpdateOfTheSameFrame) {
  std::vector<std::string> order;
  struct Late : Component {
    std::vector<std::string>* out;
    void LateUpdate() override { out->push_back("late"); }
  };
  auto* late = SceneObject::Find("O")->AddComponent<Late>();
  // Must be set before the first step, since LateUpdate writes through this pointer.
  late->out = &order;
  auto seq = [](std::vector<std::string>* out) -> Sequence {
    co_await Wait::EndOfFrame();
    out->push_back("end");
  };
  fx.Step();  // Late starts
  // Drops the entry left by the starting frame, so that only the frame under test is compared.
  order.clear();
  owner->StartSequence(seq(&order));
  fx.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"late", "end"}));
}

TEST_F(SequenceTest, SequenceDestroyingItsOwnerEndsCleanly) {
  bool after = false;
  auto seq = [](Owner* self, bool* afterFlag) -> Sequence {
    co_await Wait::Frame();
    // The owner is destroyed while its own sequence is still running. The body goes on to the next
    // wait and is not resumed from there.
    self->gameObject().Destroy();
    co_await Wait::Frame();
    *afterFlag = true;  // never: the owner is gone
  };
  // The raw owner pointer dangles after the destruction; the handle can still be asked and then
  // reads as false.
  Handle<Owner> h = owner;
  owner->StartSequence(seq(owner, &after));
  fx.Step(5);
  EXPECT_FALSE(h);
  EXPECT_FALSE(after);
  EXPECT_EQ(fx.sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, StoppingItselfFromInsideIsSafe) {
  int steps = 0;
  auto seq = [](Owner* self, int* n) -> Sequence {
    ++*n;
    self->StopSequences("me");
    ++*n;  // runs to the next wait, then the frame is dropped
    co_await Wait::Frame();
    ++*n;
  };
  // The first part of the body runs inside this call, so the tag must already be registered when
  // the body stops itself by it. Otherwise the stop would miss and the count would reach 3.
  owner->StartSequence(seq(owner, &steps), "me");
  fx.Step(3);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(owner->runningSequences(), 0);
}

// Counts once when started and once per frame, so n steps give n + 1. It has no end of its own and
// must be stopped from outside or with its owner.
Sequence Counter(int* n) {
  for (;;) {
    ++*n;
    co_await Wait::Frame();
  }
}

TEST_F(SequenceTest, StopByTagPauseAndDeactivation) {
  int a = 0, b = 0;
  owner->StartSequence(Counter(&a), "a");
  auto hb = owner->StartSequence(Counter(&b), "b");
  owner->StopSequences("a");
  fx.Step(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  hb.Pause();
  fx.Step(3);
  EXPECT_EQ(b, 4);
  hb.Resume();
  // A resumed sequence goes on from where it stood: the three paused frames are not made up, so
  // the count rises from 4 to 5.
  fx.Step();
  EXPECT_EQ(b, 5);
  owner->gameObject().SetActive(false);  // a hidden owner's sequences stop
  EXPECT_FALSE(hb.IsRunning());
}

TEST_F(SequenceTest, ExceptionEndsOnlyThatSequenceAndIsLogged) {
  LogCapture log;
  int other = 0;
  auto bad = []() -> Sequence {
    co_await Wait::Frame();
    throw std::runtime_error("broken step");
  };
  owner->StartSequence(bad(), "bad");
  owner->StartSequence(Counter(&other));
  fx.Step(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken step"));
  // One count at the start and three from the steps: the neighbour lost no frame to the exception.
  EXPECT_EQ(other, 4);
  EXPECT_EQ(owner->runningSequences(), 1);
}

TEST_F(SequenceTest, HandleTellsAnEndByExceptionAndItsMessageAfterTheRunnerForgotIt) {
  LogCapture log;
  auto bad = []() -> Sequence {
    co_await Wait::Frame();
    throw std::runtime_error("no picture for the slot");
  };
  auto good = []() -> Sequence { co_await Wait::Frame(); };
  SequenceHandle failing = owner->StartSequence(bad());
  SequenceHandle ending = owner->StartSequence(good());
  SequenceHandle stopped = owner->StartSequence(bad());
  // Stopped before its first wait ends, so it never reaches the throw and must not count as
  // failed.
  stopped.Stop();
  EXPECT_FALSE(failing.Failed());
  // The throw comes in the first of these frames; the handle must still give the message after the
  // others.
  fx.Step(3);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_TRUE(failing.Failed());
  EXPECT_EQ(failing.Error(), "no picture for the slot");
  EXPECT_FALSE(ending.Failed());
  EXPECT_EQ(ending.Error(), "");
  EXPECT_FALSE(stopped.Failed());
  EXPECT_FALSE(SequenceHandle().Failed());
}

TEST_F(SequenceTest, NestedSequencesRunInlineAndPropagateErrors) {
  std::vector<int> trace;
  auto child = [](std::vector<int>* t) -> Sequence {
    t->push_back(2);
    co_await Wait::Frame();
    t->push_back(3);
    throw std::runtime_error("child failed");
  };
  auto parent = [child](std::vector<int>* t) -> Sequence {
    t->push_back(1);
    try {
      // The child starts within the same call, with no frame in between, which is why the trace is
      // 1, 2 before any step. Its exception surfaces here as from a plain function call.
      co_await child(t);
    } catch (const std::exception&) {
      t->push_back(4);
    }
    co_await Wait::Frame();
    t->push_back(5);
  };
  owner->StartSequence(parent(&trace));
  EXPECT_EQ(trace, (std::vector<int>{1, 2}));
  // The first step gives 3, the throw and 4; the second gives 5.
  fx.Step(2);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(SequenceTest, DelayedCallsAreOwnedAndCancellable) {
  int fired = 0;
  owner->Invoke(
      "DialogTrue", [&] { ++fired; }, 2.0f);
  owner->Invoke(
      "Other", [&] { fired += 10; }, 0.5f);
  EXPECT_TRUE(owner->IsInvoking("DialogTrue"));
  owner->CancelInvoke("Other");
  // Two seconds are 90 frames, so the call is still pending after 89. The next two steps take it
  // past the mark.
  fx.Step(89);
  EXPECT_EQ(fired, 0);
  fx.Step(2);
  EXPECT_EQ(fired, 1);
  owner->Invoke(
      "Late", [&] { fired = 100; }, 1.0f);
  owner->gameObject().Destroy();
  // The late call was due after 45 frames. These 60 would reach it if it had outlived its owner.
  fx.Step(60);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace hr

namespace hr {
namespace {

// GCC 12 destroyed such a closure twice once the sequence resumed; the shared count shows it.
TEST_F(SequenceTest, ClosureWithOwningCaptureInsideAwaitIsDestroyedOnce) {
  auto flag = std::make_shared<bool>(false);
  auto seq = [](std::shared_ptr<bool> f) -> Sequence {
    co_await Wait::Until([f] { return *f; });
    // The 64-character string is a temporary inside the await expression. It yields 0.064 s, which
    // is 3 frames, so 20 steps cover the poll and this wait.
    co_await Wait::Seconds(std::string(64, 'x').size() * 0.001f);
  };
  owner->StartSequence(seq(flag));
  *flag = true;
  fx.Step(20);
  EXPECT_EQ(owner->runningSequences(), 0);
  // Only the test's own reference may remain: a second destruction would lower the count too far,
  // and a leaked closure would leave it above 1.
  EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
}  // namespace hr
