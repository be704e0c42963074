#pragma once
#include <string>

namespace hr {

// What a language switch tells its listeners: the culture code now in use.
struct LanguageChangeEventArgs {
  std::string language;
};

}  // namespace hr
