/*
 * Fetches pictures, checks them and keeps them on disk and, within limits, decoded in memory.
 * Download drives the work: it asks Cached for a stored copy of the current version, otherwise
 * requests the address and passes the body to Store, which saves the file and trims the folder.
 * Both use KeepPicture, which decodes while the memory budget lasts. A picture left on disk only
 * is decoded later by LoadShown. A version kept in the preferences ties each file to its content,
 * so it is written only after a successful save.
 */
#include "core/PictureCache.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/net/Http.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/PictureHeader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/sequence/Wait.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

// Shared by the waiting sequence and the request's callback, so an answer that arrives after the
// sequence has ended still has somewhere to go.
struct PendingDownload {
  bool done = false;
  HttpResponse response;
};

}  // namespace

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

HttpClient& PictureCache::http() {
  if (!http_) http_ = std::make_unique<HttpClient>();
  return *http_;
}

// Builds a file name from the last part of the address: query, host, folders and extension are
// dropped and odd characters become underscores. A last part "My Cat.png" gives "My_Cat-" and
// eight hex digits. The result has no extension.
fs::path PictureCache::PicturePath(std::string_view address) {
  auto cut = address.find_first_of("?#");
  auto path = address.substr(0, cut);
  if (auto scheme = path.find("://"); scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    auto slash = path.find('/');
    // An address with a host but no path gives an empty name, which becomes "picture" below,
    // rather than using the host as the name.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
  }
  auto name = path.substr(
      path.find_last_of("/\\") == std::string_view::npos ? 0 : path.find_last_of("/\\") + 1);
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string safe;
  for (char c : name.substr(0, 64)) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-';
    safe += plain ? c : '_';
  }
  // Two addresses may end in the same file name; the hash keeps their pictures apart.
  uint32_t hash = 2166136261u;
  // The whole address is hashed, query included, so a different query means a different file.
  // Unsigned arithmetic wraps, and the same address gives the same name in each run.
  for (unsigned char c : address) hash = (hash ^ c) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return persistentDataPath / "data" / "Images" / ((safe.empty() ? "picture" : safe) + "-" + hex);
}

// Null has two meanings, told apart by refused: false means the budget is used up and the bytes
// may still be good, true means they could not be decoded.
std::shared_ptr<Sprite> PictureCache::KeepPicture(const std::string& bytes, const std::string& name,
                                                  bool& refused) {
  refused = false;
  auto size = ReadPictureSize(bytes);
  // Four bytes per pixel, estimated from the header so that a picture over the budget is never
  // decoded: 1024 by 1024 costs 4 MB. An unreadable size counts as 0 and is left for the decoder
  // to judge.
  size_t cost = size ? size_t(size->width) * size_t(size->height) * 4 : 0;
  if (keptPictures_ >= limits.keptPictures || keptBytes_ + cost > limits.keptBytes) {
    if (!saidNotKept_)
      BrelUtils::BrelDebugWarning(
          "PictureCache : " + name + " and the pictures after it are not kept in memory (at most " +
          std::to_string(limits.keptPictures) + " pictures, " +
          std::to_string(limits.keptBytes >> 20) + " MB); they are decoded when shown");
    saidNotKept_ = true;
    return nullptr;
  }
  auto image = Resources::DecodeImage(bytes, name);
  if (!image) {
    refused = true;
    return nullptr;
  }
  ++keptPictures_;
  // The real size of the decoded pixels is charged here, not the estimate.
  keptBytes_ += image->pixels.size() * sizeof(image->pixels[0]);
  return Sprite::FromImage(std::move(image), fs::path(name).filename().string());
}

// Pictures of earlier lists and versions pile up otherwise.
void PictureCache::TrimPictureFolder(const fs::path& keep) {
  std::error_code ec;
  struct Entry {
    fs::file_time_type time;
    uintmax_t size;
    fs::path path;
  };
  std::vector<Entry> files;
  uintmax_t total = 0;
  for (auto& e : fs::directory_iterator(keep.parent_path(), ec)) {
    std::error_code fileError;
    if (!e.is_regular_file(fileError)) continue;
    Entry entry{e.last_write_time(fileError), e.file_size(fileError), e.path()};
    if (fileError) continue;
    total += entry.size;
    files.push_back(std::move(entry));
  }
  if (total <= limits.cacheBytes) return;
  // Oldest first by write time, so the loop below removes from the front until the total fits.
  std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.time < b.time; });
  int removed = 0;
  for (auto& f : files) {
    if (total <= limits.cacheBytes) break;
    // The picture just saved is never removed, and a file that can't be deleted still counts
    // towards the total.
    if (f.path == keep || !fs::remove(f.path, ec)) continue;
    total -= f.size;
    ++removed;
  }
  BrelUtils::BrelDebugWarning("PictureCache : the picture folder is kept under " +
                              std::to_string(limits.cacheBytes >> 20) + " MB; " +
                              std::to_string(removed) + " oldest pictures removed");
}

