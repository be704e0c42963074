/*
 * Turns a locale string into a language name and code, and finds that string in the environment
 * variables. A locale is cut into lower-case parts; the first picks a row of a fixed table, except
 * for Chinese, where the later parts choose the script. What matches nothing falls back to
 * English, so a caller gets a language for any input.
 */
#include "platform/services/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace hr {
namespace {

struct Entry {
  const char* iso;  // ISO 639-1 (as locales spell it)
  const char* name;
  const char* code;
};

// Searched from the top by exact match on iso. Several iso values may share one code: nb and nn
// both give no. Chinese has no row because LanguageForLocale branches off before the search.
constexpr std::array kLanguages{
    Entry{"af", "Afrikaans", "af"},  Entry{"ar", "Arabic", "ar"},
    Entry{"eu", "Basque", "eu"},     Entry{"be", "Belarusian", "be"},
    Entry{"bg", "Bulgarian", "bg"},  Entry{"ca", "Catalan", "ca"},
    Entry{"cs", "Czech", "cs"},      Entry{"da", "Danish", "da"},
    Entry{"nl", "Dutch", "nl"},      Entry{"en", "English", "en"},
    Entry{"et", "Estonian", "et"},   Entry{"fo", "Faroese", "fo"},
    Entry{"fi", "Finnish", "fi"},    Entry{"fr", "French", "fr"},
    Entry{"de", "German", "de"},     Entry{"el", "Greek", "el"},
    Entry{"he", "Hebrew", "he"},     Entry{"hi", "Hindi", "hi"},
    Entry{"hu", "Hungarian", "hu"},  Entry{"is", "Icelandic", "is"},
    Entry{"id", "Indonesian", "id"}, Entry{"it", "Italian", "it"},
    Entry{"ja", "Japanese", "ja"},   Entry{"ko", "Korean", "ko"},
    Entry{"lv", "Latvian", "lv"},    Entry{"lt", "Lithuanian", "lt"},
    Entry{"no", "Norwegian", "no"},  Entry{"nb", "Norwegian", "no"},
    Entry{"nn", "Norwegian", "no"},  Entry{"pl", "Polish", "pl"},
    Entry{"pt", "Portuguese", "pt"}, Entry{"ro", "Romanian", "ro"},
    Entry{"ru", "Russian", "ru"},    Entry{"sk", "Slovak", "sk"},
    Entry{"sl", "Slovenian", "sl"},  Entry{"es", "Spanish", "es"},
    Entry{"sv", "Swedish", "sv"},    Entry{"th", "Thai", "th"},
    Entry{"tr", "Turkish", "tr"},    Entry{"uk", "Ukrainian", "uk"},
    Entry{"vi", "Vietnamese", "vi"},
};

const Language kSimplifiedChinese{"Chinese (Simplified)", "zh-CHS"};
const Language kTraditionalChinese{"Chinese (Traditional)", "zh-CHT"};
const Language kEnglish{"English", "en"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "zh_TW.UTF-8@x" -> {"zh", "tw"}: the charset and modifier say nothing about the language.
std::vector<std::string> LocaleParts(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  // The test is <= so that an empty locale still yields one empty part; LanguageForLocale calls
  // front() without checking. For "pt-BR" end is 2, then 5, and start becomes 6, past the size,
  // which ends the loop.
  while (start <= locale.size()) {
    size_t end = locale.find_first_of("_-", start);
    if (end == std::string_view::npos) end = locale.size();
    parts.push_back(Lower(locale.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// The search starts at 1 to skip the zh itself. The first part that names a script or region
// decides, so zh-Hans-HK is Simplified although hk alone means Traditional.
Language Chinese(const std::vector<std::string>& parts) {
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "hant" || p == "cht" || p == "tw" || p == "hk" || p == "mo")
      return kTraditionalChinese;
    if (p == "hans" || p == "chs" || p == "cn" || p == "sg") return kSimplifiedChinese;
  }
  return kSimplifiedChinese;
}

}  // namespace

Language LanguageForLocale(std::string_view locale) {
  auto parts = LocaleParts(locale);
  const std::string& iso = parts.front();
  if (iso == "zh") return Chinese(parts);
  for (const Entry& e : kLanguages) {
    if (iso == e.iso) return {e.name, e.code};
  }
  return kEnglish;
}

std::string LocaleFromEnvironment(const EnvLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    // An empty variable counts as unset, so the search goes on to the next name.
    if (value && *value) return value;
  }
  return {};
}

std::string LocaleFromEnvironment() {
  return LocaleFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace hr
