#include "core/standins/OfferDialogStandIn.h"

#include "core/AppController.h"
#include "core/KeyInputManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/UiActions.h"

namespace hr {

void OfferDialogStandIn::NoButton() {
  auto* app = AppController::Instance.get();
  // Resumed first: the closing dialog still stands, so the offer does not come again at once.
  if (app) app->MoveToLevel(app->levelToLoad, false, "", false);
  if (auto* stack = KeyInputManager::Instance.get())
    stack->DeactivateDialog(&gameObject(), true);
  else
    gameObject().Destroy();
}

void OfferDialogStandIn::RegisterActions() {
  if (!UiActions::Has("OfferDialogStandIn", "NoButton"))
    UiActions::Register<OfferDialogStandIn>("OfferDialogStandIn", "NoButton",
                                            &OfferDialogStandIn::NoButton);
}

REGISTER_COMPONENT(OfferDialogStandIn);

}  // namespace hr
