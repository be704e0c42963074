#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// Hides an element that does not belong to the store this build is for.
class PlatformDependentElementHider : public Component {
 public:
  bool hideForSteam = false;
  bool hideForStandalone = false;
  bool hideForGooglePlay = false;
  bool hideForHuawei = false;
  bool hideForWinStore = false;
  bool hideForXBox = false;
  bool hideForIOS = false;
  bool hideForMacOS = false;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
};

}  // namespace hr
