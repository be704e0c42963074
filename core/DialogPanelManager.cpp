/*
 * Fills the message box and handles its OK button. Waking looks up the text components once and
 * labels the button; setting the dialog then writes through those stored handles and chooses which
 * of the two layouts is visible. Parts the scene leaves unassigned are skipped.
 */
#include "core/DialogPanelManager.h"

#include "core/ControllerValues.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace hr {
namespace {

Text* TextOf(SceneObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void DialogPanelManager::Fields(FieldVisitor& f) {
  f("titleText", titleText);
  f("infoText", infoText);
  f("bigText", bigText);
  f("okButton", okButton);
}

// Has to run before the dialog is set: until then the text handles are empty and only the
// visibility would change.
void DialogPanelManager::Awake() {
  titleTextText = TextOf(titleText.get());
  infoTextText = TextOf(infoText.get());
  bigTextText = TextOf(bigText.get());
  auto* ok = okButton.get();
  okButtonText = ok ? ok->GetComponentInChildren<Text>(true) : nullptr;
  if (auto* label = okButtonText.get()) label->setText(LanguageController::TextOf("alert_ok"));
}

void DialogPanelManager::SetDialog(std::string_view title, std::string_view info) {
  // With no info the title moves into the big text and the other two are hidden. A box that has no
  // big text object takes the ordinary path even then.
  if (info.empty() && bigText.get()) {
    if (auto* big = bigTextText.get()) big->setText(LanguageController::TextOf(title));
    Show(bigText.get(), true);
    Show(titleText.get(), false);
    Show(infoText.get(), false);
    return;
  }
  if (auto* t = titleTextText.get()) t->setText(LanguageController::TextOf(title));
  if (auto* t = infoTextText.get()) t->setText(LanguageController::TextOf(info));
  Show(bigText.get(), false);
}

void DialogPanelManager::OkButton() {
  ControllerValues::PlayMenuButton();
  if (auto* keys = KeyInputManager::Instance.get()) keys->DeactivateDialog(&gameObject(), true);
}

REGISTER_COMPONENT(DialogPanelManager);
// The initialiser runs at program start for its side effect, binding the method to the two names;
// the constant itself is never read.
static const bool kOkAction [[maybe_unused]] = [] {
  UiActions::Register<DialogPanelManager>("DialogPanelManager", "OkButton",
                                          &DialogPanelManager::OkButton);
  return true;
}();

}  // namespace hr
