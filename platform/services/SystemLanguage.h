#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace hr {

// A language as the game names it ("Chinese (Simplified)") and its culture code ("zh-CHS"), which
// also names its localisation file.
struct Language {
  std::string name;
  std::string code;
  bool operator==(const Language&) const = default;
};

// "ru_RU.UTF-8", "zh_TW", "pt-BR", "zh-CHS", "de" ...; anything unknown (also "C", "POSIX", "")
// reads as English, the game's default.
Language LanguageForLocale(std::string_view locale);

// The locale the user's messages are in: LC_ALL, then LC_MESSAGES, then LANG, first one set.
using EnvLookup = std::function<const char*(const char* name)>;
std::string LocaleFromEnvironment(const EnvLookup& lookup);
std::string LocaleFromEnvironment();  // the process environment

}  // namespace hr
