#include "core/TAGsManager.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/JsonHelper.h"
#include "platform/base/Answers.h"
#include "platform/base/FileText.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/net/Http.h"
#include "platform/prefs/Preferences.h"
#include "platform/resources/PictureHeader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

RemoteConfigService* Remote() {
  return Engine::services ? Engine::services->remoteConfig.get() : nullptr;
}
CrashReporter* Crash() {
  return Engine::services ? Engine::services->crashReporter.get() : nullptr;
}

// An empty text, or an empty JSON object, is no value at all.
bool IsValue(const std::optional<std::string>& v) { return v && !v->empty() && *v != "{}"; }

std::string VersionKey(std::string_view packageName, bool gallery) {
  return std::string(packageName) + "_version_" + (gallery ? "True" : "False");
}

struct PendingDownload {
  bool done = false;
  HttpResponse response;
};

}  // namespace

TAGsManager::TAGsManager() = default;
TAGsManager::~TAGsManager() = default;

void TAGsManager::Awake() {
  gameThread_ = std::this_thread::get_id();
  // A second controller object brings a second copy; the run keeps one fetch and one cache.
  if (auto* app = AppController::Instance.get(); app && &app->gameObject() != &gameObject()) return;
  owner_ = true;
  AddDefaultValues();
  auto* remote = Remote();
  if (!remote) {
    BrelUtils::BrelDebugWarning(
        "TAGsManager : no remote configuration service; built-in values only");
    return;
  }
  fetchCompleted_ = remote->fetchCompleted.Subscribe(
      [this](ConfigOrigin origin) { ApplyRemoteSettings(origin); });
  remote->Fetch(userAttributes.ToMap(), appAttributes.ToMap());
}

void TAGsManager::Start() {
  auto* crash = owner_ ? Crash() : nullptr;
  if (!crash) return;
  auto handle = AnswerTo(this, [this](bool available) { OnCrashDependencies(available); });
  // The answer may come on a worker thread; the flag and the log it leads to belong on ours.
  crash->CheckDependencies([handle, game = gameThread_](bool available) mutable {
    if (std::this_thread::get_id() == game) {
      handle(available);
    } else {
      MainThread::Post([handle, available]() mutable { handle(available); });
    }
  });
}

void TAGsManager::OnCrashDependencies(bool available) {
  if (!available) {
    firebaseIsInitialized = false;
    BrelUtils::BrelDebugError(
        "TAGsManager : Could not resolve all crash reporting dependencies: unavailable");
    return;
  }
  firebaseIsInitialized = true;
  if (auto* crash = Crash()) crash->Start();
}

void TAGsManager::AddDefaultValues() {
  auto* prefs = Engine::prefs;
  for (auto& [key, builtIn] : BuiltInDefaults()) {
    std::string cached = prefs ? prefs->GetString(CacheKey(key)) : std::string();
    defaultValues[std::string(key)] = cached.empty() ? builtIn : cached;
  }
}

std::optional<std::string> TAGsManager::getTAGsValue(std::string_view key) {
  auto* remote = Remote();
  auto value = remote ? remote->GetString(key) : std::nullopt;
  if (!IsValue(value)) value = GetDefaultValue(key);
  BrelUtils::BrelDebugOut("TAGsManager : TAGs was loaded | currTAG:key = " + value.value_or("") +
                          ":" + std::string(key));
  return value;
}

std::optional<std::string> TAGsManager::GetDefaultValue(std::string_view key) {
  BrelUtils::BrelDebugOut("TAGsManager : TAGs not updated -> load default");
  auto it = defaultValues.find(key);
  if (it == defaultValues.end()) {
    BrelUtils::BrelDebugOut("TAGsManager : no default value for key " + std::string(key));
    return std::nullopt;
  }
  BrelUtils::BrelDebugOut("TAGsManager : _defaultValues | currTAG:key = " + it->second + ":" +
                          std::string(key));
  return it->second;
}

CrossPromoGame* TAGsManager::GetCrossPromoGame(std::string_view packageName) {
  if (packageName.empty()) return nullptr;
  auto it = galleryGamesInfo.find(packageName);
  return it == galleryGamesInfo.end() ? nullptr : it->second.get();
}

