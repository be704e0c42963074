#pragma once
#include <string>

#include "core/GameAssetManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The asset-pack loader, on the registry's object. With bundles switched off, as in this build,
// it removes itself at creation and Instance stays empty: every lookup goes to the built-in
// resources.
class LoadingSceneTransition : public Component {
 public:
  enum class LoadingSceneState {
    LOADING_STARTUP = 0,
    LOADING_ASSETBUNDLES = 1,
    LOADING_ASSETS = 2,
    LOADING_COMPLETE = 3,
    LOADING_ERROR = 4,
  };

  static inline Handle<LoadingSceneTransition> Instance;

  Handle<GameAssetManager> gameAssetManager;
  std::string sceneToLoad;
  LoadingSceneState loadingSceneState = LoadingSceneState::LOADING_STARTUP;
  std::string firstSceneFolderToLoad;
  std::string currentlyLoadingAssetBundleName;
  bool firstLoad = true;
  bool haveOnDemandAssetPackage = true;
  bool downloadOnDemandAssetPackage = false;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  static constexpr const char* kConsentKey = "downloadOnDemandAssetPackage";
};

}  // namespace hr
