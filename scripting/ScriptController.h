#pragma once
#include <vector>

#include "core/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "scripting/ScriptGroup.h"

namespace hr {

// A group of level objects with keypoint animations that the rules fade, start, stop and make
// findable or not as one; it announces its end to the rules once every object has ended.
class ScriptController : public Component, public ScriptGroup {
 public:
  void Fields(FieldVisitor& f) override;

  void SetAlpha(float value, float duration) override;
  Sequence ChangeAlpha(Handle<SceneObject> item, float value, float duration);
  void StartAnimation() override;
  void StopAnimation() override;
  void SetType(GameSettings::ItemType value);
  void SetType(bool active) override {
    SetType(active ? GameSettings::ItemType::active : GameSettings::ItemType::passive);
  }
  void CheckForEndOfAllAnimations() override;

  std::vector<Handle<SceneObject>> scriptObjects;
  GameSettings::ItemType type = GameSettings::ItemType::passive;
  bool isEnded = false;
};

}  // namespace hr
