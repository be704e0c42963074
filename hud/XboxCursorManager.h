#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

// The gamepad's cursor and its event system, in place of the pointer's, while a gamepad is present.
class XboxCursorManager : public Component {
 public:
  Handle<SceneObject> cursor;
  Handle<SceneObject> eventSystem;
  Handle<SceneObject> baseEventSystem;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
};

}  // namespace hr
