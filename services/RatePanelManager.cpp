/*
 * Runs the dialog that asks the player to rate the game. OpenRateDialog activates this component's
 * own object as a dialog and then fills in its texts; Rate and CloseDialog are the two ways out,
 * and both end in Close, which deactivates that same object. The component therefore has to sit on
 * the object that is the dialog.
 */
#include "services/RatePanelManager.h"

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(RatePanelManager);
static const bool kRateActions [[maybe_unused]] = [] {
  UiActions::Register<RatePanelManager>("RatePanelManager", "Rate", &RatePanelManager::Rate);
  UiActions::Register<RatePanelManager>("RatePanelManager", "CloseDialog",
                                        &RatePanelManager::CloseDialog);
  return true;
}();

namespace {

// Looks for the text beneath the given object, so a button can be wired directly and its label is
// found. A missing object or label is skipped.
void SetTextBelow(const Handle<SceneObject>& object, std::string_view key) {
  auto* o = object.get();
  if (auto* text = o ? o->GetComponentInChildren<Text>(true) : nullptr)
    text->setText(LanguageController::TextOf(key));
}

}  // namespace

void RatePanelManager::Fields(FieldVisitor& f) {
  f("Panel", Panel);
  f("TextRate", TextRate);
  f("ButtonRate", ButtonRate);
  f("ButtonRateLater", ButtonRateLater);
}

void RatePanelManager::OpenRateDialog() {
  if (auto* dialogs = KeyInputManager::Instance.get()) dialogs->ActivateDialog(&gameObject());
  // Filled at each opening, so the texts follow a language change made since the last one.
  SetupDialog();
}

void RatePanelManager::SetupDialog() {
  SetTextBelow(TextRate, "RateText");
  SetTextBelow(ButtonRate, "YesRate");
  SetTextBelow(ButtonRateLater, "btnLater");
}

void RatePanelManager::Rate() {
  ControllerValues::PlayMenuButton();
  // Without an address nothing is recorded and the rating stays open, but the dialog still closes.
  if (auto url = HelpFunctions::GetRateURL()) {
    if (auto* app = AppController::Instance.get()) app->PlayerRatedGame(1);
    BrelUtils::BrelDebugOut("Open rate url: " + *url);
    AnalyticsLink::LogEvent("Rate");
    HelpFunctions::OpenURL(*url);
  }
  Close();
}

void RatePanelManager::CloseDialog() {
  ControllerValues::PlayMenuButton();
  // Putting it off leaves the player's rated mark unchanged and records just the event.
  AnalyticsLink::LogEvent("RateLater");
  Close();
}

void RatePanelManager::Close() {
  if (auto* dialogs = KeyInputManager::Instance.get())
    dialogs->DeactivateDialog(&gameObject(), false);
}

}  // namespace hr
