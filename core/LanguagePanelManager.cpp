/*
 * Keeps a carousel of languages in step with the stored index and the language controller. Start
 * fills the list of positions and then lets SetUp pick the starting one, so the list has to exist
 * before anything is looked up in it. An arrow press goes through Step, which moves the index,
 * stores it and calls Apply. Both SetUp and Apply hand a language name, not a code, to the
 * controller, which does the switching.
 */
#include "core/LanguagePanelManager.h"

#include "core/ControllerValues.h"
#include "core/GameSettings.h"
#include "core/LanguageController.h"
#include "core/LanguageTable.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

namespace hr {
namespace {

constexpr std::string_view kIndexKey = "CurrentLanguageIndex";
constexpr int kDefaultIndex = 1;

using Language = LanguagePanelManager::Language;

// By name: the carousel's enum and the game's list number their languages differently.
Language CarouselLanguage(std::string_view name) {
  // The position in the name list is the enum value, which holds because the enum counts up from 0
  // without gaps. A name the carousel lacks becomes english.
  auto names = EnumNames<Language>::names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<Language>(i);
  return Language::english;
}

}  // namespace

const char* LanguagePanelManager::NameOf(Language language) {
  auto names = EnumNames<Language>::names();
  auto i = size_t(language);
  return i < names.size() ? names[i].data() : "english";
}

void LanguagePanelManager::Start() {
  LanguageList.clear();
  auto games = EnumNames<GameSettings::SupportedLanguages>::names();
  for (size_t i = 0; i < games.size(); ++i)
    LanguageList[static_cast<int>(i)] = CarouselLanguage(games[i]);
  SetUp();
}

int LanguagePanelManager::PositionOf(Language language) const {
  // The map is walked in ascending order, so if two positions hold the same language the lower one
  // is returned; a language not in the list gives 0.
  for (const auto& [position, l] : LanguageList)
    if (l == language) return position;
  return 0;
}

void LanguagePanelManager::SetUp() {
  auto* prefs = Engine::prefs;
  auto* controller = LanguageController::Instance.get();
  // With this key present the stored index decides. Without it the position is derived from the
  // language the controller already uses, and stored for later.
  if (prefs && prefs->HasKey("FirstTutorial")) {
    currentLanguageIndex = prefs->GetInt(kIndexKey, kDefaultIndex);
    // The check comes before the lookup because operator[] would insert a new entry for an unknown
    // index. A stored 40 with 18 languages falls back to 1.
    if (!LanguageList.count(currentLanguageIndex)) currentLanguageIndex = kDefaultIndex;
    currentLanguage = LanguageList[currentLanguageIndex];
  } else {
    const auto* row = controller ? LanguageTable::ByCode(controller->currentLanguage) : nullptr;
    currentLanguage = row ? CarouselLanguage(row->name) : Language::english;
    currentLanguageIndex = PositionOf(currentLanguage);
    if (prefs) prefs->SetInt(kIndexKey, currentLanguageIndex);
  }
  if (controller) controller->CheckLanguage(NameOf(currentLanguage));
}

void LanguagePanelManager::Step(int delta) {
  ControllerValues::PlayMenuButton();
  int count = static_cast<int>(LanguageList.size());
  if (count == 0) return;
  // The second + count keeps the result from going negative, as % keeps the sign in C++. With 18
  // languages, stepping back from 0 gives (-1 % 18 + 18) % 18 = 17, and stepping on from 17 gives
  // 0.
  currentLanguageIndex = ((currentLanguageIndex + delta) % count + count) % count;
  currentLanguage = LanguageList[currentLanguageIndex];
  if (Engine::prefs) Engine::prefs->SetInt(kIndexKey, currentLanguageIndex);
  Apply();
}

void LanguagePanelManager::Apply() {
  auto* controller = LanguageController::Instance.get();
  if (!controller) return;
  controller->CheckLanguage(NameOf(currentLanguage));
  // This label holds text already translated into the previous language, so it is looked up again
  // after the switch.
  auto* sizeText = SceneObject::Find("SizeText");
  auto* text = sizeText ? sizeText->GetComponent<Text>() : nullptr;
  if (!text) return;
  switch (ControllerValues::UISize()) {
    case GameSettings::UISize::Big: text->setText(controller->GetString("Big size")); break;
    case GameSettings::UISize::Medium: text->setText(controller->GetString("Medium size")); break;
    case GameSettings::UISize::Small: text->setText(controller->GetString("Small size")); break;
    default: break;
  }
}

void LanguagePanelManager::NextLanguageButton() { Step(1); }
void LanguagePanelManager::PreviousLanguageButton() { Step(-1); }

REGISTER_COMPONENT(LanguagePanelManager);
static const bool kLanguageArrows [[maybe_unused]] = [] {
  UiActions::Register<LanguagePanelManager>("LanguagePanelManager", "NextLanguageButton",
                                            &LanguagePanelManager::NextLanguageButton);
  UiActions::Register<LanguagePanelManager>("LanguagePanelManager", "PreviousLanguageButton",
                                            &LanguagePanelManager::PreviousLanguageButton);
  return true;
}();

}  // namespace hr
