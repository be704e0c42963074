#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Image.h"
#include "platform/resources/AssetBundle.h"
#include "platform/scene/Component.h"

namespace hr {

// The registry of the asset-pack loader: the opened bundles by pack name, which pack holds which
// picture folder, and the assets preloaded for the scene about to be shown, which the resource
// lookup asks first. Removes its object when bundles are switched off.
class GameAssetManager : public Component {
 public:
  // Set on the scene object.
  std::vector<std::string> foldersList;
  std::vector<std::string> installtimeAssetPackNameList;
  std::vector<std::string> ondemandAssetPackNameList;
  std::string discreteAssetPackName;

  std::vector<std::string> allAssetPackNameList;

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  const std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>>& AssetBundles() const {
    return assetBundles_;
  }
  const std::map<std::string, std::string, std::less<>>& FoldersToAssetPackNames() const {
    return foldersToAssetPackNames_;
  }
  const std::map<std::string, float, std::less<>>& AssetBundleSizes() const {
    return assetBundleSizes_;
  }
  const std::map<std::string, std::shared_ptr<const std::string>, std::less<>>& ObjectAssets()
      const {
    return objectAssets_;
  }

  std::shared_ptr<AssetBundle> GetAssetBundleForName(std::string_view name) const;
  void AddAssetBundle(const std::string& name, std::shared_ptr<AssetBundle> bundle);
  void AddAssetBundleSize(const std::string& name, float size);
  // Pictures (a key with ".jpg" or ".png") and text assets are kept apart.
  void AddAsset(const std::string& assetPath, std::shared_ptr<const std::string> text);
  void AddAsset(const std::string& assetPath, std::shared_ptr<Sprite> picture);
  std::shared_ptr<const std::string> GetAsset(std::string_view name) const;
  std::shared_ptr<Sprite> GetSpriteAsset(std::string_view name) const;
  bool AssetsContain(std::string_view name) const;
  void ClearObjectAsset();
  void ClearBundleAssets();
  const std::vector<std::string>& GetAssetPackNameList() const;
  const std::vector<std::string>& GetAssetBundleNameList() const;
  bool IsSingleAssetBundleAssetPack(std::string_view name) const;

  // The install-time and on-demand packs of the scenes, and the bundle every scene preloads.
  static constexpr const char* kScenesPack = "scenes";
  static constexpr const char* kScenesOnDemandPack = "scenes_ondemand";
  static constexpr const char* kStandBundle = "stand";

 private:
  void MapFoldersToPacks();

  std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> assetBundles_;
  std::map<std::string, std::string, std::less<>> foldersToAssetPackNames_;
  std::map<std::string, float, std::less<>> assetBundleSizes_;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> objectAssets_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> spriteAssets_;
};

}  // namespace hr
