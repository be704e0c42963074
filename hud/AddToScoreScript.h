#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class RectTransform;

// A floating text that flies to the score in the top right corner, fading, and is gone after 4 s.
class AddToScoreScript : public Component {
 public:
  RectTransform* rect = nullptr;

  static constexpr float kLifeSeconds = 4, kFlySeconds = 3, kFadeSeconds = 2.5f;

  void Start() override;
};

}  // namespace hr
