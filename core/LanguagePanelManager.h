/*
 * Holds the state of a language carousel: a map from position to language, the current position
 * and the language found there. The arrow handlers share one stepping method, and the language
 * names are attached to the enum at the end, outside the namespace.
 */
#pragma once
#include <map>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

// The language carousel of the options panel: its arrows step through the 18 languages in the
// order of `GameSettings::SupportedLanguages` and switch the game's language.
class LanguagePanelManager : public Component {
 public:
  // The values index the name list at the end of this header, so they must stay gapless and in the
  // same order as it.
  enum class Language {
    russian = 0,
    english = 1,
    ukrainian = 2,
    german = 3,
    spanish = 4,
    italian = 5,
    french = 6,
    tchinese = 7,
    schinese = 8,
    korean = 9,
    japanese = 10,
    portuguese = 11,
    czech = 12,
    dutch = 13,
    arabic = 14,
    polish = 15,
    turkish = 16,
    vietnamese = 17,
    indonesian = 18,
    hungarian = 19,
    romanian = 20,
    thai = 21,
    malay = 22,
    danish = 23
  };

  // Keyed by position from 0 up without gaps, which the wrap-around in Step relies on.
  std::map<int, Language> LanguageList;
  int currentLanguageIndex = 0;
  Language currentLanguage = Language::english;

  void Start() override;
  void NextLanguageButton();
  void PreviousLanguageButton();

  static const char* NameOf(Language language);

 private:
  void SetUp();
  void Step(int delta);
  void Apply();
  int PositionOf(Language language) const;
};

}  // namespace hr

// One name for each enumerator, in value order: tchinese is 7 and its name is the eighth. The
// spelling must match the language table's names for lookups to succeed.
HR_ENUM_NAMES(hr::LanguagePanelManager::Language, "russian", "english", "ukrainian", "german",
              "spanish", "italian", "french", "tchinese", "schinese", "korean", "japanese",
              "portuguese", "czech", "dutch", "arabic", "polish", "turkish", "vietnamese",
              "indonesian", "hungarian", "romanian", "thai", "malay", "danish");
