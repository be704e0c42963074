/*
 * Sets the text's font by language: once in Start from the controller's current language, then on
 * LanguageChanged events until OnDestroy drops the subscription.
 */
#include "hud/FontChanger.h"

#include "core/LanguageChangeEventArgs.h"
#include "core/LanguageController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace hr {

void FontChanger::Fields(FieldVisitor& f) {
  f("baseFont", baseFont);
  f("alternativeFont", alternativeFont);
}

// Compares whole codes, so a plain "zh" or a "ja-JP" gets the alternative font.
bool FontChanger::WantsBaseFont(std::string_view language) {
  return language == "ja" || language == "ko" || language == "zh-CHT" || language == "zh-CHS";
}

void FontChanger::Start() {
  auto* languages = LanguageController::Instance.get();
  if (!languages) return;
  // The alternative font is not applied here: a text that starts in another language keeps the
  // font it has until the language changes.
  if (auto* text = GetComponent<Text>(); text && WantsBaseFont(languages->currentLanguage))
    text->font = baseFont;
  languageChanged_ = languages->LanguageChanged.Subscribe(
      [this](LanguageController&, const LanguageChangeEventArgs& e) { OnLanguageChanged(e); });
}

void FontChanger::OnLanguageChanged(const LanguageChangeEventArgs& e) {
  if (auto* text = GetComponent<Text>())
    text->font = WantsBaseFont(e.language) ? baseFont : alternativeFont;
}

void FontChanger::OnDestroy() { languageChanged_.Reset(); }

REGISTER_COMPONENT(FontChanger);

}  // namespace hr
