#pragma once
#include <vector>

#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "play/PanelLinks.h"

namespace hr {

class GUIParameters;

// Fits the in-scene panel on "GuiPanel" to the screen: the share of the screen height its bottom
// row takes (from the screen's height in inches), the row's buttons, the level panels above it,
// the smallest zoom of the level view, the repository and the task panel; then starts the game
// logic. Runs on the first frame and again on every screen-size change.
class GUIPanelResizer : public Component, public panel::GUIPanelResizer {
 public:
  // The canvas of the panel is this many units wide whatever the screen.
  static constexpr float kCanvasWidth = 800;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitGUIPanelResizer(GUIParameters* source, const ScreenSizeEventArgs& args);
  void ResizeGUI();
  void ResizeRepository() override;
  float GetBottomPanelHeightInPercent() const { return bottomPanelHeightInPercent; }

  SceneObject* itemCountPanelObject() const override { return ItemCountPanel.get(); }
  SceneObject* textPanelObject() const override { return TextPanel.get(); }

  // The panel share for a screen this many inches high.
  float PanelShare(float heightInInches) const;

  Handle<SceneObject> MenuImage;
  Handle<SceneObject> BottomPanel;
  Handle<SceneObject> TaskPanel;
  Handle<SceneObject> LevelPanel;
  Handle<SceneObject> SecondLevelPanel;
  Handle<SceneObject> FirstLevelPanel;
  Handle<SceneObject> MenuButton;
  Handle<SceneObject> HintButton;
  Handle<SceneObject> ScopeButton;
  Handle<SceneObject> ScopeBack;
  Handle<SceneObject> SplitImage;
  Handle<SceneObject> ItemCountPanel;
  Handle<SceneObject> RepositoryPanel;
  Handle<SceneObject> TextPanel;
  Handle<SceneObject> ExtraHintPanel;

  float minHeightInInch = 3;
  float maxHeightInInch = 10;
  float minHeightInPercent = 0.15f;
  float maxHeightInPercent = 0.11f;
  float panelSizeMultiplier = 1;
  Vec2 panelVerticalOffset{};
  Vec2 panelHorizontalOffset{};
  float menuSizeMultiplier = 1;
  Vec2 menuAnchoredPosition{};
  Vec2 menuStartSize{};
  float hintSizeMultiplier = 1;
  Vec2 hintAnchoredPosition{};
  Vec2 hintStartSize{};
  float scopeSizeMultiplier = 1;
  Vec2 scopeAnchoredPosition{};
  Vec2 scopeStartSize{};
  float counterSizeMultiplier = 1;
  Vec2 counterAnchoredPosition{};
  Vec2 counterStartSize{};
  bool ignorePanelSize = false;
  bool ignoreRepositorySize = false;
  float levelPanelSize = 0;
  float repositorySizeMultiplier = 0.85f;
  float repositoryCellSizeMultiplier = 1;
  float repositorySpacingSizeMultiplier = 0.25f;
  Vec2 repositoryVerticalOffset{};
  Vec2 repositoryHorizontalOffset{};
  float taskPanelMultiplier = 0.85f;
  float taskPanelMenuMultiplier = 1;
  float taskPanelHintMultiplier = 1;
  float taskPanelRepositoryMultiplier = 1;
  float taskPanelScopeMultiplier = 0;
  float taskPanelScopeLeft = 0;
  float taskPanelCounterMultiplier = 0;
  Vec2 taskPanelVerticalOffset{};
  Vec2 taskPanelHorizontalOffset{};
  Vec2 extraHintModifier{1, 1};
  SpriteRef menuButtonXBoxImage;
  SpriteRef scopeButtonXBoxImage;
  SpriteRef emptyHintButtonXBoxImage;
  SpriteRef fullHintButtonXBoxImage;
  float menuButtonSize = 0;
  float hintButtonSize = 0;
  float scopeButtonSize = 0;
  float counterSize = 0;
  float scopeBGSize = 0;
  Handle<GUIParameters> guiParams;
  std::vector<Handle<SceneObject>> parallax;
  bool firstTime = true;
  bool startEnds = false;
  float screenDPI = 0;
  float screenWidth = 0;
  float screenHeight = 0;
  float bottomPanelHeightInPercent = 0;
  float sizeMultiplier = 0;

 private:
  struct ButtonFit {
    float multiplier;
    float* size;
    Vec2* startPosition;
    Vec2* startSize;
    bool* started;
  };
  // False when the object has no picture to size it by.
  bool FitButton(SceneObject& button, const ButtonFit& fit);
  void FitButtons();
  void FitLevelPanels(float share);
  void FitExtraHintPanel(float unitsHigh, float share);
  void UseGamepadPictures();
  float RowHeight() const;

  Subscription screenSizeChanged_;
  // Whether each button's start position and size were taken (at the first fit that showed it).
  bool menuStarted_ = false, hintStarted_ = false, scopeStarted_ = false, counterStarted_ = false;
};

}  // namespace hr
