/*
 * Answers questions about the machine and keeps the settings that tests and the config supply. The
 * constructor fixes the device id: a valid one on file is reused, and anything else leads to a new
 * one that is written back for the next run. Memory is measured at each query, and focus listeners
 * hear only of real changes.
 */
#include "platform/services/LocalDeviceInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/base/FileText.h"
#include "platform/base/Log.h"

namespace hr {
namespace {

constexpr size_t kIdLength = 32;  // 128 bits in hex

bool IsDeviceId(const std::string& text) {
  if (text.size() != kIdLength) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string NewDeviceId() {
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Eight digits and the terminating zero. The padding matters: 0x2a becomes "0000002a", so four
    // words give exactly the 32 characters IsDeviceId demands.
    char word[9];
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(device()));
    id += word;
  }
  return id;
}

// The id is stored with a line break, which would make it 33 characters long and fail the length
// check.
std::string TrimmedLine(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return NewDeviceId();
  auto file = dataDir / "device_id";
  std::string readError;
  // A first run, with nothing at that path, passes without a warning. symlink_status does not
  // follow links, so a dangling link counts as something there and is reported.
  if (auto text = ReadFileText(file, kMaxFileBytes, &readError)) {
    auto id = TrimmedLine(*text);
    if (IsDeviceId(id)) return id;
    Log::Warning("DeviceInfo: " + file.string() + " holds no device id; making a new one");
  } else if (std::error_code ec; std::filesystem::symlink_status(file, ec).type() !=
                                 std::filesystem::file_type::not_found) {
    // Whatever stands there (a pipe, a folder) is replaced: the player should know why.
    Log::Warning("DeviceInfo: " + file.string() + " cannot be read (" + readError +
                 "); making a new one");
  }
  auto id = NewDeviceId();
  std::error_code ec;
  // ec is not looked at, because a folder that could not be made shows up as a write error just
  // below.
  std::filesystem::create_directories(dataDir, ec);
  auto error = WriteFileAtomically(file, id + "\n");
  if (!error.empty()) Log::Warning("DeviceInfo: device id kept for this run only: " + error);
  return id;
}

}  // namespace

LocalDeviceInfo::LocalDeviceInfo(std::string appVersion, const std::filesystem::path& dataDir)
    : appVersion_(std::move(appVersion)),
      language_(LanguageForLocale(LocaleFromEnvironment())),
      deviceId_(LoadOrCreateDeviceId(dataDir)) {}

int LocalDeviceInfo::systemMemoryMB() const {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot tell; callers then get 0.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes give
  // 16384.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool LocalDeviceInfo::isAppInstalled(std::string_view packageId) const {
  return !packageId.empty() &&
         std::find(installedApps_.begin(), installedApps_.end(), packageId) != installedApps_.end();
}

void LocalDeviceInfo::SetFocus(bool focused) {
  if (focused == focused_) return;
  // Stored before the event, so a handler that calls hasFocus sees the new state.
  focused_ = focused;
  focusChanged.Raise(focused);
}

}  // namespace hr
