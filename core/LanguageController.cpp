/*
 * Chooses the game's language and hands out texts in it. CheckLanguage settles on a code from the
 * requested name, the run's language, the saved choice or the device, with "en" as the last
 * resort, then passes it to the text service, to Text and to the listeners. GetString looks keys
 * up through that service and prefers platform and sensor variants. Choices are made and saved by
 * name, while the service and the listeners work with codes.
 */
#include "core/LanguageController.h"

#include <algorithm>
#include <cctype>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LanguageTable.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace hr {
namespace {

constexpr std::string_view kChosenKey = "choosenLanguage";

LocalizationService* Texts() {
  return Engine::services ? Engine::services->localization.get() : nullptr;
}

bool TestDialogMode() {
  auto* app = AppController::Instance.get();
  return app && app->isTestDialogMode;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Goes on after the inserted text. Two of the replacements contain the mark they replace, so
  // searching from p again would never end.
  for (auto p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
}

}  // namespace

void LanguageController::Awake() {
  if (Instance.get() && Instance.get() != this) {
    gameObject().Destroy();
    return;
  }
  Instance = this;
  for (auto name : EnumNames<GameSettings::SupportedLanguages>::names())
    supportedLanguages.emplace_back(name);
  gameObject().DontDestroyOnLoad();
}

void LanguageController::Start() {
  // A duplicate turned away in Awake must not choose a language.
  if (Instance.get() == this) CheckLanguage("");
}

void LanguageController::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

bool LanguageController::IsCjk(std::string_view code) {
  return code == "ja" || code == "ko" || code == "zh-CHT" || code == "zh-CHS";
}

std::string LanguageController::GameLanguageCode(std::string_view code) {
  const auto* row = LanguageTable::ByCode(code);
  if (!row) return {};
  // Compares row addresses, so both lookups have to return rows of the same table.
  for (int i = 0; i < LanguageTable::SupportedCount(); ++i)
    if (LanguageTable::Supported(i) == row) return std::string(row->code);
  return {};
}

// Tries the device's language name first, then its code. A name found by neither is still
// returned, and CheckLanguage then turns it down.
std::string LanguageController::SystemLanguageName() {
  auto* device = Engine::services ? Engine::services->device.get() : nullptr;
  if (!device) return {};
  Language system = device->systemLanguage();
  // "Chinese (Simplified)" -> "ChineseSimplified": the table's names have no spaces or marks.
  std::string name;
  for (char c : system.name)
    if (std::isalpha(static_cast<unsigned char>(c))) name += c;
  if (LanguageTable::ByName(name)) return name;
  if (const auto* row = LanguageTable::ByCode(system.code)) return std::string(row->name);
  return name;
}

bool LanguageController::IsSupported(std::string_view name) const {
  return std::find(supportedLanguages.begin(), supportedLanguages.end(), name) !=
         supportedLanguages.end();
}

// The run's language wins over the saved choice, and that over the device. An unknown runLanguage
// code is passed over, and a saved name is returned unchecked because CheckLanguage tests it.
std::string LanguageController::ChosenName() const {
  if (!runLanguage.empty())
    if (const auto* row = LanguageTable::ByCode(runLanguage)) return std::string(row->name);
  if (Engine::prefs && Engine::prefs->HasKey(kChosenKey))
    return Engine::prefs->GetString(kChosenKey);
  return SystemLanguageName();
}

// Takes a name such as "ChineseSimplified", not a code. An empty name makes it choose by itself
// and saves nothing. A refused name leaves the current language in place, and the listeners are
// still told.
void LanguageController::CheckLanguage(std::string_view language) {
  std::string name = language.empty() ? ChosenName() : std::string(language);
  const auto* row = LanguageTable::ByName(name);
  bool accepted = row && IsSupported(row->name);
  if (accepted) currentLanguage = row->code;
  // Only a name the game can speak becomes the player's choice.
  if (accepted && !language.empty() && Engine::prefs)
    Engine::prefs->SetString(kChosenKey, language);
  if (currentLanguage.empty()) currentLanguage = "en";
  BrelUtils::BrelDebugOut("LanguageController : systemLanguage - " + SystemLanguageName() +
                          " | lang - " + currentLanguage);
  auto* texts = Texts();
  if (!texts || !texts->SetLanguage(currentLanguage)) {
    BrelUtils::BrelDebugWarning("LanguageController : unsupported language");
    if (texts) texts->SetLanguage("en");
    currentLanguage = "en";
  }
  // Set before the event, so that listeners reading it already find the new language.
  Text::defaultLanguage = currentLanguage;
  OnLanguageChanged(currentLanguage);
}

void LanguageController::OnLanguageChanged(const std::string& language) {
  LanguageChanged.Raise(*this, LanguageChangeEventArgs{language});
}

std::string LanguageController::GetString(std::string_view key) {
  // A text may be asked for before Start has chosen a language.
  if (currentLanguage.empty()) CheckLanguage("");
  auto* texts = Texts();
  std::string variant(key);
  // The suffixes stack where the longer key exists. With suffixes "_p" and "_s", "tip" becomes
  // "tip_p" and then "tip_p_s"; if "tip_p" is missing, "tip_s" is tried.
  if (texts && texts->HasKey(variant + HelpFunctions::GetPlatformPrefix()))
    variant += HelpFunctions::GetPlatformPrefix();
  if (texts && texts->HasKey(variant + HelpFunctions::GetSensorPrefix()))
    variant += HelpFunctions::GetSensorPrefix();
  bool testMode = TestDialogMode();
  bool known = texts && texts->HasKey(variant);
  if (!known && testMode) {
    BrelUtils::BrelDebugWarning("Exeption: key " + std::string(key) + " doesn't exists");
    return "wrong key";
  }
  std::string text = known ? texts->GetText(variant) : std::string();
  // An unknown key outside test mode and a known but empty text both show the key itself.
  if (text.empty()) {
    text = key;
  } else if (currentLanguage == "ja" || currentLanguage == "zh-CHT" ||
             currentLanguage == "zh-CHS") {
    ReplaceAll(text, "\xEF\xBC\x8C", ", ");             // U+FF0C fullwidth comma
    ReplaceAll(text, "\xE3\x80\x82", "\xE3\x80\x82 ");  // U+3002 ideographic full stop
    ReplaceAll(text, "\xE3\x80\x81", "\xE3\x80\x81 ");  // U+3001 ideographic comma
  }
  // In test mode this also marks a key shown for want of a text, but not "wrong key", which has
  // already returned.
  if (testMode) text += "@";
  return text;
}

// With no controller alive the key comes back as it is, without variants or the test mark.
std::string LanguageController::TextOf(std::string_view key) {
  auto* controller = Instance.get();
  return controller ? controller->GetString(key) : std::string(key);
}

REGISTER_COMPONENT(LanguageController);

}  // namespace hr
