#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameSettings.h"
#include "core/KeyRouteTargets.h"
#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "play/PanelLinks.h"

namespace hr {

class GUIParameters;
class HintInfoManager;
class Text;
class UIImage;

// The in-scene button panel of a location, on "GuiPanel": the menu and pause dialog, the drawer
// toggle, the end screen's replay and next, the skip, and the task-word choice mode.
class GameButtonsPanel : public Component,
                         public keys::GameButtonsPanel,
                         public panel::GameButtonsPanel {
 public:
  // Never cleared: it reads as empty once the panel went with its scene.
  static inline Handle<GameButtonsPanel> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  void Menu() override;
  void MenuOpenOrClose();
  void CloseMenuIfNeeded();
  void OpenMainMenu() override;
  void MenuButtonClickAfterLevelEnd();
  void OpenPanel(SceneObject* panel);
  void ClosePanel(SceneObject* panel);
  void Replay();
  void InvokeReplay();
  void Next();
  void InvokeNext();
  void Skip();
  // A location left unplayed, by skip or time jump: when the route points at it, it counts as
  // finished without stars and the route moves on; then the scene's completion is raised.
  static void FinishSkippedLocation();
  // Past the map to the next location when the map is skipped or the route has ended, else the
  // map.
  static void LeaveSkippedLocation();
  void RemoveWordsHighlightingIfNeeded();
  void LightItem(bool value) override;

  // The hint: a lasso on one thing to do next, or a repaired puzzle piece, then the cooldown.
  void HintButton() override;
  void DoHintObj(SceneObject* target, bool scroll, bool repositoryForm);
  void DeactivateTimer();
  void StopsHintBlockTimer();
  void AdjustZooming(GUIParameters* source, const ScreenSizeEventArgs& args);
  void PuzzleSwitchHits();
  Sequence PuzzleRotateHits();

  // The photo hint: the picture of an object to find, for 5 s.
  void OnButtonClickScope() override;
  void textItemClick(std::string_view itemName) override;
  void CheckSpecialItems();
  void SetPhotoHint();
  void CloseLight();
  Sequence ClosePhotoHint();

  // Brings the target into sight: the panorama's panel or a layer's, else the zoomable canvas.
  void ScrollMoveToObj(SceneObject* target, float delay);
  Sequence movePanel(Handle<SceneObject> panel, Vec2 start, Vec2 end, float time, float delay);

  bool drawerIsOpen() const override { return drawerOpen; }
  bool scrollBarMoves() const override { return moveScrollBar; }
  int hintsGiven() const override { return countHint; }
  SceneObject* prescriptPanelObject() const override { return prescriptPanel.get(); }

  TemplateRef ovalTemplate;
  Handle<SceneObject> drawer;
  Handle<SceneObject> photoHintBG;
  Handle<UIImage> photoHintImage;
  Handle<SceneObject> pausePanel;
  Handle<SceneObject> modePanel;
  Handle<SceneObject> skipButton;
  Handle<SceneObject> WallGO;
  Handle<SceneObject> prescriptPanel;
  Handle<SceneObject> hintButton;
  Handle<Text> timer;
  SpriteRef hintButtonEmptySprite;
  SpriteRef hintButtonSprite;
  SpriteRef drawerOpenMenuSprite;
  SpriteRef drawerClosedMenuSprite;
  Handle<SceneObject> activityIndicator;
  int countHint = 0;
  int countScope = 0;
  bool drawerOpen = false;
  bool moveScrollBar = false;
  bool lightItem = false;
  int timeout = 0;
  bool delayReplay = false;
  bool delayNext = false;
  GameSettings::LevelType levelType = GameSettings::LevelType::Find;

  bool useHints = false;
  bool blockUseHints = false;
  Handle<SceneObject> hintObj;
  Handle<SceneObject> hintInfoPanel;
  Handle<HintInfoManager> hintInfoScript;
  // The objects the last hint lassoed.
  Handle<SceneObject> hintedObject;
  Handle<SceneObject> anotherHintedObject;

  // The kind of location a running game type makes.
  static GameSettings::LevelType LevelTypeFor(int gameType);

 private:
  Sequence MoveScrollBar();
  Sequence HintBlockTimer();
  Sequence HintCooldownBlock();
  Sequence DeleteOval(Handle<SceneObject> lasso);
  // The hint tutorials' component while their panel is shown.
  HintInfoManager* Tutorials() const;
  bool HintFind();
  bool HintPair();
  bool HintDifference();
  bool HintPuzzle();
  // The repository's slots: a fitting object lassoed with its slot, or a wrong one sent home.
  bool HintSlots(bool switchedOnOnly, SceneObject*& slot, SceneObject*& object);
  void Remember(SceneObject* target);
  Sequence LoadScene();
  void PutMenuSprite(const SpriteRef& sprite);

  Subscription screenSizeChanged_;
  // A skip leaves the location once, however often it is pressed.
  bool skipping_ = false;
  SequenceHandle countdown_;
  SequenceHandle photoClose_;
  // One movement per panel: a new one stops the earlier.
  std::vector<std::pair<Handle<SceneObject>, SequenceHandle>> moves_;
};

}  // namespace hr