void TAGsManager::ApplyRemoteSettings(ConfigOrigin origin) {
  isConfigFetched = true;
  switch (origin) {
    case ConfigOrigin::Default:
      BrelUtils::BrelDebugOut("No settings loaded this session; using default values.");
      return;
    case ConfigOrigin::Cached:
      BrelUtils::BrelDebugOut(
          "No settings loaded this session; using cached values from a previous session.");
      SetCrossPromoGames(promo_galleryGamesInfo);
      return;
    case ConfigOrigin::Remote:
      BrelUtils::BrelDebugOut("New settings loaded this session; update values accordingly.");
      SetCrossPromoGames(promo_galleryGamesInfo);
      SaveRemoteSettings();
      return;
  }
}

void TAGsManager::SaveRemoteSettings() {
  auto* remote = Remote();
  auto* prefs = Engine::prefs;
  if (!remote || !prefs) return;
  for (auto& [key, def] : defaultValues) {
    auto value = remote->GetString(key);
    if (IsValue(value)) prefs->SetString(CacheKey(key), *value);
  }
}

void TAGsManager::SetCrossPromoGames(std::string_view key) {
  auto* remote = Remote();
  auto text = remote ? remote->GetString(key) : std::nullopt;
  if (!IsValue(text)) text = GetDefaultValue(key);
  if (!IsValue(text)) return;
  auto records = JsonHelper::FromJson<CrossPromoGame>(*text);
  if (!records) {
    BrelUtils::BrelDebugError("In: " + std::string(key) + " error: expected {\"Items\":[...]}");
    return;
  }
  size_t leftOut = 0;
  for (auto& item : *records) {
    auto record = std::make_unique<CrossPromoGame>(std::move(item));
    if (galleryGamesInfo.count(record->PackageName)) {
      BrelUtils::BrelDebugWarning("TAGsManager : cross promotion lists " + record->PackageName +
                                  " twice; the first record is kept");
      continue;
    }
    if (galleryGamesInfo.size() >= pictureLimits.records) {
      ++leftOut;
      continue;
    }
    std::string package = record->PackageName;
    std::string gallery = record->GalleryCrosspromoImage;
    std::string start = record->StartCrosspromoImage;
    galleryGamesInfo.emplace(package, std::move(record));
    if (!gallery.empty())
      StartSequence(DownloadImage(package, gallery, PicturePath(gallery), true));
    if (!start.empty()) StartSequence(DownloadImage(package, start, PicturePath(start), false));
  }
  if (leftOut > 0)
    BrelUtils::BrelDebugWarning("TAGsManager : cross promotion lists " + std::to_string(leftOut) +
                                " titles past the first " + std::to_string(pictureLimits.records) +
                                "; they are left out");
}

std::shared_ptr<Sprite> TAGsManager::KeepPicture(const std::string& bytes, const std::string& name,
                                                 bool& refused) {
  refused = false;
  auto size = ReadPictureSize(bytes);
  size_t cost = size ? size_t(size->width) * size_t(size->height) * 4 : 0;
  if (keptPictures_ >= pictureLimits.keptPictures || keptBytes_ + cost > pictureLimits.keptBytes) {
    if (!saidNotKept_)
      BrelUtils::BrelDebugWarning(
          "TAGsManager : " + name + " and the pictures after it are not kept in memory (at most " +
          std::to_string(pictureLimits.keptPictures) + " pictures, " +
          std::to_string(pictureLimits.keptBytes >> 20) + " MB); they are decoded when shown");
    saidNotKept_ = true;
    return nullptr;
  }
  auto image = Resources::DecodeImage(bytes, name);
  if (!image) {
    refused = true;
    return nullptr;
  }
  ++keptPictures_;
  keptBytes_ += image->pixels.size() * sizeof(image->pixels[0]);
  return Sprite::FromImage(std::move(image), fs::path(name).filename().string());
}

// Pictures of earlier lists and versions pile up otherwise.
void TAGsManager::TrimPictureFolder(const fs::path& keep) {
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
  if (total <= pictureLimits.cacheBytes) return;
  std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.time < b.time; });
  int removed = 0;
  for (auto& f : files) {
    if (total <= pictureLimits.cacheBytes) break;
    if (f.path == keep || !fs::remove(f.path, ec)) continue;
    total -= f.size;
    ++removed;
  }
  BrelUtils::BrelDebugWarning("TAGsManager : the picture folder is kept under " +
                              std::to_string(pictureLimits.cacheBytes >> 20) + " MB; " +
                              std::to_string(removed) + " oldest pictures removed");
}

