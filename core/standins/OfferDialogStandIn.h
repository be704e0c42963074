#pragma once
#include "platform/scene/Component.h"

namespace hr {

// The offer dialogs until their own components exist: their one button declines the offer, which
// resumes the change it held back, and closes the dialog.
class OfferDialogStandIn : public Component {
 public:
  void NoButton();
  static void RegisterActions();
};

}  // namespace hr
