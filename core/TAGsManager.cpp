/*
 * Resolves tunable values, runs the session's remote configuration fetch and turns the
 * cross-promotion list into records whose pictures download in the background. Awake fills
 * defaultValues first, then subscribes and fetches; the answer arrives in ApplyRemoteSettings,
 * which marks the fetch done, reads the list and, for a remote answer, caches the values for the
 * next run. Picture sequences find their record in galleryGamesInfo by package name each time they
 * need it. Start handles crash reporting on its own and relies on owner_ and gameThread_, which
 * Awake has set.
 */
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
#include "platform/base/Time.h"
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

// Null when the engine has no services or no such service, so callers test the result. It is
// looked up on each use and not stored.
RemoteConfigService* Remote() {
  return Engine::services ? Engine::services->remoteConfig.get() : nullptr;
}
CrashReporter* Crash() {
  return Engine::services ? Engine::services->crashReporter.get() : nullptr;
}

// An empty text, or an empty JSON object, is no value at all.
bool IsValue(const std::optional<std::string>& v) { return v && !v->empty() && *v != "{}"; }

// The suffix keeps a title's two pictures apart: "com.hiddenroute.canal" gives
// "com.hiddenroute.canal_version_True" for the gallery and "com.hiddenroute.canal_version_False"
// for the start picture. Changing the spelling would orphan the keys already saved, and those
// pictures would be fetched again.
std::string VersionKey(std::string_view packageName, bool gallery) {
  return std::string(packageName) + "_version_" + (gallery ? "True" : "False");
}

}  // namespace

TAGsManager::TAGsManager() = default;
TAGsManager::~TAGsManager() = default;

// The controller is looked up afresh on each check, so one that appears during the wait is still
// noticed.
Sequence TAGsManager::WaitUntilFetched(int checks, float seconds) {
  auto fetched = [] {
    auto* app = AppController::Instance.get();
    auto* tags = app ? app->TAGsManager() : nullptr;
    return tags && tags->isConfigFetched;
  };
  // With 10 checks of 0.5 s the deadline is 5 s away. If frames stretch each wait to 0.6 s, the
  // loop stops after the ninth wait, at 5.4 s, not after the tenth at 6 s.
  const float deadline = Time::time() + static_cast<float>(checks) * seconds;
  for (int check = 0; check < checks && !fetched() && Time::time() < deadline; ++check)
    co_await Wait::Seconds(seconds);
}

void TAGsManager::Awake() {
  gameThread_ = std::this_thread::get_id();
  // A second controller object brings a second copy; the run keeps one fetch and one cache.
  if (auto* app = AppController::Instance.get(); app && &app->gameObject() != &gameObject()) return;
  owner_ = true;
  // Defaults go in before the fetch, so a lookup made while the answer is pending already has its
  // fallback.
  AddDefaultValues();
  auto* remote = Remote();
  if (!remote) {
    BrelUtils::BrelDebugWarning(
        "TAGsManager : no remote configuration service; built-in values only");
    // isConfigFetched stays false on this path, so WaitUntilFetched runs out its full time.
    return;
  }
  // Subscribing comes before Fetch, so an answer raised from inside that call still reaches the
  // handler.
  fetchCompleted_ = remote->fetchCompleted.Subscribe(
      [this](ConfigOrigin origin) { ApplyRemoteSettings(origin); });
  remote->Fetch(userAttributes.ToMap(), appAttributes.ToMap());
}

void TAGsManager::Start() {
  auto* crash = owner_ ? Crash() : nullptr;
  if (!crash) return;
  // The callback below captures this handle and a copy of the thread id, not the component, so a
  // worker thread reads no member.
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
  // The flag is raised before the service starts. The service is looked up again because the
  // answer can arrive well after Start asked for it.
  firebaseIsInitialized = true;
  if (auto* crash = Crash()) crash->Start();
}

// Merges two sources into one map: a non-empty value cached by an earlier run replaces the
// built-in one. With "1792" built in for adsLimitRam and "2048" cached, the map holds "2048";
// without preferences the built-in value stands.
void TAGsManager::AddDefaultValues() {
  auto* prefs = Engine::prefs;
  for (auto& [key, builtIn] : BuiltInDefaults()) {
    std::string cached = prefs ? prefs->GetString(CacheKey(key)) : std::string();
    defaultValues[std::string(key)] = cached.empty() ? builtIn : cached;
  }
}

