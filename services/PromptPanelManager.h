#pragma once
#include <string>
#include <vector>

#include "core/GameType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class SceneObject;

// The end screen's card that suggests one thing to do next: rate the game, look at one of our
// other games, try another play mode of this location, or else replay it under its preview.
class PromptPanelManager : public Component {
 public:
  enum class PromptType { Rate = 0, CrossPromo = 1, Mode = 2, None = 3 };

  void Fields(FieldVisitor& f) override;
  void Start() override;

  void SetupPromptPanel();
  void PressPromptButton();

  PromptType type = PromptType::None;
  Handle<SceneObject> promptImage;
  Handle<SceneObject> titleText;
  Handle<SceneObject> descriptionText;
  Handle<SceneObject> locationImage;
  SpriteRef rateSprite;
  SpriteRef differenceModeSprite, darkModeSprite, contourModeSprite, puzzleModeSprite;
  std::vector<SpriteRef> crossPromoImages;
  std::string currentPromoID;
  GameType currentMode = GameType::FindObject;
  bool crossPromoShown = false;

 private:
  PromptType Choose();
  bool RateIsDue();
  bool CrossPromoIsDue();
  bool ModeIsDue();
  void Fill();
  void ShowCard(bool card);
  void SetPicture(const std::shared_ptr<Sprite>& sprite);
  void SetTexts(const std::string& title, const std::string& description);
  void PressCrossPromo();
  void PressMode();
};

}  // namespace hr
