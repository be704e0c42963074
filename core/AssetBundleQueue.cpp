/*
 * Builds the ordered list of asset packs to open. Build fills a temporary queue in steps: FirstRun
 * or LaterRun puts the urgent packs in front, then Remaining adds what is still missing, so a
 * pack's place is set by the first step that names it. With scene pack A, route packs A and B, and
 * install-time packs A, B and C, none open yet, a first run gives the scenes pack, A, B, C.
 */
#include "core/AssetBundleQueue.h"

#include <algorithm>

#include "core/BrelUtils.h"
#include "core/GameAssetManager.h"

namespace hr {
namespace {

bool Holds(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::vector<std::string> AssetBundleQueue::Build(const GameAssetManager& registry,
                                                 const Request& request) {
  AssetBundleQueue queue(registry, request.consent);
  if (request.firstLoad)
    queue.FirstRun(request);
  else
    queue.LaterRun(request);
  queue.Remaining();
  // A member is not moved implicitly on return, so std::move spares a copy of the list.
  return std::move(queue.names_);
}

bool AssetBundleQueue::Queued(std::string_view name) const { return Holds(names_, name); }

// A pack counts as missing while the registry has no bundle for it.
bool AssetBundleQueue::Missing(std::string_view name) const {
  return registry_.GetAssetBundleForName(name) == nullptr;
}

// Empty when the folder belongs to no known pack, which the callers test before use.
std::string AssetBundleQueue::PackOf(std::string_view folder) const {
  const auto& map = registry_.FoldersToAssetPackNames();
  auto it = map.find(folder);
  return it == map.end() ? std::string{} : it->second;
}

bool AssetBundleQueue::Installtime(std::string_view pack) const {
  return Holds(registry_.installtimeAssetPackNameList, pack);
}

bool AssetBundleQueue::Ondemand(std::string_view pack) const {
  return Holds(registry_.ondemandAssetPackNameList, pack);
}

void AssetBundleQueue::FirstRun(const Request& request) {
  std::vector<std::string> routePacks;
  for (const auto& folder : request.routeFolders) {
    std::string pack = PackOf(folder);
    if (!pack.empty() && !Holds(routePacks, pack)) routePacks.push_back(pack);
  }
  std::string first = PackOf(request.folder);
  // The queue is still empty here, so plain Enqueue serves; the scenes pack goes in ahead of the
  // scene's own pack.
  if (!first.empty() && Installtime(first)) {
    Enqueue(GameAssetManager::kScenesPack);
    Enqueue(first);
  } else if (consent_ && !first.empty() && Ondemand(first)) {
    Enqueue(GameAssetManager::kScenesOnDemandPack);
    Enqueue(first);
  }
  for (const auto& pack : routePacks) {
    if (!registry_.installtimeAssetPackNameList.empty()) {
      EnqueueIfNew(GameAssetManager::kScenesPack);
      if (Installtime(pack)) EnqueueIfNew(pack);
    }
    if (consent_ && Ondemand(pack)) EnqueueIfNew(pack);
  }
}

// Puts in front only what the registry does not hold yet, so a scene whose packs are open adds
// nothing here.
void AssetBundleQueue::LaterRun(const Request& request) {
  if (consent_ && Missing(GameAssetManager::kScenesOnDemandPack))
    Enqueue(GameAssetManager::kScenesOnDemandPack);
  std::string pack = PackOf(request.folder);
  if (!pack.empty() && Missing(pack) && (Installtime(pack) || (consent_ && Ondemand(pack))))
    EnqueueIfNew(pack);
}

void AssetBundleQueue::Remaining() {
  const auto& installtime = registry_.installtimeAssetPackNameList;
  if (installtime.empty()) {
    BrelUtils::BrelDebugWarning("InstallTimeList empty");
  } else {
    EnqueueIfNew(GameAssetManager::kScenesPack);
    for (const auto& pack : installtime) EnqueueIfNew(pack);
  }
  const auto& ondemand = registry_.ondemandAssetPackNameList;
  if (ondemand.empty()) {
    BrelUtils::BrelDebugWarning(consent_ ? "OnDemandList empty" : "Skip OnDemandList");
  } else if (consent_) {
    for (const auto& pack : ondemand) EnqueueIfNew(pack);
  } else {
    BrelUtils::BrelDebugWarning("Skip OnDemandList");
  }
}

}  // namespace hr
