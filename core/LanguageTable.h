#pragma once
#include <span>
#include <string>
#include <string_view>

namespace hr {

// A language the game knows by name: the 18 it speaks, and six whose codes exist though the game
// never speaks them.
struct LanguageRow {
  std::string_view name;           // lower case, as `GameSettings::SupportedLanguages` spells it
  std::string_view code;           // culture code; also names the language's text file
  std::string_view aliases[2];     // further names accepted for it
  std::string_view pictureSuffix;  // of its LocalizeImagesScript field ("zh_s"); "" for none
};

// Lookups in the language table. Names compare in lower case, codes without regard to case.
class LanguageTable {
 public:
  static std::span<const LanguageRow> Rows();
  static const LanguageRow* ByName(std::string_view name);  // the name or an alias
  static const LanguageRow* ByCode(std::string_view code);
  // The rows of `GameSettings::SupportedLanguages`, matched by name, in value order.
  static const LanguageRow* Supported(int value);
  static int SupportedCount();
  static std::string Lower(std::string_view text);
};

}  // namespace hr
