#include "meta/MainMenuObjectHolder.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace hr {

REGISTER_COMPONENT(MainMenuObjectHolder);

void MainMenuObjectHolder::Fields(FieldVisitor& f) {
  f("activityIndicator", activityIndicator);
  f("confirmExitPanel", confirmExitPanel);
  f("menuPanel", menuPanel);
  f("prescriptCanvas", prescriptCanvas);
}

}  // namespace hr
