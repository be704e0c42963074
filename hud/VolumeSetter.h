#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

// The on/off look of the "MusicButton" and "SoundButton": plain at full volume, see-through with
// its off mark when muted.
class VolumeSetter : public Component {
 public:
  Handle<SceneObject> OffGO;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void SetOffGO();
};

}  // namespace hr