// Decodes a disk-only picture at the moment it is needed, outside the memory budget. Null means
// there is no file of this version that can be shown.
std::shared_ptr<Sprite> PictureCache::LoadShown(const fs::path& savePath,
                                                const std::string& versionKey,
                                                const std::string& version) {
  auto* prefs = Engine::prefs;
  if (persistentDataPath.empty() || !prefs || !prefs->HasKey(versionKey) ||
      prefs->GetString(versionKey) != version)
    return nullptr;
  auto image = Resources::LoadImageFile(savePath);
  if (!image) {
    // Fetched again next run rather than shown broken.
    prefs->DeleteKey(versionKey);
    return nullptr;
  }
  return Sprite::FromImage(std::move(image), savePath.filename().string());
}

// An empty result means fetch it. A result that is ok but has no picture means the file is there
// and only the memory budget kept it from being decoded.
PictureCache::Stored PictureCache::Cached(const fs::path& savePath, const std::string& versionKey,
                                          const std::string& version) {
  auto* prefs = Engine::prefs;
  if (persistentDataPath.empty() || !prefs || !prefs->HasKey(versionKey) ||
      prefs->GetString(versionKey) != version)
    return {};
  std::error_code ec;
  if (!fs::is_regular_file(savePath, ec)) return {};
  auto bytes = ReadFileText(savePath);
  // A damaged file is fetched again rather than shown broken.
  if (!bytes || !CheckPictureHeader(*bytes).empty()) return {};
  bool refused = false;
  auto picture = KeepPicture(*bytes, savePath.string(), refused);
  if (refused) return {};
  return {true, std::move(picture), true};
}

PictureCache::Stored PictureCache::Store(const std::string& bytes, const fs::path& savePath,
                                         const std::string& address) {
  // The body is checked as a picture before it may replace the cached file: decoded when it is
  // kept, else its header.
  bool refused = !CheckPictureHeader(bytes).empty();
  std::shared_ptr<Sprite> picture;
  if (!refused) picture = KeepPicture(bytes, savePath.string(), refused);
  if (refused) {
    BrelUtils::BrelDebugWarning("PictureCache : " + address + " is not a picture; not cached");
    return {};
  }
  // Saving comes after the check, so a bad body never overwrites a good file. An empty data path
  // switches the disk copy off.
  bool saved =
      !persistentDataPath.empty() && HelpFunctions::SaveImageToLocalStorage(savePath, bytes);
  if (saved) TrimPictureFolder(savePath);
  if (!picture && !saved)
    BrelUtils::BrelDebugWarning("PictureCache : " + address +
                                " is left out: it is not kept in memory and could not be saved");
  // This is ok even when the picture was neither kept nor saved, which makes Download stop instead
  // of fetching the same body again.
  return {true, std::move(picture), saved};
}

// The arguments are taken by value because the sequence outlives the call that starts it, and the
// shared pointer keeps the cache alive across the waits.
Sequence PictureCache::Download(std::shared_ptr<PictureCache> cache, std::string address,
                                fs::path savePath, std::string versionKey, CurrentVersion version,
                                Keep keep, LogLevel failures) {
  // Everything that lives across a wait is declared here, at the sequence's top level.
  std::shared_ptr<Sprite> picture;
  std::shared_ptr<PendingDownload> pending;
  std::optional<std::string> current;
  // GCC 12 destroys a lambda turned into a std::function inside a co_await twice; a named
  // condition is copied instead.
  std::function<bool()> answered;
  while (!picture) {
    // Asked anew in each round, since the version may change or vanish during a wait; no version
    // ends the download.
    current = version();
    if (!current) co_return;
    auto cached = cache->Cached(savePath, versionKey, *current);
    if (cached.ok && !cached.picture) co_return;  // on disk only, decoded when shown
    picture = std::move(cached.picture);
    if (picture) break;
    // Without an address the disk copy was the only source.
    if (address.empty()) co_return;
    pending = std::make_shared<PendingDownload>();
    HttpRequest request{address};
    // This sequence says it once.
    request.warnOnFailure = false;
    cache->http().Get(request, [pending](const HttpResponse& r) {
      pending->response = r;
      pending->done = true;
    });
    // The raw pointer is enough here, because pending stays in the sequence while it waits.
    answered = [answer = pending.get()] { return answer->done; };
    co_await Wait::Until(answered);
    if (!pending->response.ok) {
      Log::Write(failures, "PictureCache : " + address + ": " + pending->response.error);
    } else if (auto stored = cache->Store(pending->response.body, savePath, address); stored.ok) {
      // The key names the file on disk; without the file the next run must fetch again.
      if (stored.saved && Engine::prefs) Engine::prefs->SetString(versionKey, *current);
      if (!stored.picture) co_return;
      picture = std::move(stored.picture);
      break;
    }
    // Reached after a failed request and after a body that is not a picture; the next round starts
    // with the disk again.
    co_await Wait::Seconds(kPictureRetrySeconds);
  }
  // Asked once more, so a picture no longer wanted is dropped instead of delivered.
  if (version()) keep(std::move(picture));
}

}  // namespace hr