std::shared_ptr<Sprite> TAGsManager::CrossPromoPicture(std::string_view packageName, bool gallery) {
  auto* record = GetCrossPromoGame(packageName);
  if (!record) return nullptr;
  if (auto& kept = gallery ? record->GalleryCrosspromoSprite : record->StartCrosspromoSprite)
    return kept;
  auto& shown = shown_[{std::string(packageName), gallery}];
  if (auto sprite = shown.lock()) return sprite;
  const std::string& address =
      gallery ? record->GalleryCrosspromoImage : record->StartCrosspromoImage;
  auto* prefs = Engine::prefs;
  auto versionKey = VersionKey(packageName, gallery);
  if (address.empty() || persistentDataPath.empty() || !prefs || !prefs->HasKey(versionKey) ||
      prefs->GetString(versionKey) != record->Version)
    return nullptr;
  auto file = PicturePath(address);
  auto image = Resources::LoadImageFile(file);
  if (!image) {
    // Fetched again next run rather than shown broken.
    prefs->DeleteKey(versionKey);
    return nullptr;
  }
  auto sprite = Sprite::FromImage(std::move(image), file.filename().string());
  shown = sprite;
  return sprite;
}

TAGsManager::StoredPicture TAGsManager::CachedPicture(const fs::path& savePath,
                                                      const std::string& versionKey,
                                                      const std::string& version) {
  auto* prefs = Engine::prefs;
  if (persistentDataPath.empty() || !prefs || prefs->GetString(versionKey) != version) return {};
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

TAGsManager::StoredPicture TAGsManager::StorePicture(const std::string& bytes,
                                                     const fs::path& savePath,
                                                     const std::string& address) {
  // The body is checked as a picture before it may replace the cached file: decoded when it is
  // kept, else its header.
  bool refused = !CheckPictureHeader(bytes).empty();
  std::shared_ptr<Sprite> picture;
  if (!refused) picture = KeepPicture(bytes, savePath.string(), refused);
  if (refused) {
    BrelUtils::BrelDebugWarning("TAGsManager : " + address + " is not a picture; not cached");
    return {};
  }
  bool saved =
      !persistentDataPath.empty() && HelpFunctions::SaveImageToLocalStorage(savePath, bytes);
  if (saved) TrimPictureFolder(savePath);
  if (!picture && !saved)
    BrelUtils::BrelDebugWarning("TAGsManager : " + address +
                                " is left out: it is not kept in memory and could not be saved");
  return {true, std::move(picture), saved};
}

Sequence TAGsManager::DownloadImage(std::string packageName, std::string address, fs::path savePath,
                                    bool gallery) {
  // Everything that lives across a wait is declared here, at the sequence's top level.
  const std::string versionKey = VersionKey(packageName, gallery);
  std::shared_ptr<Sprite> picture;
  std::shared_ptr<PendingDownload> pending;
  std::string version;
  // GCC 12 destroys a lambda turned into a std::function inside a co_await twice; a named
  // condition is copied instead.
  std::function<bool()> answered;
  while (!picture) {
    auto* record = GetCrossPromoGame(packageName);
    if (!record) co_return;
    version = record->Version;
    auto cached = CachedPicture(savePath, versionKey, version);
    if (cached.ok && !cached.picture) co_return;  // on disk only, decoded when shown
    picture = std::move(cached.picture);
    if (picture) break;
    if (address.empty()) co_return;
    if (!http_) http_ = std::make_unique<HttpClient>();
    pending = std::make_shared<PendingDownload>();
    http_->Get({address}, [pending](const HttpResponse& r) {
      pending->response = r;
      pending->done = true;
    });
    answered = [answer = pending.get()] { return answer->done; };
    co_await Wait::Until(answered);
    if (!pending->response.ok) {
      Log::Error("TAGsManager : " + address + ": " + pending->response.error);
    } else if (auto stored = StorePicture(pending->response.body, savePath, address); stored.ok) {
      // A version names the file on disk; without the file the next run must fetch again.
      if (stored.saved && Engine::prefs) Engine::prefs->SetString(versionKey, version);
      if (!stored.picture) co_return;
      picture = std::move(stored.picture);
      break;
    }
    co_await Wait::Seconds(kPictureRetrySeconds);
  }
  if (auto* record = GetCrossPromoGame(packageName))
    (gallery ? record->GalleryCrosspromoSprite : record->StartCrosspromoSprite) = picture;
}

REGISTER_COMPONENT(TAGsManager);

}  // namespace hr
