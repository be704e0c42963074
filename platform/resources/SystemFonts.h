#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace hr {

// Fonts come from the system packages (fonts-dejavu-core, fonts-droid-fallback, fonts-nanum),
// found at run time; nothing is copied into the content. A missing font is logged once.
class SystemFonts {
 public:
  // Chinese and Japanese get the CJK face, Korean its own (else the CJK face), everything else
  // DejaVu Sans. Falls back to Default() when the face is not installed.
  static std::optional<std::filesystem::path> ForLanguage(std::string_view cultureCode);
  static bool IsCjk(std::string_view cultureCode);
  static std::optional<std::filesystem::path> Default();
  static std::optional<std::filesystem::path> Bold();  // Default() when no bold face
  static std::optional<std::filesystem::path> Cjk();

  // Replaces the folders searched and forgets earlier answers (tests, unusual installs).
  static void SetSearchDirs(std::vector<std::filesystem::path> dirs);
  static std::vector<std::filesystem::path> StandardDirs();
};

}  // namespace hr
