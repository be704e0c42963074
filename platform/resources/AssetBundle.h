#pragma once
#include <string>
#include <vector>

namespace hr {

// An archive of scenes and assets opened from the application's packaged data. This build ships
// none; the asset-pack loader that would open them stays switched off.
class AssetBundle {
 public:
  virtual ~AssetBundle() = default;

  virtual const std::string& name() const = 0;
  virtual std::vector<std::string> GetAllAssetNames() const = 0;
  virtual std::vector<std::string> GetAllScenePaths() const = 0;
  // With true, the objects loaded from the bundle go with it.
  virtual void Unload(bool unloadAllLoadedObjects) = 0;
};

}  // namespace hr
