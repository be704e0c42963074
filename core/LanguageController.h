#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageChangeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// Chooses the game's language (the player's stored choice, else the system's, else English),
// switches the localisation service and the text font to it, and turns text keys into texts.
class LanguageController : public Component {
 public:
  static inline Handle<LanguageController> Instance;
  // The language of this run when the command line named one: it wins over the stored choice and
  // the system language and is never stored.
  static inline std::string runLanguage;

  Event<LanguageController&, const LanguageChangeEventArgs&> LanguageChanged;
  std::string currentLanguage;
  std::vector<std::string> supportedLanguages;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A language name ("korean", "brazilian"), or "" for the stored choice, else the system's.
  void CheckLanguage(std::string_view language);
  std::string GetString(std::string_view key);
  const std::string& GetLanguage() const { return currentLanguage; }
  // GetString of the live controller; the key itself before there is one.
  static std::string TextOf(std::string_view key);

  // The code as the game spells it ("zh-chs" -> "zh-CHS") when the game speaks that language;
  // "" otherwise.
  static std::string GameLanguageCode(std::string_view code);
  // The system language as a name of the language table ("ChineseSimplified", "Finnish").
  static std::string SystemLanguageName();
  static bool IsCjk(std::string_view code);

 protected:
  virtual void OnLanguageChanged(const std::string& language);

 private:
  bool IsSupported(std::string_view name) const;
  std::string ChosenName() const;
};

}  // namespace hr
