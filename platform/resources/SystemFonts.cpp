/*
 * Finds font files by probing a list of folders for one fixed file name per face, and remembers
 * each answer in a process-wide state behind a mutex. The public calls pick a face and go through
 * Lookup, falling back to the regular face when theirs is missing. An answer, found or not, holds
 * until SetSearchDirs replaces the folders.
 */
#include "platform/resources/SystemFonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/base/Log.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

// Indexes kFiles, kPackages and the arrays in FontState, so a new face goes before kFaceCount and
// needs its entry at the same position in both tables.
enum Face { kRegular, kBold, kCjk, kKorean, kFaceCount };

// The CJK face has no Hangul syllables: Korean has a face of its own.
constexpr std::array<const char*, kFaceCount> kFiles{
    "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DroidSansFallbackFull.ttf", "NanumGothic.ttf"};
constexpr std::array<const char*, kFaceCount> kPackages{"fonts-dejavu-core", "fonts-dejavu-core",
                                                        "fonts-droid-fallback", "fonts-nanum"};

struct FontState {
  std::mutex mutex;
  std::vector<fs::path> dirs = SystemFonts::StandardDirs();
  // Tells a face not yet looked for from one looked for and missing; `found` is empty in both
  // cases.
  std::array<bool, kFaceCount> searched{};
  std::array<std::optional<fs::path>, kFaceCount> found;
};

FontState& State() {
  // Built on first use, which is when StandardDirs reads HOME.
  static FontState state;
  return state;
}

std::optional<fs::path> Lookup(Face face) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.searched[face]) return s.found[face];
  // Set before the search so that a miss is remembered too: later calls return nullopt without
  // touching the disk or repeating the warning.
  s.searched[face] = true;
  for (const auto& dir : s.dirs) {
    // With an error code, a folder that is missing or unreadable counts as a miss and the search
    // goes on instead of throwing. Subfolders are not entered, and the first folder with the file
    // wins.
    std::error_code ec;
    auto file = dir / kFiles[face];
    if (fs::is_regular_file(file, ec)) return s.found[face] = file;
  }
  Log::Warning(std::string("SystemFonts: ") + kFiles[face] + " not found; install " +
               kPackages[face]);
  return std::nullopt;
}

// "zh-CHS" -> "zh", in lower case.
std::string LanguageOf(std::string_view cultureCode) {
  // Without a separator find_first_of gives npos and the whole code is kept; "ko_KR" gives "ko".
  std::string lower(cultureCode.substr(0, cultureCode.find_first_of("-_")));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

std::vector<fs::path> SystemFonts::StandardDirs() {
  std::vector<fs::path> dirs{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/droid",
                             "/usr/share/fonts/truetype/nanum",  "/usr/share/fonts/dejavu",
                             "/usr/share/fonts/droid",           "/usr/share/fonts/TTF",
                             "/usr/share/fonts/truetype",        "/usr/local/share/fonts"};
  // An unset or empty HOME adds no folder, since it would otherwise yield a path relative to the
  // working directory.
  if (const char* home = std::getenv("HOME"); home && *home)
    dirs.push_back(fs::path(home) / ".local/share/fonts");
  return dirs;
}

void SystemFonts::SetSearchDirs(std::vector<fs::path> dirs) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.dirs = std::move(dirs);
  s.searched = {};
  s.found = {};
}

bool SystemFonts::IsCjk(std::string_view cultureCode) {
  auto language = LanguageOf(cultureCode);
  return language == "zh" || language == "ja" || language == "ko";
}

std::optional<fs::path> SystemFonts::Default() { return Lookup(kRegular); }
std::optional<fs::path> SystemFonts::Cjk() { return Lookup(kCjk); }

std::optional<fs::path> SystemFonts::Bold() {
  // Lookup has released the mutex by the time Default() takes it again; holding it across both
  // would deadlock.
  if (auto bold = Lookup(kBold)) return bold;
  return Default();
}

std::optional<fs::path> SystemFonts::ForLanguage(std::string_view cultureCode) {
  // A missing Korean face falls through to the next test, which "ko" also passes, so the order is
  // Korean, CJK, regular.
  if (LanguageOf(cultureCode) == "ko") {
    if (auto korean = Lookup(kKorean)) return korean;
  }
  if (IsCjk(cultureCode)) {
    if (auto cjk = Cjk()) return cjk;
  }
  return Default();
}

}  // namespace hr
