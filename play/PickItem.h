#pragma once
#include <string>
#include <string_view>

#include "core/GameSettings.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class Shadow;
class GameLogicFind;
class TextPanelWorker;

// One findable object: the record the controllers choose by, and the find itself from the tap to
// the object's disappearance.
class PickItem : public Component {
 public:
  // Into the next free cell of the scene's repository, shown first; false when it has none.
  static bool ToRepository(const std::string& id);

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  void Pick();
  void ChangeScore();
  Sequence AnimItem(bool playmoveto);
  void AnimateCoroutineStarter();
  void VerificationItem();
  Sequence DestroyWord();
  void RemoveWordFromTextPanel();
  void DestroyItem();
  Sequence PickDiff();
  void CreateCircle(SceneObject* leftItem, SceneObject* rightItem);
  Sequence ScaleTo(SceneObject* obj);
  void ActivateItemHighlight(bool isHighlight);
  Sequence HighlightImpulse();
  void UpdateText();
  void SetItemTextVisible(bool visible);

  // ---- set in the scene ----
  Handle<SceneObject> lassoGO;
  TemplateRef popUpScorePrefab;
  Handle<SceneObject> particle;
  Handle<SceneObject> diffPair;
  std::string routeStep;
  std::string itemName;
  std::string repoID;
  int group = 0;
  bool isHidden = false;
  bool isCollectible = false;
  bool isPrime = false;
  bool noContour = false;
  Vec3 startPosition;
  Vec3 movetoPosition;
  bool isEntrance = false;
  GameSettings::ItemType type = GameSettings::ItemType::active;
  int fromPass = 0;
  int untilPass = 0;
  Rect thisRect;
  bool isPick = false;
  bool isFindChild = false;

  // ---- run-time state ----
  bool wordRemoved = false;
  float dist = 1.5f;
  float size = 1;
  Handle<SceneObject> textItem;
  Handle<Shadow> highlightOutline;
  int count = 0;

 private:
  void PickInFindScene(GameLogicFind& logic);
  void PickInPairsScene();
  void PickInDifferencesScene();
  TextPanelWorker* TaskList() const;
  void ShowScorePopup(int points);
  void CountCollectible();
  void FlyAway();
  void Announce(GameLogicFind& logic, std::string_view actor);
};

}  // namespace hr
