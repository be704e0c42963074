/*
 * Answers lookups by name, alias, code or supported-language value from one constant table. The
 * results point into that table, so they stay valid for the whole run and must not be freed; null
 * means no match. Names and codes are lowered before they are compared, while values go through
 * the enum's name list to find their row.
 */
#include "core/LanguageTable.h"

#include <array>
#include <cctype>

#include "core/GameSettings.h"

namespace hr {
namespace {

// Names and aliases must be lower case here, since only the searched text is lowered in ByName.
// Unused alias slots stay empty, and the last six rows have no picture suffix.
constexpr std::array kRows{
    LanguageRow{"russian", "ru", {}, "ru"},
    LanguageRow{"english", "en", {}, "en"},
    LanguageRow{"ukrainian", "uk", {}, "uk"},
    LanguageRow{"german", "de", {}, "de"},
    LanguageRow{"spanish", "es", {}, "es"},
    LanguageRow{"italian", "it", {}, "it"},
    LanguageRow{"french", "fr", {}, "fr"},
    LanguageRow{"tchinese", "zh-CHT", {"chinesetraditional"}, "zh_t"},
    LanguageRow{"schinese", "zh-CHS", {"chinese", "chinesesimplified"}, "zh_s"},
    LanguageRow{"korean", "ko", {"koreana"}, "ko"},
    LanguageRow{"japanese", "ja", {}, "ja"},
    LanguageRow{"portuguese", "pt", {"brazilian"}, "pt"},
    LanguageRow{"czech", "cs", {}, "cs"},
    LanguageRow{"dutch", "nl", {}, "nl"},
    LanguageRow{"polish", "pl", {}, "pl"},
    LanguageRow{"hungarian", "hu", {}, "hu"},
    LanguageRow{"romanian", "ro", {}, "ro"},
    LanguageRow{"danish", "da", {}, "da"},
    LanguageRow{"arabic", "ar", {}, ""},
    LanguageRow{"indonesian", "id", {}, ""},
    LanguageRow{"malay", "ms", {}, ""},
    LanguageRow{"thai", "th", {}, ""},
    LanguageRow{"turkish", "tr", {}, ""},
    LanguageRow{"vietnamese", "vi", {}, ""},
};

}  // namespace

std::span<const LanguageRow> LanguageTable::Rows() { return kRows; }

std::string LanguageTable::Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const LanguageRow* LanguageTable::ByName(std::string_view name) {
  std::string lower = Lower(name);
  for (const auto& row : kRows) {
    if (row.name == lower) return &row;
    // Empty slots are skipped, otherwise an empty name would match the first row. "Koreana" is
    // lowered to "koreana" and finds the korean row by its alias.
    for (auto alias : row.aliases)
      if (!alias.empty() && alias == lower) return &row;
  }
  return nullptr;
}

const LanguageRow* LanguageTable::ByCode(std::string_view code) {
  std::string lower = Lower(code);
  // Both sides are lowered because the table itself holds mixed case: "zh-chs" finds "zh-CHS".
  for (const auto& row : kRows)
    if (Lower(row.code) == lower) return &row;
  return nullptr;
}

const LanguageRow* LanguageTable::Supported(int value) {
  auto names = EnumNames<GameSettings::SupportedLanguages>::names();
  // The range is checked before the value is used as an index, so -1 or a value past the end gives
  // null.
  if (value < 0 || value >= static_cast<int>(names.size())) return nullptr;
  for (const auto& row : kRows)
    if (row.name == names[size_t(value)]) return &row;
  return nullptr;
}

int LanguageTable::SupportedCount() {
  return static_cast<int>(EnumNames<GameSettings::SupportedLanguages>::names().size());
}

}  // namespace hr
