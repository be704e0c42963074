#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The panel fitter until the HUD brings the real one: on its first frame it sizes the task list
// and starts the find logic, as the real one does on start and on every screen-size change.
class GUIPanelResizer : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;

  // The "found / to find" counter; may be absent.
  Handle<SceneObject> ItemCountPanel;
  Handle<SceneObject> TextPanel;
};

}  // namespace hr
