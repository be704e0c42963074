#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Toggle;

// Keeps at most one of its toggles on; exactly one unless allowSwitchOff.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void Fields(FieldVisitor& f) override;
  void Start() override;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool sendCallback);
  // Would turning t off leave the group with none on when it must keep one?
  bool RefusesOff(const Toggle* t) const;
  void EnsureValidState();

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace hr
