#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class AppController;
class UIImage;

// One location's button on the map ("Level<N>Button"): works out from the saved progress and the
// route whether its location is open, shown and pointed at, draws its stars and counters, and on
// a tap either says the location is locked or starts the change to it.
class SelectLevel : public Component {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void UpdateLevelState();
  void OpenSelectedLevel();
  void ChangeClosedState();
  void SetActiveLevelPointer();
  void SetLevelClosed();
  void SetLevelStarsAndCount();

  // ---- set in the scene ----
  std::string currentLevelName;
  std::string currentLevelKeyName;
  int currentLevelNumber = -1;
  bool levelIsHidden = false;
  bool levelInBunch = false;
  Handle<SceneObject> whiteBackground;
  Handle<SceneObject> backImage;
  Handle<SceneObject> lockImage;
  Handle<SceneObject> starsImage;
  Handle<SceneObject> masteredLevel;
  Handle<SceneObject> countText;
  Handle<SceneObject> indexText;
  Handle<SceneObject> nameText;
  Handle<SceneObject> maxCountText;
  Handle<SceneObject> collectiblesCountText;
  SpriteRef oneStar, twoStar, threeStar;
  std::vector<Handle<UIImage>> stars;
  SpriteRef unlockedSprite;
  bool isScrollMap = true;
  // ---- run-time state ----
  int sceneLevelIndex = 0;
  bool levelIsClosed = true;
  bool levelIsHiddenDefault = false;
  bool isCurrentRouteLevel = false;
  Handle<AppController> appController;

  // "Level12Button" -> 12; none when what is left is no whole number.
  static std::optional<int> NumberFromName(std::string_view objectName);

 private:
  void MarkPointer();
  void CenterMapOnButton();
  // With play modes: the first location loads by list, others open the chooser; true when done.
  bool OpenModeChooser(AppController& app);
  bool broken_ = false;  // a button that names no location does nothing
};

}  // namespace hr
