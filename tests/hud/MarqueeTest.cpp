#include <gtest/gtest.h>

#include <string>

#include "hud/SliderController.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// A 300x50 line at (10, 20) in its frame; its first frame has run.
struct Marquee {
  Marquee(const std::string& direction, float duration, int lenght) {
    fx.LoadJson(R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "Line", "rect": {"anchoredPosition": [10, 20], "sizeDelta": [300, 50]},
        "components": [{"type": "SliderController", "direction": ")" +
                direction + R"(", "duration": )" + std::to_string(duration) + R"(, "lenght": )" +
                std::to_string(lenght) + "}]}]}]}");
    fx.Step();
    line = SceneObject::Find("Canvas/Line");
  }
  Vec2 at() const { return line->rect()->anchoredPosition; }
  test::SceneFixture fx;
  SceneObject* line = nullptr;
};

void ExpectAt(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
}

// One step a frame, after one frame's wait: the first lap goes `lenght` sizes on from the start;
// with `lenght` 1 every later lap goes from one size before the start to one after, in twice the
// steps; with any other `lenght` every lap repeats the first.
TEST(Marquee, LapsStepBySizeDirectionAndLength) {
  struct Case {
    const char* direction;
    float duration;
    int lenght;
    int steps;  // of the first lap: ceil(duration x lenght x 60)
    Vec2 size;  // one size in the direction
    int laterSteps;
    Vec2 laterFrom;  // where later laps begin, from the start
  };
  const Case cases[] = {
      {"left", 2, 1, 120, {-300, 0}, 240, {300, 0}},
      {"right", 0.5f, 1, 30, {300, 0}, 60, {-300, 0}},
      {"up", 1, 1, 60, {0, 50}, 120, {0, -50}},
      {"down", 0.26f, 3, 47, {0, -50}, 47, {0, 0}},
      {"right", 0.1f, 2, 12, {300, 0}, 12, {0, 0}},
  };
  const Vec2 start{10, 20};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " " << c.duration << " x" << c.lenght);
    Marquee m(c.direction, c.duration, c.lenght);
    ExpectAt(m.at(), start);  // it waits a frame before it measures itself
    const Vec2 firstEnd = start + c.size * float(c.lenght);
    m.fx.Step();
    ExpectAt(m.at(), start + (firstEnd - start) * (1.f / c.steps));
    m.fx.Step(c.steps - 1);
    ExpectAt(m.at(), firstEnd);
    auto* slider = m.line->GetComponent<SliderController>();
    EXPECT_EQ(slider->toPosition, firstEnd);
    const Vec2 from = start + c.laterFrom;
    const Vec2 laterStep = (firstEnd - from) * (1.f / c.laterSteps);
    for (int lap = 0; lap < 2; ++lap) {
      SCOPED_TRACE(lap);
      m.fx.Step();
      ExpectAt(m.at(), from + laterStep);
      m.fx.Step(c.laterSteps - 1);
      ExpectAt(m.at(), firstEnd);
    }
  }
}

// A direction it does not know, or a lap with no steps, leaves the line where it stands; the
// second is logged once.
TEST(Marquee, AnUnknownDirectionOrALapWithoutStepsStaysPut) {
  struct Case {
    const char* direction;
    float duration;
    int lenght;
    int warnings;
  };
  const Case cases[] = {{"sideways", 1, 1, 0},
                        {"left", 0, 1, 1},
                        {"left", -2, 1, 1},
                        {"up", 1, 0, 1},
                        {"up", 1, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " " << c.duration << " x" << c.lenght);
    LogCapture log;
    Marquee m(c.direction, c.duration, c.lenght);
    for (int i = 0; i < 200; ++i) {
      m.fx.Step();
      ASSERT_EQ(m.at(), (Vec2{10, 20})) << "frame " << i;
    }
    EXPECT_EQ(log.Count("duration x lenght must be positive"), c.warnings);
  }
}

}  // namespace
}  // namespace hr
