#include "core/TAGsManager.h"

#include <functional>
#include <system_error>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/JsonHelper.h"
#include "platform/base/Answers.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/net/Http.h"
#include "platform/prefs/Preferences.h"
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
  for (auto& item : *records) {
    auto record = std::make_unique<CrossPromoGame>(std::move(item));
    if (galleryGamesInfo.count(record->PackageName)) {
      BrelUtils::BrelDebugWarning("TAGsManager : cross promotion lists " + record->PackageName +
                                  " twice; the first record is kept");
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
}

std::shared_ptr<Sprite> TAGsManager::CachedPicture(const fs::path& savePath,
                                                   const std::string& versionKey,
                                                   const std::string& version) {
  auto* prefs = Engine::prefs;
  if (persistentDataPath.empty() || !prefs || prefs->GetString(versionKey) != version)
    return nullptr;
  std::error_code ec;
  if (!fs::is_regular_file(savePath, ec)) return nullptr;
  // A damaged file is fetched again rather than shown broken.
  auto image = Resources::LoadImageFile(savePath);
  return image ? Sprite::FromImage(std::move(image), savePath.filename().string()) : nullptr;
}

TAGsManager::StoredPicture TAGsManager::StorePicture(const std::string& bytes,
                                                     const fs::path& savePath,
                                                     const std::string& address) {
  // The body is checked as a picture before it may replace the cached file.
  auto image = Resources::DecodeImage(bytes, address);
  if (!image) {
    BrelUtils::BrelDebugWarning("TAGsManager : " + address + " is not a picture; not cached");
    return {};
  }
  bool saved =
      !persistentDataPath.empty() && HelpFunctions::SaveImageToLocalStorage(savePath, bytes);
  return {Sprite::FromImage(std::move(image), savePath.filename().string()), saved};
}

Sequence TAGsManager::DownloadImage(std::string packageName, std::string address, fs::path savePath,
                                    bool gallery) {
  // Everything that lives across a wait is declared here, at the sequence's top level.
  const std::string versionKey = packageName + "_version_" + (gallery ? "True" : "False");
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
    picture = CachedPicture(savePath, versionKey, version);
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
    } else if (auto stored = StorePicture(pending->response.body, savePath, address);
               stored.picture) {
      picture = std::move(stored.picture);
      // A version names the file on disk; without the file the next run must fetch again.
      if (stored.saved && Engine::prefs) Engine::prefs->SetString(versionKey, version);
      break;
    }
    co_await Wait::Seconds(kPictureRetrySeconds);
  }
  if (auto* record = GetCrossPromoGame(packageName))
    (gallery ? record->GalleryCrosspromoSprite : record->StartCrosspromoSprite) = picture;
}

REGISTER_COMPONENT(TAGsManager);

}  // namespace hr
