/*
 * Registers itself as the single asset-pack loader at creation and reads the player's stored
 * download consent.
 */
#include "core/LoadingSceneTransition.h"

#include "core/GameSettings.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace hr {

void LoadingSceneTransition::Fields(FieldVisitor& f) { f("gameAssetManager", gameAssetManager); }

void LoadingSceneTransition::Awake() {
  // The first instance wins; a later one destroys itself before it touches the slot.
  if (Instance || !GameSettings::useAssetBundles) {
    Destroy();
    return;
  }
  Instance = this;
  if (!gameAssetManager) gameAssetManager = GetComponent<GameAssetManager>();
  // Without preferences, or with any stored text other than "true", consent counts as not given.
  downloadOnDemandAssetPackage = Engine::prefs && Engine::prefs->GetString(kConsentKey) == "true";
  haveOnDemandAssetPackage =
      gameAssetManager && !gameAssetManager->ondemandAssetPackNameList.empty();
}

void LoadingSceneTransition::OnDestroy() {
  // A rejected duplicate must not empty the slot of the instance that stays.
  if (Instance.get() == this) Instance = nullptr;
}

REGISTER_COMPONENT(LoadingSceneTransition);

}  // namespace hr
