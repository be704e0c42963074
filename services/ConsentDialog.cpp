/*
 * Puts up the consent form and returns the player's choice through a callback. Present loads the
 * template, Shown stores the callback on the new dialog, and either button sends its answer and
 * destroys the object. Answer empties answer_ before calling, so the OnDestroy that follows a tap
 * sends nothing more.
 */
#include "services/ConsentDialog.h"

#include <utility>

#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiActions.h"

namespace hr {

void ConsentDialog::Present(ConsentService::FormAnswer answer) {
  auto* scenes = SceneManager::Current();
  if (!scenes) {
    // Shown treats a null dialog as a failed load, so this case is logged and answered there too.
    Shown(nullptr, std::move(answer));
    return;
  }
  // Built once a worker has its pictures: the start screen is still decoding its own.
  scenes->loader().InstantiateAsync(kTemplate, nullptr,
                                    [answer = std::move(answer)](SceneObject* dialog) mutable {
                                      Shown(dialog, std::move(answer));
                                    });
}

void ConsentDialog::Shown(SceneObject* dialog, ConsentService::FormAnswer answer) {
  auto* form = dialog ? dialog->GetComponent<ConsentDialog>() : nullptr;
  if (!form) {
    BrelUtils::BrelDebugError(std::string("ConsentDialog: no consent form in template \"") +
                              kTemplate + "\"");
    if (dialog) dialog->Destroy();
    // Answered even though no form appeared, so the caller is not left waiting.
    if (answer) answer(std::nullopt);
    return;
  }
  dialog->setName(kTemplate);
  dialog->DontDestroyOnLoad();
  form->answer_ = std::move(answer);
}

void ConsentDialog::Answer(std::optional<bool> agreed) {
  if (!answer_) return;
  auto answer = std::move(answer_);
  // A moved-from callback need not be empty, so it is cleared by hand, and before the call in case
  // that leads back here.
  answer_ = nullptr;
  answer(agreed);
}

void ConsentDialog::Agree() {
  ControllerValues::PlayMenuButton();
  // Must come before Destroy, or OnDestroy could send "no answer" in place of the choice.
  Answer(true);
  gameObject().Destroy();
}

void ConsentDialog::Decline() {
  ControllerValues::PlayMenuButton();
  Answer(false);
  gameObject().Destroy();
}

// Taken down unanswered, as when the game quits with the form up.
void ConsentDialog::OnDestroy() { Answer(std::nullopt); }

REGISTER_COMPONENT(ConsentDialog);
static const bool kConsentActions [[maybe_unused]] = [] {
  UiActions::Register<ConsentDialog>("ConsentDialog", "Agree", &ConsentDialog::Agree);
  UiActions::Register<ConsentDialog>("ConsentDialog", "Decline", &ConsentDialog::Decline);
  return true;
}();

}  // namespace hr
