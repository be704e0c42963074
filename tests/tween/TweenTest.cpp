/*
 * Runs tweens through a simulated frame loop and checks values, callbacks and handle states after
 * exact numbers of frames. A starter in Tweens registers work with the current TweenManager, and
 * each fx.Step then reaches tweens.Update through the end-of-frame hook, which moves the targets
 * and fires callbacks. A step lasts 1/45 s, so a one-second tween ends on frame 45 and a length
 * that falls between frames ends on the next one. Many tests therefore stop one frame early, check
 * that the tween is still running, and then take the last step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// A component with one plain float, used as the target of the generic tweens. It can be destroyed
// while its object lives on, which separates the two kinds of target.
struct Owner : Component {
  float value = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  // The manager becomes current before any test body can start a tween. Both objects begin at the
  // scene's defaults, and the tests reach them through a and b.
  TweenTest() {
    TweenManager::SetCurrent(&tweens);
    // Stands in for the frame loop's call after the sequence pass.
    fx.loop.onEndOfFrame = [this] { tweens.Update(); };
    fx.LoadJson(R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    a = SceneObject::Find("A");
    b = SceneObject::Find("B");
  }
  // The time scale and the current manager are global, so both are reset for the next test. This
  // body runs before the members are destroyed, so the global pointer is cleared while tweens
  // still exists.
  ~TweenTest() override {
    Time::setTimeScale(1);
    TweenManager::SetCurrent(nullptr);
  }

  float X(SceneObject* o) const { return o->transform().localPosition().x; }
  // Also sets y and z to zero, so it suits only tests that look at x.
  void SetX(SceneObject* o, float x) { o->transform().setLocalPosition({x, 0, 0}); }

  test::SceneFixture fx;
  TweenManager tweens;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
};

TEST_F(TweenTest, LandsExactlyOnItsEndValueOnItsLastFrameThenCompletesOnce) {
  struct Case {
    Ease ease;
    float duration;
    // The frame on which the tween must end, duration * 45 rounded up: 0.5 s is 22.5 frames, so
    // 23, and 0.3 s is 13.5, so 14.
    int frames;
  };
  const Case cases[] = {
      {Ease::Linear, 1.f, 45},    {Ease::OutQuad, 0.5f, 23},    {Ease::InOutSine, 2.f / 3.f, 30},
      {Ease::OutBounce, 1.f, 45}, {Ease::OutElastic, 0.3f, 14}, {Ease::InOutBack, 0.1f, 5},
  };
  // Values such as 0.1 and 0.7 have no exact float form, so start + (end - start) can miss the
  // target by a rounding error. The exact comparison below holds only if the last frame writes the
  // end value itself.
  const Vec3 from{0.1f, 0.3f, 0}, to{0.7f, -0.9f, 0.2f};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    a->transform().setLocalPosition(from);
    int completes = 0;
    auto h = Tweens::MoveLocal(*a, to, c.duration).SetEase(c.ease).OnComplete([&] { ++completes; });
    fx.Step(c.frames - 1);
    EXPECT_NE(a->transform().localPosition(), to);
    EXPECT_TRUE(h.IsActive());
    fx.Step();
    EXPECT_EQ(a->transform().localPosition(), to);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
    // Had the spent handle still taken the new callback, the forced completion would have raised
    // completes from 1 to 11.
    h.SetLoops(3).OnComplete([&] { completes += 10; }).Kill(true);  // a spent handle does nothing
    fx.Step(5);
    EXPECT_EQ(a->transform().localPosition(), to);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
  }
}

TEST_F(TweenTest, OutBackOvershootsMidwayAndEndsExactly) {
  auto* owner = a->AddComponent<Owner>();
  float peak = 0, seen = 0;
  Tweens::To<float>(
      *owner, [owner] { return owner->value; }, [owner](float v) { owner->value = v; }, 10.f, 1.f)
      .SetEase(Ease::OutBack)
      .OnUpdate([&] {
        seen = owner->value;
        peak = std::max(peak, seen);
      });
  fx.Step(44);
  // OutBack is about 1.088 at half time, which puts a tween from 0 to 10 near 10.88, well over
  // this limit.
  EXPECT_GT(peak, 10.5f);
  EXPECT_GT(owner->value, 10.f);  // still coming back from above
  fx.Step();
  EXPECT_EQ(owner->value, 10.f);
  EXPECT_EQ(seen, 10.f);  // the last update sees the end value
}

// One tween targets an object and the other a component on b, so both ways of losing a target are
// covered. The getter and setter hold a raw owner pointer, so neither may run once the component
// is gone.
TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
  auto* owner = b->AddComponent<Owner>();
  int calls = 0;
  auto onObject = Tweens::MoveLocalX(*a, 10, 1).OnComplete([&] { ++calls; });
  auto onComponent = Tweens::To<float>(
                         *owner, [owner] { return owner->value; },
                         [owner](float v) { owner->value = v; }, 10.f, 1.f)
                         .OnComplete([&] { ++calls; });
  fx.Step(10);
  Handle<Owner> watched = owner;
  a->Destroy();
  owner->Destroy();
  fx.Step();
  int updates = 0;
  // Callbacks added after the target has died must be ignored too, which the 60 further frames
  // confirm.
  onObject.OnUpdate([&] { ++updates; });
  onComponent.OnUpdate([&] { ++updates; });
  fx.Step(60);
  EXPECT_FALSE(watched);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(onObject.IsActive());
  EXPECT_FALSE(onComponent.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0);
  EXPECT_EQ(b->transform().localPosition(), Vec3{});  // b itself was never a target
}

// Sets four tweens going on two objects, to show that ending one by handle or by target leaves the
// others alone.
TEST_F(TweenTest, KillStopsWhereItIsOrCompletesWithItsCallback) {
  int completes = 0;
  auto move =
      Tweens::MoveLocalX(*a, 10, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
  auto turn = Tweens::RotateLocal(*a, 90, 1).OnComplete([&] { ++completes; });
  auto other = Tweens::MoveLocalX(*b, 10, 1);
  auto delayed = Tweens::ScaleY(*b, 3, 1).SetDelay(5).OnComplete([&] { ++completes; });
  fx.Step(10);
  float turned = a->transform().localRotation();

  // With two yoyo loops the second one runs back, so completing lands on 0 and not on 10.
  move.Kill(true);  // the end of its last loop: back at the start
  EXPECT_EQ(X(a), 0.f);
  EXPECT_EQ(completes, 1);
  // Only the rotation is left on a, since the move has already ended, hence the count of 1.
  // Without the complete argument the value stays where it was and OnComplete is not called.
  EXPECT_EQ(Tweens::Kill(*a), 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(Tweens::IsTweening(*a));
  EXPECT_TRUE(Tweens::IsTweening(*b));
  delayed.Complete();  // still waiting: jumps anyway
  EXPECT_EQ(b->transform().localScale().y, 3.f);
  EXPECT_EQ(completes, 2);

  float bx = X(b);
  fx.Step(5);
  EXPECT_EQ(a->transform().localRotation(), turned);
  EXPECT_FALSE(turn.IsActive());
  EXPECT_GT(X(b), bx);
  EXPECT_TRUE(other.IsPlaying());
}

// Each loop covers 3 units from 2. Restart ends at 5 whatever the count, Yoyo ends at 5 after an
// odd count and at 2 after an even one, and Incremental carries on from the last end: 2 + 3 * 3 =
// 11.
TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
  struct Case {
    LoopType type;
    int loops;
    float end;
  };
  // From 2 to 5, half a second a loop: the last loop ends on frame ceil(loops * 22.5).
  const Case cases[] = {
      {LoopType::Restart, 3, 5}, {LoopType::Yoyo, 2, 2},         {LoopType::Yoyo, 3, 5},
      {LoopType::Yoyo, 4, 2},    {LoopType::Incremental, 3, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " x" << c.loops);
    SetX(a, 2);
    int steps = 0, completes = 0;
    float lowest = 2, highest = 2;
    Tweens::MoveLocalX(*a, 5, 0.5f)
        .SetLoops(c.loops, c.type)
        .OnUpdate([&] {
          lowest = std::min(lowest, X(a));
          highest = std::max(highest, X(a));
        })
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // Rounds once over the whole run, not once per loop: three loops are 67.5 frames, so 68, where
    // rounding each loop would give 69. Time left over from one loop has to carry into the next.
    int frames = static_cast<int>(std::ceil(c.loops * 22.5));
    fx.Step(frames - 1);
    EXPECT_EQ(steps, c.loops - 1);
    EXPECT_EQ(completes, 0);
    fx.Step();
    EXPECT_EQ(X(a), c.end);
    // The last loop counts as a step as well, so OnStepComplete fires once per loop and OnComplete
    // once at the end.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_GE(lowest, 2.f);
    // Guards against a frame that overshoots when it crosses from one loop into the next. The
    // limit is 5, or 11 for the incremental case.
    EXPECT_LE(highest, std::max(5.f, c.end));
  }
}

// The start value is read when the delay runs out, not when the tween is created. The relative
// move therefore goes from 4 to 14; a start taken at creation would have ended it at 10.
TEST_F(TweenTest, DelayedTweenTakesItsStartWhenTheDelayEnds) {
  auto h = Tweens::MoveLocalX(*a, 10, 1).SetDelay(0.5f).SetRelative().SetEase(Ease::Linear);
  fx.Step(10);
  SetX(a, 4);  // moved by someone else while the tween waits
  fx.Step(12);
  EXPECT_EQ(X(a), 4.f);
  // A tween that is waiting out its delay already counts as playing.
  EXPECT_TRUE(h.IsPlaying());
  fx.Step();  // 23 frames: 1/90 s past the delay
  EXPECT_NEAR(X(a), 4 + 10.f / 90, 1e-3f);
  fx.Step(44);
  EXPECT_TRUE(h.IsActive());
  fx.Step();  // 1.5 s: frame 67.5, so 68
  EXPECT_EQ(X(a), 14.f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeTweensAddToTheirStartValue) {
  a->transform().setLocalPosition({5, 5, 1});
  a->transform().setLocalRotation(30);
  Tweens::MoveLocal(*a, {10, -2, 0}, 1).SetRelative();
  Tweens::RotateLocal(*a, 360, 1).SetRelative();  // a full turn, not the shortest way to 360
  fx.Step(22);
  // A tween that took the shortest way would barely leave 30, because 360 degrees is the same
  // heading as 0.
  EXPECT_GT(a->transform().localRotation(), 200.f);
  fx.Step(23);
  EXPECT_EQ(a->transform().localPosition(), (Vec3{15, 3, 1}));
  // The angle is kept as 30 + 360 and not wrapped to 30, otherwise the full turn could not be told
  // from no turn.
  EXPECT_EQ(a->transform().localRotation(), 390.f);
}

// A loop count of -1 never runs out, so OnComplete has no last loop to follow and a plain Kill
// does not call it either.
TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  int steps = 0, completes = 0;
  auto spin = Tweens::RotateLocal(*a, 360, 0.2f)  // 9 frames a turn
                  .SetRelative()
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
  fx.Step(450);
  EXPECT_EQ(steps, 50);
  // 450 frames at 9 a turn make 50 turns. The exact comparison with 18000 means no rounding error
  // may build up from loop to loop.
  EXPECT_EQ(a->transform().localRotation(), 50 * 360.f);
  EXPECT_TRUE(spin.IsPlaying());
  fx.Step(4);
  float at = a->transform().localRotation();
  spin.Kill();
  fx.Step(20);
  EXPECT_EQ(a->transform().localRotation(), at);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndReturnsToStart) {
  const Vec3 start{3, 4, 1};
  // Runs the whole shake from a fresh start and returns the path of a. Both tweens are started in
  // the same order after the same seed, so two runs draw the same random numbers.
  auto shake = [&] {
    a->transform().setLocalPosition(start);
    b->transform().setLocalRotation(15);
    Random::Seed(7);
    Tweens::ShakePosition(*a, 1, Vec3{5, 2, 0}, 30, 90, true);
    Tweens::ShakeRotation(*b, 0.5f, 20);
    std::vector<Vec3> path;
    float early = 0, late = 0;
    for (int f = 1; f <= 45; ++f) {
      fx.Step();
      Vec3 p = a->transform().localPosition();
      path.push_back(p);
      EXPECT_LE(std::fabs(p.x - start.x), 5.0001f) << f;
      EXPECT_LE(std::fabs(p.y - start.y), 2.0001f) << f;
      // The strength along z is 0, so z must not move at all, while x and y get a small allowance
      // for rounding.
      EXPECT_EQ(p.z, start.z);
      EXPECT_LE(std::fabs(b->transform().localRotation() - 15), 20.0001f) << f;
      float off = std::hypot(p.x - start.x, p.y - start.y);
      // Compares the first quarter of the 45 frames with the last. The largest offset late on must
      // be under half of the early one, which shows the fade.
      if (f <= 11) early = std::max(early, off);
      if (f >= 34) late = std::max(late, off);
    }
    EXPECT_GT(early, 2.f);
    EXPECT_LT(late, early / 2);
    EXPECT_EQ(a->transform().localPosition(), start);
    // The rotation shake lasts only half a second, so it ended on frame 23 and has rested at its
    // start since.
    EXPECT_EQ(b->transform().localRotation(), 15.f);
    return path;
  };
  auto first = shake();
  EXPECT_EQ(tweens.activeCount(), 0);
  EXPECT_EQ(shake(), first);  // the same seed shakes the same way
}

// Callbacks run while the manager is going through its tweens, so starting, killing and completing
// from inside them must neither disturb that pass nor repeat a callback.
TEST_F(TweenTest, CallbacksMayStartAndKillTweensIncludingTheirOwn) {
  // Started from a completion: waits for the next frame.
  TweenHandle follow;
  auto lead =
      Tweens::MoveLocalX(*a, 10, 0.2f).OnComplete([&] { follow = Tweens::ScaleX(*a, 3, 1); });
  fx.Step(9);
  EXPECT_TRUE(follow.IsActive());
  // The lead tween ends on frame 9 and starts the follower within that same update, yet the scale
  // has not moved until the next step.
  EXPECT_EQ(a->transform().localScale().x, 1.f);
  fx.Step();
  EXPECT_GT(a->transform().localScale().x, 1.f);

  // Killing itself, plainly or by completing, from its own update.
  int updates = 0, completes = 0;
  // Declared before the tweens because their callbacks capture these handles by reference. The
  // callbacks first run in a later step, when the assignments below are done.
  TweenHandle quitter, finisher;
  quitter = Tweens::MoveLocalY(*a, 10, 1).OnUpdate([&] {
    if (++updates == 3) quitter.Kill();
  });
  // Completing from the update calls OnComplete at once, and that kills the same tween again. The
  // inner call must find it already ending, or the completion would repeat or recurse without end.
  finisher = Tweens::RotateLocal(*b, 45, 1).OnUpdate([&] { finisher.Kill(true); }).OnComplete([&] {
    ++completes;
    finisher.Kill(true);
    Tweens::Kill(*b, true);  // and every other tween of its target
  });
  int othersCompleted = 0;
  Tweens::ScaleY(*b, 2, 1).OnComplete([&] { ++othersCompleted; });
  fx.Step(10);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(othersCompleted, 1);
  EXPECT_EQ(b->transform().localRotation(), 45.f);
  EXPECT_EQ(b->transform().localScale().y, 2.f);
  EXPECT_FALSE(Tweens::IsTweening(*b));
}

// SetUpdate(true) makes a tween follow unscaled time, so it finishes its 45 frames at time scale 0
// while the other one does not start to move.
TEST_F(TweenTest, PausedAndTimeScaleFrozenTweensWait) {
  Time::setTimeScale(0);
  auto scaled = Tweens::MoveLocalX(*a, 10, 1);
  auto unscaled = Tweens::MoveLocalX(*b, 10, 1).SetUpdate(true);
  fx.Step(45);
  EXPECT_EQ(X(a), 0.f);
  EXPECT_EQ(X(b), 10.f);
  Time::setTimeScale(1);

  fx.Step(10);
  scaled.Pause();
  float at = X(a);
  fx.Step(100);
  EXPECT_EQ(X(a), at);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_FALSE(scaled.IsPlaying());
  scaled.Play();
  // Ten frames passed before the pause, so these 34 make 44, and the next one ends the tween. The
  // 100 paused frames do not count.
  fx.Step(34);
  EXPECT_TRUE(scaled.IsActive());
  fx.Step();
  EXPECT_EQ(X(a), 10.f);
}

// Every row also checks the values its starter must leave alone: MoveY, for instance, keeps the
// world x of 100.
TEST_F(TweenTest, EachStarterTweensItsOwnValue) {
  struct Case {
    const char* name;
    std::function<TweenHandle(SceneObject&)> start;
    std::function<Vec3(SceneObject&)> read;
    Vec3 expected;
  };
  auto pos = [](SceneObject& o) { return o.transform().position(); };
  auto local = [](SceneObject& o) { return o.transform().localPosition(); };
  auto scale = [](SceneObject& o) { return o.transform().localScale(); };
  auto rot = [](SceneObject& o) {
    // Packs the world angle into x and the local angle into y. Under a parent turned by 10, Rotate
    // to 50 gives {50, 40} and RotateLocal to 50 gives {60, 50}.
    return Vec3{o.transform().rotation(), o.transform().localRotation(), 0};
  };
  const std::vector<Case> cases = {
      {"Move",
       [](SceneObject& o) {
         return Tweens::Move(o, {5, 6, 0}, 1);
       },
       pos,
       {5, 6, 0}},
      {"MoveX", [](SceneObject& o) { return Tweens::MoveX(o, 5, 1); }, pos, {5, 0, 0}},
      {"MoveY", [](SceneObject& o) { return Tweens::MoveY(o, 6, 1); }, pos, {100, 6, 0}},
      {"MoveLocal",
       [](SceneObject& o) {
         return Tweens::MoveLocal(o, {5, 6, 2}, 1);
       },
       local,
       {5, 6, 2}},
      {"MoveLocalX", [](SceneObject& o) { return Tweens::MoveLocalX(o, 5, 1); }, local, {5, 0, 0}},
      {"MoveLocalY", [](SceneObject& o) { return Tweens::MoveLocalY(o, 6, 1); }, local, {0, 6, 0}},
      {"Rotate", [](SceneObject& o) { return Tweens::Rotate(o, 50, 1); }, rot, {50, 40, 0}},
      {"RotateLocal",
       [](SceneObject& o) { return Tweens::RotateLocal(o, 50, 1); },
       rot,
       {60, 50, 0}},
      {"Scale",
       [](SceneObject& o) {
         return Tweens::Scale(o, {2, 3, 4}, 1);
       },
       scale,
       {2, 3, 4}},
      {"Scale float", [](SceneObject& o) { return Tweens::Scale(o, 2.f, 1); }, scale, {2, 2, 1}},
      {"ScaleX", [](SceneObject& o) { return Tweens::ScaleX(o, 2, 1); }, scale, {2, 1, 1}},
      {"ScaleY", [](SceneObject& o) { return Tweens::ScaleY(o, 3, 1); }, scale, {1, 3, 1}},
  };
  // A child of a moved and turned parent, so that world and local differ.
  a->transform().setLocalPosition({100, 0, 0});
  a->transform().setLocalRotation(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* child = SceneObject::Create("Child", a);
    // Places the child on its parent's origin, so its world position is {100, 0, 0} and its local
    // one is zero. A fresh child per row keeps the rows independent.
    child->transform().setPosition({100, 0, 0});
    c.start(*child);
    fx.Step(45);
    Vec3 got = c.read(*child);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-3f);
    child->Destroy();
  }
}

// A tween holds its object, never the transform: giving the object a rect transform mid-way
// (as a Canvas does) frees the old one, and the tween goes on with the new one.
TEST_F(TweenTest, StartersOutliveTheTransformBeingReplaced) {
  const std::vector<std::function<TweenHandle(SceneObject&)>> starters = {
      [](SceneObject& o) {
        return Tweens::Move(o, {5, 6, 0}, 1);
      },
      [](SceneObject& o) { return Tweens::MoveX(o, 5, 1); },
      [](SceneObject& o) { return Tweens::MoveY(o, 5, 1); },
      [](SceneObject& o) {
        return Tweens::MoveLocal(o, {5, 6, 0}, 1);
      },
      [](SceneObject& o) { return Tweens::MoveLocalX(o, 5, 1); },
      [](SceneObject& o) { return Tweens::MoveLocalY(o, 5, 1); },
      [](SceneObject& o) { return Tweens::Rotate(o, 50, 1); },
      [](SceneObject& o) { return Tweens::RotateLocal(o, 50, 1); },
      [](SceneObject& o) {
        return Tweens::Scale(o, {2, 3, 1}, 1);
      },
      [](SceneObject& o) { return Tweens::Scale(o, 2.f, 1); },
      [](SceneObject& o) { return Tweens::ScaleX(o, 2, 1); },
      [](SceneObject& o) { return Tweens::ScaleY(o, 2, 1); },
      [](SceneObject& o) { return Tweens::ShakePosition(o, 1, 3.f); },
      [](SceneObject& o) { return Tweens::ShakeRotation(o, 1, 10); },
      [](SceneObject& o) { return Tweens::ShakeScale(o, 1, 0.5f); },
  };
  // The swap comes after 10 frames and 40 more follow, which takes each one-second tween past its
  // end on frame 45.
  for (size_t i = 0; i < starters.size(); ++i) {
    SCOPED_TRACE(i);
    auto* o = SceneObject::Create("Plain");
    auto tween = starters[i](*o);
    fx.Step(10);
    o->MakeRectTransform();
    fx.Step(40);
    EXPECT_FALSE(tween.IsActive());
    o->Destroy();
  }
  auto* moved = SceneObject::Create("Moved");
  Tweens::MoveLocalX(*moved, 8, 1);
  fx.Step(20);
  moved->MakeRectTransform();
  fx.Step(25);
  // After the swap the local move drives the anchored position, and it still lands on its end
  // value in 45 frames overall.
  EXPECT_EQ(moved->rect()->anchoredPosition.x, 8);
}

// Hides the parent and not the object itself, so inactivity must be seen through the hierarchy,
// for a tween on the object and for one on its component.
TEST_F(TweenTest, TweensOfAnInactiveObjectPauseAndGoOnWhenItIsShown) {
  auto* parent = SceneObject::Create("Parent");
  auto* o = SceneObject::Create("O", parent);
  auto* owner = o->AddComponent<Owner>();
  bool done = false;
  Tweens::MoveLocalX(*o, 10, 1).SetDelay(0.2f).OnComplete([&] { done = true; });
  Tweens::FromTo<float>(
      *owner, [owner](float v) { owner->value = v; }, 0, 1, 1);
  fx.Step(20);  // 9 frames of delay, then 11 of the tween
  float x = X(o), value = owner->value;
  parent->SetActive(false);
  fx.Step(100);
  EXPECT_EQ(X(o), x);
  EXPECT_EQ(owner->value, value);
  EXPECT_TRUE(Tweens::IsTweening(*o));
  parent->SetActive(true);
  // The move needs 9 + 45 = 54 active frames. It had 20 before the object was hidden, so 33 leave
  // it one short; the hidden 100 add nothing.
  fx.Step(33);
  EXPECT_FALSE(done);
  fx.Step(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(X(o), 10);
  EXPECT_EQ(owner->value, 1);
}

TEST_F(TweenTest, AnchorPosFadeAndColour) {
  LogCapture log;
  // Without a rect transform there is nothing to tween, so the starter logs a warning and returns
  // an inactive handle instead of failing.
  EXPECT_FALSE(Tweens::AnchorPos(*a, {1, 2}, 1).IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no rect transform"));

  auto* ui = SceneObject::Create("Panel", nullptr, true);
  Tweens::AnchorPos(*ui, {30, -40}, 1);
  Color tint{1, 0.5f, 0.25f, 1};
  float alpha = 1;
  // The fade has to read the colour again on each frame and replace its alpha alone. A colour
  // stored at the start would overwrite the red that is set to 0 midway.
  Tweens::Fade(
      *ui, [&] { return tint; }, [&](Color c) { tint = c; }, 0.f, 1);
  Tweens::Fade(
      *ui, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.2f, 1);
  Color shade{0, 0, 0, 1};
  Tweens::Color(
      *ui, [&] { return shade; }, [&](Color c) { shade = c; }, Color{1, 0.5f, 0.1f, 0.3f}, 1);
  fx.Step(20);
  tint.r = 0;  // another writer: the fade changes alpha only
  fx.Step(25);
  EXPECT_EQ(ui->rect()->anchoredPosition, (Vec2{30, -40}));
  EXPECT_EQ(tint, (Color{0, 0.5f, 0.25f, 0}));
  EXPECT_EQ(alpha, 0.2f);
  EXPECT_EQ(shade, (Color{1, 0.5f, 0.1f, 0.3f}));
}

TEST_F(TweenTest, ThrowingCallbackStopsOnlyItsTweenAndIsLogged) {
  LogCapture log;
  Tweens::MoveLocalX(*a, 10, 1).OnUpdate([] { throw std::runtime_error("bad update"); });
  auto fine = Tweens::MoveLocalX(*b, 10, 1);
  fx.Step(45);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad update"));
  // A single entry shows that the tween was dropped after its first throw; left running, it would
  // have logged on later frames too.
  EXPECT_EQ(log.Count("bad update"), 1);
  EXPECT_EQ(X(b), 10.f);
  EXPECT_FALSE(Tweens::IsTweening(*a));
}

}  // namespace
}  // namespace hr
