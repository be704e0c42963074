#include "hud/PlatformDependentElementHider.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void PlatformDependentElementHider::Fields(FieldVisitor& f) {
  f("hideForSteam", hideForSteam);
  f("hideForStandalone", hideForStandalone);
  f("hideForGooglePlay", hideForGooglePlay);
  f("hideForHuawei", hideForHuawei);
  f("hideForWinStore", hideForWinStore);
  f("hideForXBox", hideForXBox);
  f("hideForIOS", hideForIOS);
  f("hideForMacOS", hideForMacOS);
}

// This build is the Google Play one; the other flags name stores it is never built for.
void PlatformDependentElementHider::Awake() {
  if (hideForGooglePlay) gameObject().SetActive(false);
}

REGISTER_COMPONENT(PlatformDependentElementHider);

}  // namespace hr
