#pragma once
#include <string>
#include <vector>

#include "core/KeyRouteTargets.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// The card that promotes one of our other games: once as the loading screen's farewell
// ("LastDialog"), and as the hint-bonus offers ("InstantHintBonusDialog", "PhotoHintBonusDialog")
// that give a hint bonus for a visit to the game's store page.
class HintBonusPanelManager : public Component, public keys::HintBonusPanelManager {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;

  void DownloadButton() override;
  void CloseButton() override;
  void NoButton() override;
  void SetupPromoGraphics();
  Sequence LoadSceneAssync();

  Handle<SceneObject> titleText;
  Handle<SceneObject> description1Text;
  Handle<SceneObject> iconImage;
  // One picture per row of our titles' table.
  std::vector<SpriteRef> iconSprites;
  // The two ways out: the card's own close, and the decline that goes on with the change.
  Handle<SceneObject> closeButton;
  Handle<SceneObject> noButton;

  std::string currentPromoID;
  std::string itemID;
  bool isEndscreenDialog = false;
  bool loadSceneInProgress = false;

 private:
  void GrantBonus();
  // Off the dialog stack, destroyed.
  void Dismiss();
  bool holdsChange_ = false;
};

}  // namespace hr