// A remote value that is missing, empty or "{}" falls through to defaultValues. The result is
// nothing only when the key has no entry there either.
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

// The map keeps ownership; the pointer is good for as long as the record stays in it.
CrossPromoGame* TAGsManager::GetCrossPromoGame(std::string_view packageName) {
  if (packageName.empty()) return nullptr;
  auto it = galleryGamesInfo.find(packageName);
  return it == galleryGamesInfo.end() ? nullptr : it->second.get();
}

void TAGsManager::ApplyRemoteSettings(ConfigOrigin origin) {
  // Set for every origin, defaults included, so waiters stop once the fetch is answered, whatever
  // it brought.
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
  // Only keys that have a default are cached. defaultValues itself is left alone: this run asks
  // the remote service first, and the next run picks up the cached text in AddDefaultValues.
  for (auto& [key, def] : defaultValues) {
    auto value = remote->GetString(key);
    if (IsValue(value)) prefs->SetString(CacheKey(key), *value);
  }
}

// May run more than once: titles already recorded are skipped, so their pictures are not requested
// again.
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
    // Duplicates are tested before the limit, so a repeated title never counts as left out.
    if (galleryGamesInfo.count(record->PackageName)) {
      BrelUtils::BrelDebugWarning("TAGsManager : cross promotion lists " + record->PackageName +
                                  " twice; the first record is kept");
      continue;
    }
    // With a limit of 64, a list of 70 different titles fills the map and leaves 6 out.
    if (galleryGamesInfo.size() >= pictureLimits.records) {
      ++leftOut;
      continue;
    }
    // Copied now because record is null once it has moved into the map. The move must precede the
    // downloads: their version callback looks the record up, and a missing record ends the
    // download.
    std::string package = record->PackageName;
    std::string gallery = record->GalleryCrosspromoImage;
    std::string start = record->StartCrosspromoImage;
    galleryGamesInfo.emplace(package, std::move(record));
    if (!gallery.empty()) DownloadImage(package, gallery, true);
    if (!start.empty()) DownloadImage(package, start, false);
  }
  if (leftOut > 0)
    BrelUtils::BrelDebugWarning("TAGsManager : cross promotion lists " + std::to_string(leftOut) +
                                " titles past the first " + std::to_string(pictureLimits.records) +
                                "; they are left out");
}

// Tries the cheapest source first: the sprite kept on the record, then one another caller still
// holds, then a decode from disk.
std::shared_ptr<Sprite> TAGsManager::CrossPromoPicture(std::string_view packageName, bool gallery) {
  auto* record = GetCrossPromoGame(packageName);
  if (!record) return nullptr;
  if (auto& kept = gallery ? record->GalleryCrosspromoSprite : record->StartCrosspromoSprite)
    return kept;
  // The entry is weak, so callers share one decoded sprite while any of them holds it, and its
  // memory is released with the last holder.
  auto& shown = shown_[{std::string(packageName), gallery}];
  if (auto sprite = shown.lock()) return sprite;
  const std::string& address =
      gallery ? record->GalleryCrosspromoImage : record->StartCrosspromoImage;
  if (address.empty()) return nullptr;
  auto sprite =
      pictures_->LoadShown(PicturePath(address), VersionKey(packageName, gallery), record->Version);
  if (!sprite) return nullptr;
  shown = sprite;
  return sprite;
}

void TAGsManager::DownloadImage(const std::string& packageName, const std::string& address,
                                bool gallery) {
  // Reads the version when asked, not when the download starts, so the file is matched against the
  // record as it stands then.
  auto version = [this, packageName]() -> std::optional<std::string> {
    auto* record = GetCrossPromoGame(packageName);
    return record ? std::optional<std::string>(record->Version) : std::nullopt;
  };
  auto keep = [this, packageName, gallery](std::shared_ptr<Sprite> picture) {
    if (auto* record = GetCrossPromoGame(packageName))
      (gallery ? record->GalleryCrosspromoSprite : record->StartCrosspromoSprite) =
          std::move(picture);
  };
  // Runs on this component because both callbacks point back to it.
  StartSequence(PictureCache::Download(pictures_, address, PicturePath(address),
                                       VersionKey(packageName, gallery), version, keep,
                                       LogLevel::Error));
}

REGISTER_COMPONENT(TAGsManager);

}  // namespace hr
