/*
 * Replaces the text of a Text component on the same object with the translation of key, once at
 * Start; without such a component it does nothing.
 */
#include "hud/TextLocalizationController.h"

#include "core/LanguageController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace hr {

void TextLocalizationController::Fields(FieldVisitor& f) { f("key", key); }

void TextLocalizationController::Start() {
  if (auto* text = GetComponent<Text>()) text->setText(LanguageController::TextOf(key));
}

REGISTER_COMPONENT(TextLocalizationController);

}  // namespace hr
