#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class SceneObject;

// Alpha and interaction for a whole subtree. Groups multiply down the parents until one that
// ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  CanvasGroup();
  ~CanvasGroup() override;
  void Fields(FieldVisitor& f) override;

  // Product of the enabled groups on the object and its parents.
  static float EffectiveAlpha(const SceneObject& obj);
  // False when any enabled group on the object or its parents is not interactable.
  static bool Interactable(const SceneObject& obj);
  // False when any enabled group on the object or its parents does not block ray casts.
  static bool BlocksRaycasts(const SceneObject& obj);
  // Grows whenever what Interactable() answers may have changed anywhere: a group made, freed,
  // switched on or off or set, or an object moved to another parent. Widgets compare it instead
  // of walking their parents every frame.
  static uint64_t InteractionRevision();

 private:
  unsigned seen_ = 0;  // the fields InteractionRevision last saw
};

}  // namespace hr
