/*
 * Runs a marquee by moving the element's anchored position in small equal steps. Start records
 * where the element rests and, one frame on, CalculateAspect fixes the end position from its size
 * and direction. DoSlide then loops until its rectangle or its steps are gone, working on the
 * startPosition, toPosition and lenght they left, so the end position has to be set before it
 * runs.
 */
#include "hud/SliderController.h"

#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sequence/Wait.h"

namespace hr {

namespace {
constexpr float kStepWait = 0.01f;
}

void SliderController::Fields(FieldVisitor& f) {
  f("direction", direction);
  f("duration", duration);
  f("lenght", lenght);
  f("width", width);
  f("height", height);
  f("toPosition", toPosition);
  f("startPosition", startPosition);
}

void SliderController::Start() {
  thisRect = rect();
  if (thisRect) startPosition = thisRect->anchoredPosition;
  StartSequence(StartSlide());
}

void SliderController::Slide() { StartSequence(DoSlide()); }

void SliderController::CalculateAspect() {
  const Vec2 size = thisRect ? thisRect->size() : Vec2{};
  // Any other direction keeps the width and height that came in through Fields.
  if (direction == "right")
    width = size.x, height = 0;
  else if (direction == "left")
    width = -size.x, height = 0;
  else if (direction == "up")
    width = 0, height = size.y;
  else if (direction == "down")
    width = 0, height = -size.y;
  const Vec2 at = thisRect ? thisRect->anchoredPosition : Vec2{};
  toPosition = at + Vec2{width, height} * float(lenght);
}

int SliderController::StepsPerLap() const {
  // In floats, as the lap's length is given: 0.1 x 2 x 60 is 12 steps, not 13.
  const float steps = std::ceil(duration * float(lenght) * float(kStepsPerSecond));
  if (!(steps > 0)) return 0;
  // Casting a float beyond int's range is undefined, so huge laps stop at about half its maximum.
  constexpr float kMost = float(std::numeric_limits<int>::max() / 2);
  return steps < kMost ? int(steps) : int(kMost);
}

Sequence SliderController::StartSlide() {
  co_await Wait::Frame();
  CalculateAspect();
  StartSequence(DoSlide());
}

Sequence SliderController::DoSlide() {
  for (;;) {
    thisRect = rect();
    const int n = StepsPerLap();
    // A lap without steps would start the next one at once, for ever: the marquee stays put.
    if (n == 0 || !thisRect) {
      Log::Warning("SliderController '" + gameObject().path() +
                   "': duration x lenght must be positive, the text stays put");
      co_return;
    }
    const Vec2 lap = toPosition - startPosition;
    const Vec2 step{lap.x / float(n), lap.y / float(n)};
    for (int i = 0; i < n; ++i) {
      thisRect->anchoredPosition += step;
      co_await Wait::Seconds(kStepWait);
    }
    // From lenght 1, the first lap runs from rest to one size away; later laps start one size
    // behind rest and cover two. With size 100 to the right: 0 to 100, then -100 to 100, and the
    // doubled lenght doubles the steps, so the speed holds.
    if (lenght == 1) {
      lenght = 2;
      startPosition -= Vec2{width, height};
    }
    thisRect->anchoredPosition = startPosition;
  }
}

REGISTER_COMPONENT(SliderController);

}  // namespace hr
