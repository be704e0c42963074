/*
 * Pairs picture folders with asset packs when the component wakes, then acts as a store that other
 * code fills and queries. Awake joins the install-time and on-demand lists, without the scene
 * packs, before MapFoldersToPacks matches that joined list to foldersList by position. Bundles and
 * sizes are kept by pack name, while preloaded assets are split over two maps by whether their key
 * looks like a picture. The lookups return null for an unknown name.
 */
#include "core/GameAssetManager.h"

#include "core/BrelUtils.h"
#include "core/GameSettings.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

// The match is case-sensitive and may sit anywhere in the key: "a.png.bak" counts as a picture,
// "a.PNG" does not.
bool IsPictureKey(std::string_view key) {
  return key.find(".jpg") != std::string_view::npos || key.find(".png") != std::string_view::npos;
}

}  // namespace

void GameAssetManager::Fields(FieldVisitor& f) {
  f("foldersList", foldersList);
  f("installtimeAssetPackNameList", installtimeAssetPackNameList);
  f("ondemandAssetPackNameList", ondemandAssetPackNameList);
  f("discreteAssetPackName", discreteAssetPackName);
}

void GameAssetManager::Awake() {
  if (!GameSettings::useAssetBundles) {
    gameObject().Destroy();
    return;
  }
  gameObject().DontDestroyOnLoad();
  // Cleared first so that a second run does not append the packs twice. Order matters from here
  // on: with install-time packs "scenes", "a" and on-demand pack "b", the folders "x", "y" map to
  // "a", "b", since the scene pack takes up no position.
  allAssetPackNameList.clear();
  for (const auto& pack : installtimeAssetPackNameList)
    if (pack != kScenesPack) allAssetPackNameList.push_back(pack);
  for (const auto& pack : ondemandAssetPackNameList)
    if (pack != kScenesOnDemandPack) allAssetPackNameList.push_back(pack);
  MapFoldersToPacks();
}

void GameAssetManager::MapFoldersToPacks() {
  foldersToAssetPackNames_.clear();
  size_t count = std::min(foldersList.size(), allAssetPackNameList.size());
  // A short folder list leaves the last packs without a folder rather than reading past its end.
  if (count < allAssetPackNameList.size())
    BrelUtils::BrelDebugError("GameAssetManager : " + std::to_string(allAssetPackNameList.size()) +
                              " asset packs but only " + std::to_string(foldersList.size()) +
                              " folders");
  // A folder listed twice ends up with the later pack, because the assignment overwrites.
  for (size_t i = 0; i < count; ++i)
    foldersToAssetPackNames_[foldersList[i]] = allAssetPackNameList[i];
}

std::shared_ptr<AssetBundle> GameAssetManager::GetAssetBundleForName(std::string_view name) const {
  auto it = assetBundles_.find(name);
  return it == assetBundles_.end() ? nullptr : it->second;
}

void GameAssetManager::AddAssetBundle(const std::string& name,
                                      std::shared_ptr<AssetBundle> bundle) {
  // The first bundle under a name stays: emplace does not replace an entry, so a reload has to go
  // through ClearBundleAssets.
  assetBundles_.emplace(name, std::move(bundle));
}

void GameAssetManager::AddAssetBundleSize(const std::string& name, float size) {
  assetBundleSizes_.emplace(name, size);
}

void GameAssetManager::AddAsset(const std::string& assetPath,
                                std::shared_ptr<const std::string> text) {
  // This overload drops picture keys and the Sprite one drops all others, so a key is in one map
  // at most and the first asset added under it wins.
  if (AssetsContain(assetPath) || IsPictureKey(assetPath)) return;
  objectAssets_.emplace(assetPath, std::move(text));
}

void GameAssetManager::AddAsset(const std::string& assetPath, std::shared_ptr<Sprite> picture) {
  if (AssetsContain(assetPath) || !IsPictureKey(assetPath)) return;
  spriteAssets_.emplace(assetPath, std::move(picture));
}

std::shared_ptr<const std::string> GameAssetManager::GetAsset(std::string_view name) const {
  auto it = objectAssets_.find(name);
  return it == objectAssets_.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> GameAssetManager::GetSpriteAsset(std::string_view name) const {
  auto it = spriteAssets_.find(name);
  return it == spriteAssets_.end() ? nullptr : it->second;
}

bool GameAssetManager::AssetsContain(std::string_view name) const {
  // Tests for the key, not the pointer: an asset stored as null still counts as present and blocks
  // a later AddAsset.
  return objectAssets_.count(name) || spriteAssets_.count(name);
}

void GameAssetManager::ClearObjectAsset() {
  objectAssets_.clear();
  spriteAssets_.clear();
}

void GameAssetManager::ClearBundleAssets() {
  // Unload comes before the map is cleared because another shared_ptr holder can keep a bundle
  // object alive after this map lets go of it.
  for (auto& [name, bundle] : assetBundles_)
    if (bundle) bundle->Unload(true);
  assetBundles_.clear();
}

const std::vector<std::string>& GameAssetManager::GetAssetPackNameList() const {
  // The list as set on the scene object, with the scene pack still in it if listed, unlike
  // allAssetPackNameList.
  return installtimeAssetPackNameList;
}

const std::vector<std::string>& GameAssetManager::GetAssetBundleNameList() const {
  return installtimeAssetPackNameList;
}

bool GameAssetManager::IsSingleAssetBundleAssetPack(std::string_view name) const {
  return name != discreteAssetPackName;
}

REGISTER_COMPONENT(GameAssetManager);

}  // namespace hr
