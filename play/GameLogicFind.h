#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/PlayFlags.h"
#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "play/ExclusiveGroup.h"
#include "play/ObjectList.h"

namespace hr {

class PickItem;
class Text;
class TextPanelWorker;
class UIImage;

// The find controller (find by word, by picture, night mode): chooses this pass's objects, feeds
// the task list and keeps the lists of objects waiting for an entry and in play. The pairs and
// differences controllers derive from it and share its fields.
class GameLogicFind : public Component, public PlayFlags {
 public:
  static inline Handle<GameLogicFind> Instance;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void CheckItemsOnScreen();
  Sequence DisableScoreHolder();

  void InitGameLogic();
  virtual int GetValueForPass(int pass, std::string_view input);
  virtual void CreateSelectedItemsList();
  virtual void DeactivateItem(SceneObject* item);
  virtual void AddRandomItemsToSelectedItems(int maxItems);

  void AddItemsForRoute();
  ObjectList AddItems(const ObjectList& items, const ObjectList* startItems, int maxItems);
  void FillItemsLists(ObjectList& items, ObjectList& usedItems, ObjectList& unusedItems,
                      ObjectList& unusedGroupItems);
  void RemoveInactiveItems();

  bool IsInGroup(const SceneObject* item) const;
  std::vector<const ExclusiveGroup*> GetGroup(const SceneObject* item) const;
  bool ListContainsAnotherGroupItem(const ObjectList& list, const SceneObject* item) const;
  bool SaveInactiveInGroup(const SceneObject* item) const;
  const ExclusiveGroup* GetExclusiveGroupByName(std::string_view name) const;

  void AddSelectedItemsToTextPanel();
  int GetSelectedItemCount(std::string_view itemName) const;
  void ActivateSelectedItems(std::string_view itemName);
  std::string TranslateWord(std::string_view name);
  void AddItemToTextPanel(SceneObject* item);
  std::shared_ptr<Sprite> GetSpriteFromSelectedItemsByItemName(std::string_view itemName) const;
  void SavePlayedItemsToPrefs();

  // The task list on `TextPanel`, else on the scene object "TextPanel".
  TextPanelWorker* TextPanelList() const;

  // ---- set in the scene ----
  bool initOnStart = false;
  bool isFindImage = false;
  ObjectList allActiveItems;
  ObjectList nonselectedItems;
  ObjectList routeItems;
  ObjectList needItems;
  ObjectList firstElements, secondElements, thirdElements, fourthElements;
  std::vector<ExclusiveGroup> exclusiveGroups;
  std::string adjustMaxItemsToFind;
  bool drawInactive = true;
  int drawInactiveLimit = 0;
  std::vector<Rect> rects;
  Vec2 levelSize;
  Handle<SceneObject> TextPanel;
  ObjectList activatedItems;
  Handle<Text> score;
  Handle<Text> multi;
  Handle<Text> scope;
  Handle<UIImage> timerBar;
  Handle<SceneObject> black;
  float maxTimeClick = 15;
  int maxCountPress = 6;
  float maxCountBlack = 3;

  // ---- run-time state ----
  ObjectList currentRouteItems;
  ObjectList selectedItems;
  ObjectList activeItems;
  std::vector<std::string> playedItemsNames;
  Handle<SceneObject> selectedItemToHint;
  int unusedPrimeGroupItemsCount = 0;
  int unusedPrimeItemsCount = 0;
  int itemsToFind = 0;
  int selectedItemsCount = 10;
  bool logicInitialized = false;
  Rect currentRect;
  std::string str;
  int keepPreviewHintCount = 0;
  // The clocks, the multiplier bar and the misses.
  float countClick = 0.8f;
  int countPress = 0;
  bool isStartTimer = false;
  float timeScore = 5;
  float timeScoreFull = 0;
  bool isTimer = false;
  bool stopTimer = false;
  bool isEndGame = false;
  bool isPanorama = false;
  bool dimming = false;
  float timeSpend = 0;
  int time = 0;
  int min = 0;
  float sec = 0;
  float timeClick = 0;
  float countBlack = 0;
  int countBlackScreen = 0;
  // The task list has emptied.
  bool isNullItems = false;
  // The last difference has been announced; it is announced once per scene.
  bool lastItemAnnounced = false;

 protected:
  std::vector<SceneObject*> shadowed_;
  bool batchShadows_ = false;
  // The groups of each object, while a build runs.
  std::unordered_map<const SceneObject*, std::vector<const ExclusiveGroup*>> groupIndex_;
  bool groupIndexed_ = false;
  void IndexGroups();

  void InitCatcher();
  // The countdown to the longest timed-run reward, and the timed replay the shelf asked for.
  void SetupClock();
  void PlayPenalty();
  void ResetMultiplier();

  // Registers this controller as its mode's live instance.
  virtual void RegisterInstance();
  void RegisterIn(int slot);
  void HideWithShadows(SceneObject* object);
  // While a build runs, shadows are hidden in one walk over the siblings at its end.
  void FlushShadows();
  void DrawInactiveFromTables(const std::string& sceneName, int pass);
  int PassCount() const;
  void ShowItemCount();
  void MakePickable(SceneObject* object, bool pickable);
};

}  // namespace hr
