#pragma once
#include <string>
#include <string_view>

#include "platform/base/Event.h"

namespace hr {

// The game's texts in the active language, switched by culture code ("en", "ru", "zh-CHS").
class LocalizationService {
 public:
  virtual ~LocalizationService() = default;

  // False when the language cannot be loaded; the active one then stays.
  virtual bool SetLanguage(std::string_view code) = 0;
  virtual std::string language() const = 0;  // empty until a language loads
  virtual bool HasKey(std::string_view key) const = 0;
  // A missing key reads as the key itself, so the gap shows on screen instead of a blank.
  virtual std::string GetText(std::string_view key) const = 0;

  Event<const std::string&> languageChanged;  // the new code
};

}  // namespace hr
