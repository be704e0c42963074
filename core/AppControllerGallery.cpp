/*
 * Keeps galleryGames filled from JSON and starts the picture downloads for its entries.
 * FetchGalleryGames first loads the stored text, or the built-in asset when nothing usable is
 * stored, so a local list can serve while the request is pending. A downloaded body replaces both
 * the list and the stored text once it parses. ParseGallery is where the list is swapped, and
 * downloads hold weak references to entries, so they do not keep a replaced one alive.
 * CheckWhatAppsInstalled works apart from this and sorts installed apps into preinstalled and
 * newly installed through preference keys.
 */
#include <functional>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/PictureCache.h"
#include "core/TAGsManager.h"
#include "platform/net/Http.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/sequence/Wait.h"

namespace hr {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kGalleryKey = "galleryJSON";
constexpr std::string_view kBuiltInGallery = "Gallery-Android.json";

std::string Stored(std::string_view key) {
  return Engine::prefs ? Engine::prefs->GetString(key) : std::string();
}

bool HasStored(std::string_view key) { return Engine::prefs && Engine::prefs->HasKey(key); }

// Saves at once, so a value survives even if the program ends right after; without preferences the
// value is dropped.
void Store(std::string_view key, std::string_view value) {
  if (!Engine::prefs) return;
  Engine::prefs->SetString(key, value);
  Engine::prefs->Save();
}

// Whether a ";"-led list holds the id whole: ";ab;abc" holds "abc" and "ab", not "a".
bool ListHolds(std::string_view list, std::string_view id) {
  // For ";ab;abc" the pieces are "", "ab" and "abc"; at then becomes 8, past the size of 7, and
  // the loop ends. An empty id matches the piece before the leading ";".
  size_t at = 0;
  while (at <= list.size()) {
    auto end = list.find(';', at);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(at, end - at) == id) return true;
    at = end + 1;
  }
  return false;
}

// Shared by the waiting sequence and the HTTP callback, so an answer that comes after the sequence
// is gone still has somewhere to write.
struct PendingFetch {
  bool done = false;
  HttpResponse response;
};

}  // namespace

std::shared_ptr<PictureCache> AppController::Pictures() {
  if (auto* tags = TAGsManager()) return tags->pictures();
  if (!ownPictures_) ownPictures_ = std::make_shared<PictureCache>();
  return ownPictures_;
}

// Replaces galleryGames only after a successful parse; on failure the former list stays and the
// caller chooses the fallback.
bool AppController::ParseGallery(std::string_view text, const std::string& source) {
  std::string error;
  auto data = GalleryData::Parse(text, &error);
  if (!data) {
    BrelUtils::BrelDebugError("In: " + source + " error: " + error);
    return false;
  }
  auto& entries = data->gallery;
  const size_t limit = PictureCache::limits.records;
  if (entries.size() > limit) {
    BrelUtils::BrelDebugWarning("AppCtrl: " + source + " lists " + std::to_string(entries.size()) +
                                " games; those past the first " + std::to_string(limit) +
                                " are left out");
    entries.resize(limit);
  }
  std::vector<std::shared_ptr<GalleryGame>> games;
  games.reserve(entries.size());
  for (auto& game : entries) games.push_back(std::make_shared<GalleryGame>(std::move(game)));
  galleryGames = std::move(games);
  return true;
}

void AppController::LoadSavedGallery() {
  if (!HasStored(kGalleryKey)) {
    LoadJSONFromDefault();
    return;
  }
  BrelUtils::BrelDebugWarning("gallery JSON not parsed, load saved version");
  if (!ParseGallery(Stored(kGalleryKey), std::string(kGalleryKey))) {
    BrelUtils::BrelDebugError("saved JSON failed parse");
    LoadJSONFromDefault();
  }
}

void AppController::LoadJSONFromDefault() {
  if (!HelpFunctions::CheckForExist(kBuiltInGallery)) {
    BrelUtils::BrelDebugError("no defaul JSON");
    return;
  }
  auto text = HelpFunctions::LoadAsset<std::string>(kBuiltInGallery);
  if (!text) {
    BrelUtils::BrelDebugError("no defaul JSON");
    return;
  }
  // Stored before parsing, so FetchGalleryGames can compare a downloaded body with this text too.
  Store(kGalleryKey, *text);
  if (ParseGallery(*text, std::string(kBuiltInGallery)))
    BrelUtils::BrelDebugOut("default JSON parsed succesfuly");
}

