#pragma once
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class ScrollRect;

// Couples the two pictures of a difference scene: the view being dragged, or both while the
// game moves its picture panel, carries the other along.
class ScrollToFinger : public Component {
 public:
  Handle<ScrollRect> levelLeft;
  Handle<ScrollRect> levelRight;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void ScrollFingerLeft();
  void ScrollFingerRight();

 private:
  Subscription left_, right_;
};

}  // namespace hr
