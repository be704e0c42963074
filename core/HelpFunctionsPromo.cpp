/*
 * Chooses which other games to advertise and supplies their names and store links. Candidates come
 * from the gallery list in AppController, and records from the tags manager can override the
 * built-in title or link. The single-game choice remembers recent picks in the preferences to
 * avoid repeats, while the gallery list is rebuilt and shuffled on each call. Without a controller
 * there is no gallery, and both selections come back empty.
 */
#include <algorithm>
#include <functional>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/PromoTitles.h"
#include "core/TAGsManager.h"
#include "platform/base/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/services/UrlOpener.h"

namespace hr {
namespace {

// Holds a comma-separated list of recent picks, at most three entries long, oldest first.
constexpr std::string_view kHistoryKey = "LastShownGamesID";
// Below any priority a gallery gives, so that the first candidate always leads.
constexpr int kLowestPriority = -100;

// Points into the controller's own list, so the result must not be kept beyond the current call.
const std::vector<std::shared_ptr<GalleryGame>>* Gallery() {
  auto* app = AppController::Instance.get();
  return app ? &app->galleryGames : nullptr;
}

// A game of ours other than this one that the player does not have yet.
bool Promotable(const GalleryGame& game) {
  return game.id != GameSettings::currentGameBundleID && !HelpFunctions::IsAppInstalled(game.id);
}

CrossPromoGame* RemoteRecord(std::string_view id) {
  auto* app = AppController::Instance.get();
  auto* tags = app ? app->TAGsManager() : nullptr;
  return tags ? tags->GetCrossPromoGame(id) : nullptr;
}

}  // namespace

// Picks at random among the promotable games of the highest priority that are not in the history,
// and records the pick.
std::optional<std::string> HelpFunctions::GetGameForCrossPromo() {
  const auto* gallery = Gallery();
  if (!gallery || gallery->empty()) return std::nullopt;
  auto* prefs = Engine::prefs;
  const std::string history = prefs ? prefs->GetString(kHistoryKey) : std::string();
  const auto shown = SplitAtCommas(history);
  int best = kLowestPriority;
  std::vector<std::string> leaders;
  for (const auto& game : *gallery) {
    if (!Promotable(*game) || std::find(shown.begin(), shown.end(), game->id) != shown.end())
      continue;
    // A higher priority discards the leaders so far; the test after it then adds this game as the
    // first of the new group.
    if (game->priority > best) {
      best = game->priority;
      leaders.clear();
    }
    if (game->priority == best) leaders.push_back(game->id);
  }
  std::string pick, next;
  if (!leaders.empty()) {
    // Relies on Range leaving out its upper bound, as an index equal to the size would be out of
    // range.
    pick = leaders[size_t(Random::Range(0, int(leaders.size())))];
    // An empty history splits into one empty entry, which takes a place at first: "" becomes ",a",
    // then ",a,b", then "a,b,c", and from there the oldest drops out, giving "b,c,d".
    next = shown.size() == 3 ? shown[1] + "," + shown[2] + "," + pick : history + "," + pick;
  } else {
    // Everything was shown lately: start again from the first that may be promoted at all.
    auto first = std::find_if(gallery->begin(), gallery->end(),
                              [](const auto& game) { return Promotable(*game); });
    if (first == gallery->end()) return std::nullopt;
    // The history shrinks to this one id, which makes the other games eligible again.
    pick = next = (*first)->id;
  }
  if (prefs) prefs->SetString(kHistoryKey, next);
  return pick;
}

// Lists games by falling priority, in random order within one priority. Installed games stay in,
// unlike in the cross promotion choice; the current game does not.
std::vector<std::string> HelpFunctions::GetGamesForGallery() {
  std::vector<std::string> ids;
  const auto* gallery = Gallery();
  if (!gallery) return ids;
  std::vector<int> priorities;
  for (const auto& game : *gallery)
    if (std::find(priorities.begin(), priorities.end(), game->priority) == priorities.end())
      priorities.push_back(game->priority);
  std::sort(priorities.begin(), priorities.end(), std::greater<>());
  for (int priority : priorities) {
    // Priorities are sorted downwards, so the first that is not positive ends the list: with 5, 3
    // and 0, the games at 0 are hidden.
    if (priority <= 0) break;
    std::vector<std::string> same;
    for (const auto& game : *gallery)
      if (game->priority == priority && game->id != GameSettings::currentGameBundleID)
        same.push_back(game->id);
    ShuffleList(same, 0);
    ids.insert(ids.end(), same.begin(), same.end());
  }
  return ids;
}

std::vector<std::string>& HelpFunctions::ShuffleList(std::vector<std::string>& list,
                                                     int startIndex) {
  const int count = static_cast<int>(list.size());
  // Swaps each place with a random one from itself to the end, so entries before startIndex keep
  // their position. A start past the end changes nothing, and a negative one counts as 0.
  for (int i = std::max(startIndex, 0); i < count; ++i)
    std::swap(list[size_t(i)], list[size_t(Random::Range(i, count))]);
  return list;
}

// Returns a translation key, not the title itself. A key that TextOf gives back unchanged counts
// as untranslated, and then the remote record's key is preferred if there is one. The result is
// empty when neither source knows the game.
std::string HelpFunctions::GetCurrentGameName(std::string_view currentPromoID) {
  std::string key;
  if (auto slot = PromoTitleSlot(currentPromoID))
    key = "brel_name_" + std::string(kPromoTitles[*slot].code);
  bool untranslated = key.empty() || LanguageController::TextOf(key) == key;
  if (auto* record = untranslated ? RemoteRecord(currentPromoID) : nullptr) return record->NameKey;
  return key;
}

// A link in the remote record takes precedence. If UrlOpener does not allow it, the result is
// empty; no store link is built in its place.
std::string HelpFunctions::GetPromoURLByID(std::string_view currentPromoID) {
  if (auto* record = RemoteRecord(currentPromoID); record && !record->GooglePlayLink.empty())
    return UrlOpener::IsAllowed(record->GooglePlayLink) ? record->GooglePlayLink : std::string();
  const std::string id(currentPromoID);
  // The id goes into the link unescaped, so it must have the form of a package name, which leaves
  // no room for characters such as '&' or '/'.
  if (!LooksLikePackageName(id)) {
    BrelUtils::BrelDebugWarning("HelpFunctions: \"" + id + "\" is no package id; no store link");
    return {};
  }
  auto* app = AppController::Instance.get();
  using Store = GameSettings::AndroidSubPlatform;
  // Without a controller the Google Play form is used.
  switch (app ? app->subPlatform : Store::GooglePlay) {
    case Store::GooglePlay: return "market://details?id=" + id + "&listing=cross-promo";
    case Store::SamsungGalaxyApps: return "samsungapps://ProductDetail/" + id;
    case Store::Amazon:
    case Store::AmazonUnderground: return "amzn://apps/android?p=" + id;
  }
  return {};
}

}  // namespace hr
