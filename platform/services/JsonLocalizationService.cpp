/*
 * Switches between languages and looks texts up by key. SetLanguage checks the code, loads its
 * file into a fresh map and replaces the current state only after the load has succeeded; HasKey
 * and GetText then read that map. Listeners of languageChanged are told last.
 */
#include "platform/services/JsonLocalizationService.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/FileText.h"
#include "platform/base/JsonText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

constexpr size_t kMaxCodeLength = 16;

// A code names a file, so it may not reach outside the folder.
bool IsCultureCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxCodeLength) return false;
  for (char c : code) {
    // Dots and slashes fail here, so "../x" is refused while "pt-BR" passes. The cast is needed
    // because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  return true;
}

void LogBadFile(const std::filesystem::path& file, const std::string& message) {
  Log::Warning("In: " + file.string() + " error: " + message);
}

}  // namespace

JsonLocalizationService::JsonLocalizationService(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)) {}

std::filesystem::path JsonLocalizationService::FileFor(std::string_view code) const {
  return contentDir_ / "Resources" / "Localization" / (std::string(code) + ".json");
}

bool JsonLocalizationService::SetLanguage(std::string_view code) {
  if (!IsCultureCode(code)) {
    Log::Warning("Localization: not a culture code: '" + std::string(code) + "'");
    return false;
  }
  // Filled apart from texts_, so a failed load leaves the code, the texts and the set of reported
  // keys as they were.
  Texts texts;
  if (!Load(FileFor(code), texts)) return false;
  code_ = code;
  texts_ = std::move(texts);
  // A key missing in the old language may be missing in the new one too, and is then worth
  // reporting again.
  reportedMissing_.clear();
  Log::Info("Localization: language " + code_ + " with " + std::to_string(texts_.size()) +
            " texts");
  // Raised after the swap, so a handler that calls GetText already gets the new language.
  languageChanged.Raise(code_);
  return true;
}

// Each failing path returns before texts is touched. An empty object counts as success with no
// texts.
bool JsonLocalizationService::Load(const std::filesystem::path& file, Texts& texts) const {
  auto text = ReadFileText(file);
  if (!text) {
    LogBadFile(file, "missing localization file");
    return false;
  }
  std::string error;
  auto parsed = ParseJson(*text, &error);
  if (!parsed) {
    LogBadFile(file, error);
    return false;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) {
    LogBadFile(file, "expected an object of key -> text");
    return false;
  }
  int skipped = 0;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      texts[key] = value.get<std::string>();
    } else {
      ++skipped;
    }
  }
  if (skipped) LogBadFile(file, std::to_string(skipped) + " entries are not text; skipped");
  return true;
}

bool JsonLocalizationService::HasKey(std::string_view key) const {
  return texts_.find(key) != texts_.end();
}

std::string JsonLocalizationService::GetText(std::string_view key) const {
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  // insert reports true only for a key not yet in the set, which keeps a text asked for every
  // frame from flooding the log. The set is mutable because lookups are const.
  if (reportedMissing_.insert(std::string(key)).second) {
    Log::Warning("Localization: no text for '" + std::string(key) + "' in '" + code_ + "'");
  }
  // The key itself stands in for the missing text.
  return std::string(key);
}

}  // namespace hr
