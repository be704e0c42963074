#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/LocalizationService.h"

namespace hr {

// Texts from <content>/Resources/Localization/<code>.json, an object of key -> text. A missing or
// malformed file is logged and the last good language stays; entries that are not text are
// skipped with a warning. Each missing key is logged once per language.
class JsonLocalizationService : public LocalizationService {
 public:
  explicit JsonLocalizationService(std::filesystem::path contentDir);

  bool SetLanguage(std::string_view code) override;
  std::string language() const override { return code_; }
  bool HasKey(std::string_view key) const override;
  std::string GetText(std::string_view key) const override;

  std::filesystem::path FileFor(std::string_view code) const;

 private:
  using Texts = std::map<std::string, std::string, std::less<>>;
  bool Load(const std::filesystem::path& file, Texts& texts) const;

  std::filesystem::path contentDir_;
  std::string code_;
  Texts texts_;
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace hr