// The pointer is borrowed from galleryGames: do not keep it across a ParseGallery call, which may
// release the entry.
GalleryGame* AppController::GetGame(std::string_view key) const {
  for (const auto& game : galleryGames)
    if (game && game->id == key) return game.get();
  return nullptr;
}

Sequence AppController::FetchGalleryGames() {
  LoadSavedGallery();
  const std::string address =
      HelpFunctions::GetStringConfig(TAGsManager::galleryGamesURL).value_or("");
  if (!galleryHttp_) galleryHttp_ = std::make_unique<HttpClient>();
  auto pending = std::make_shared<PendingFetch>();
  HttpRequest request{address};
  request.maxBytes = kGalleryMaxBytes;
  // The default address never answers; a failed fetch is no news.
  request.warnOnFailure = false;
  galleryHttp_->Get(request, [pending](const HttpResponse& r) {
    pending->response = r;
    pending->done = true;
  });
  // The bare pointer is enough here because pending lives in this coroutine's frame for the whole
  // wait.
  std::function<bool()> answered = [answer = pending.get()] { return answer->done; };
  co_await Wait::Until(answered);
  if (pending->response.ok) {
    const std::string& body = pending->response.body;
    // The list was already read from this text, so a second parse would only replace the entries
    // with equal ones.
    if (body == Stored(kGalleryKey)) {
      BrelUtils::BrelDebugWarning("gallery JSON same as saved");
    } else if (ParseGallery(body, address)) {
      Store(kGalleryKey, body);
      BrelUtils::BrelDebugOut("gallery JSON parsed succesfuly");
    } else {
      LoadSavedGallery();
    }
  }
  // Runs for whichever list is in place, also after a failed request. Each download is a sequence
  // of its own and is not awaited.
  for (const auto& game : galleryGames)
    if (game && !game->StartCrosspromoImage.empty())
      StartSequence(DownloadImage(game, game->StartCrosspromoImage,
                                  PictureCache::PicturePath(game->StartCrosspromoImage)));
}

// Not a coroutine itself: it hands back the cache's sequence, and its own hold on game ends on
// return. From then on the callbacks reach the entry through the weak pointer alone.
Sequence AppController::DownloadImage(std::shared_ptr<GalleryGame> game, std::string MediaUrl,
                                      fs::path savePath) {
  std::weak_ptr<GalleryGame> entry = game;
  // A list read since is another list: its entries start their own pictures.
  auto current = [entry]() -> std::optional<std::string> {
    auto live = entry.lock();
    return live ? std::optional<std::string>(live->StartCrosspromoImage) : std::nullopt;
  };
  auto keep = [entry](std::shared_ptr<Sprite> picture) {
    if (auto live = entry.lock()) live->StartCrosspromoSprite = std::move(picture);
  };
  return PictureCache::Download(Pictures(), std::move(MediaUrl), std::move(savePath),
                                game->id + "_imageURL", current, keep, LogLevel::Info);
}

Sequence AppController::CheckWhatAppsInstalled() {
  std::string list = HelpFunctions::GetStringConfig(TAGsManager::promo_galleryGameID).value_or("");
  // A trailing comma would otherwise leave an empty last piece: "a,b," becomes "a,b".
  if (!list.empty() && list.back() == ',') list.pop_back();
  const std::vector<std::string> ids =
      list.empty() ? std::vector<std::string>{} : HelpFunctions::SplitAtCommas(list);
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    if (HelpFunctions::IsAppInstalled(id)) {
      // While FirstLaunch is missing, each installed id counts as preinstalled. Later passes
      // report an id as new only if neither list holds it, so it is logged once.
      if (!HasStored("FirstLaunch")) {
        BrelUtils::BrelDebugOut("PreInstalled game " + id);
        AnalyticsLink::LogEvent("PreInstalled", {{"GameID", id}});
        Store("PreInstalled", Stored("PreInstalled") + ";" + id);
      } else if (!ListHolds(Stored("PreInstalled"), id) && !ListHolds(Stored("NewInstalled"), id)) {
        BrelUtils::BrelDebugOut("NewInstalled game " + id);
        AnalyticsLink::LogEvent("NewInstalled", {{"GameID", id}});
        Store("NewInstalled", Stored("NewInstalled") + ";" + id);
      }
    }
    co_await Wait::Frame();
  }
  // Written after the loop, because setting it earlier would turn the remaining ids of the first
  // pass into new installs.
  Store("FirstLaunch", "true");
}

}  // namespace hr
