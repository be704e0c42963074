/*
 * Hands the language stored on this component to the LanguageController when the button's action
 * runs; without a controller the action does nothing.
 */
#include "hud/ChangeLanguageScript.h"

#include "core/LanguageController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiActions.h"

namespace hr {

void ChangeLanguageScript::Fields(FieldVisitor& f) { f("language", language); }

void ChangeLanguageScript::ChangeLanguage() {
  if (auto* languages = LanguageController::Instance.get()) languages->CheckLanguage(language);
}

REGISTER_COMPONENT(ChangeLanguageScript);

namespace {
// The constant exists to run the lambda during static initialisation, which registers the action
// under its name.
const bool kWired [[maybe_unused]] = [] {
  UiActions::Register<ChangeLanguageScript>("ChangeLanguageScript", "ChangeLanguage",
                                            &ChangeLanguageScript::ChangeLanguage);
  return true;
}();
}  // namespace

}  // namespace hr
