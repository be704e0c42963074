#pragma once
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// The three-digit odometer of the whole-star total: each strip holds 13 cells and shows a digit
// by its height.
class StarsCounterManager : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;

  void AddNewStars();
  Sequence SetDigitTo(SceneObject* digit, int number);
  Sequence MoveDigitTo(SceneObject* digit, int number);

  // The strip's height that shows `number`.
  static float DigitHeight(float stripHeight, int number);

  Handle<SceneObject> firstDigit, secondDigit, thirdDigit;
  int starsCount = 0;

 private:
  // Hundreds, tens and units of a total; -1 leaves a strip where it is.
  static std::array<int, 3> Digits(int total, bool padWithZeros);
  void Show(int total, bool padWithZeros);
};

}  // namespace hr
