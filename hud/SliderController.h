#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class RectTransform;

// A marquee: the element slides by its own size in one direction, lap after lap, coming back in
// from the other side after the first.
class SliderController : public Component {
 public:
  std::string direction = "right";
  float duration = 0;
  int lenght = 1;
  float width = 0;
  float height = 0;
  Vec2 toPosition;
  Vec2 startPosition;
  RectTransform* thisRect = nullptr;

  static constexpr int kStepsPerSecond = 60;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Slide();
  void CalculateAspect();
  // Steps of one lap at the current `duration` and `lenght`; 0 when they give no lap.
  int StepsPerLap() const;

 private:
  Sequence StartSlide();
  Sequence DoSlide();
};

}  // namespace hr
