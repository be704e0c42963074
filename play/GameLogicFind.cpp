/*
 * Works out how many objects this pass asks for and tracks them from waiting, through the task
 * list, to out of play. Awake picks the pass table, InitGameLogic turns it and the level's
 * parameters into itemsToFind and drawInactiveLimit, and the virtual CreateSelectedItemsList then
 * builds the play. An object waits in selectedItems until the text panel takes its word; it then
 * becomes pickable and moves to activeItems, and DeactivateItem takes it out again. Derived
 * controllers reuse this setup and replace the steps that differ.
 */
#include "play/GameLogicFind.h"

#include <algorithm>
#include <map>

#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/BrelUtils.h"
#include "core/GameLogicRegistry.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/PanelLinks.h"
#include "play/PickItem.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "scripting/Panorama.h"

namespace hr {

REGISTER_COMPONENT(GameLogicFind);

namespace {

// Accepts null, so a lookup of an object that may be gone can be passed straight in.
PickItem* Pick(const SceneObject* o) { return o ? o->GetComponent<PickItem>() : nullptr; }

// The name on the task list: the PickItem's itemName, else the object's own name, else an empty
// string for null.
std::string ItemNameOf(const SceneObject* o) {
  auto* p = Pick(o);
  return p ? p->itemName : (o ? o->name() : std::string());
}

std::string Remote(std::string_view key) {
  auto v = HelpFunctions::GetStringConfig(key);
  return v ? *v : std::string();
}

}  // namespace

// Covers the fields set in the scene; run-time state is left out because Awake and InitGameLogic
// build it. Derived controllers call this first and then add their own.
void GameLogicFind::Fields(FieldVisitor& f) {
  f("initOnStart", initOnStart);
  f("isFindImage", isFindImage);
  f("allActiveItems", allActiveItems);
  f("nonselectedItems", nonselectedItems);
  f("routeItems", routeItems);
  f("needItems", needItems);
  f("firstElements", firstElements);
  f("secondElements", secondElements);
  f("thirdElements", thirdElements);
  f("fourthElements", fourthElements);
  f("exclusiveGroups", exclusiveGroups);
  f("adjustMaxItemsToFind", adjustMaxItemsToFind);
  f("drawInactive", drawInactive);
  f("drawInactiveLimit", drawInactiveLimit);
  f("rects", rects);
  f("levelSize", levelSize);
  f("TextPanel", TextPanel);
  f("activatedItems", activatedItems);
  f("skipable", skipable);
  f("score", score);
  f("multi", multi);
  f("scope", scope);
  f("timerBar", timerBar);
  f("black", black);
  f("maxTimeClick", maxTimeClick);
  f("maxCountPress", maxCountPress);
  f("maxCountBlack", maxCountBlack);
}

// The registered test captures this controller and reads activeItems at the time of the call, so
// objects still waiting for a word do not count as in play. The controller must be unregistered
// before it is destroyed.
void GameLogicFind::RegisterIn(int slot) {
  GameLogicRegistry::Register(
      static_cast<GameLogicRegistry::Slot>(slot), *this, *this,
      [this](const SceneObject& o) { return objects::Contains(activeItems, &o); });
}

void GameLogicFind::RegisterInstance() {
  Instance = this;
  RegisterIn(static_cast<int>(GameLogicRegistry::Slot::Find));
}

// A disabled controller never registers, which leaves the slot to others. A table set in the scene
// wins over the remote ones; otherwise the key of the current mode is tried first and the general
// key after it.
void GameLogicFind::Awake() {
  if (!enabled()) return;
  RegisterInstance();
  logicInitialized = false;
  playedItemsNames.clear();
  if (rects.empty()) currentRect = Rect{0, 0, levelSize.x, levelSize.y};
  if (!adjustMaxItemsToFind.empty()) return;
  auto* app = AppController::Instance.get();
  GameType mode = app ? app->gameType : GameType::FindObject;
  std::string table;
  if (GameSettings::haveModes && mode == GameType::FindObjectByImage)
    table = Remote("adjustMaxItemsToFind_Silhouettes");
  else if (GameSettings::haveModes && mode == GameType::DarkMode)
    table = Remote("adjustMaxItemsToFind_Night");
  if (table.empty()) table = Remote("adjustMaxItemsToFind");
  adjustMaxItemsToFind = table;
}

// With initOnStart off, the play is not built here and InitGameLogic has to be called from
// elsewhere.
void GameLogicFind::Start() {
  BrelUtils::BrelDebugOut("GameLogicFind : Start()");
  if (initOnStart) InitGameLogic();
  InitCatcher();
  isPanorama = LiveInstance<Panorama>::Get() != nullptr;
  dimming = HelpFunctions::GetBoolConfig("dimmingByVisibility");
}

// Clears the Find slot only, so a controller registered under another slot needs its own
// OnDestroy.
void GameLogicFind::OnDestroy() {
  GameLogicRegistry::Unregister(GameLogicRegistry::Slot::Find, *this);
}

int GameLogicFind::PassCount() const {
  return HelpFunctions::GetPassCountForLevel(HelpFunctions::GetSceneName(-1));
}

// Reads a table of "pass:value" entries separated by commas and returns the value of the last
// entry whose pass is not above the given one. With "1:5,3:8,6:12", pass 4 takes 5, then 8, skips
// 12 and returns 8. Entries must stand in ascending order of pass, since a later match overwrites
// an earlier one. An empty table, or a pass before the first entry, gives 0.
int GameLogicFind::GetValueForPass(int pass, std::string_view input) {
  int value = 0;
  size_t start = 0;
  while (start <= input.size()) {
    auto comma = input.find(',', start);
    // The last entry has no comma after it; taking the end of the input instead moves start past
    // the size and ends the loop.
    if (comma == std::string_view::npos) comma = input.size();
    auto pair = input.substr(start, comma - start);
    start = comma + 1;
    auto colon = pair.find(':');
    if (colon == std::string_view::npos) {
      // An empty piece, as after a trailing comma, is skipped without a warning.
      if (!pair.empty())
        BrelUtils::BrelDebugWarning("Pass table entry skipped: " + std::string(pair));
      continue;
    }
    auto p = HelpFunctions::ParseInteger(pair.substr(0, colon));
    auto v = HelpFunctions::ParseInteger(pair.substr(colon + 1));
    if (!p || !v) {
      BrelUtils::BrelDebugWarning("Pass table entry skipped: " + std::string(pair));
      continue;
    }
    if (*p <= pass) value = *v;
  }
  return value;
}

// Without a table the present drawInactiveLimit stays. When modes are on, the pass passed in is
// replaced by the one counted for the current mode, and modes outside the listed four read no
// table.
void GameLogicFind::DrawInactiveFromTables(const std::string& sceneName, int pass) {
  auto* app = AppController::Instance.get();
  GameType mode = app ? app->gameType : GameType::FindObject;
  std::string table;
  if (!GameSettings::haveModes) {
    table = Remote("adjustInactiveLimit");
  } else {
    if (mode == GameType::Difference) table = Remote("adjustInactiveLimit_Differences");
    if (table.empty() && (mode == GameType::FindObject || mode == GameType::FindObjectByImage ||
                          mode == GameType::Difference || mode == GameType::DarkMode))
      table = Remote("adjustInactiveLimit");
    int modePass = HelpFunctions::GetPassCountForLevel(sceneName, mode);
    // The count becomes a pass number starting at 1: a count of 2 gives pass 3, and a negative
    // count gives pass 1.
    pass = modePass < 0 ? 1 : modePass + 1;
  }
  if (!table.empty()) drawInactiveLimit = GetValueForPass(pass, table);
}

// The number of objects comes from the pass table if there is one, else from the level's
// parameters, else from the value already held. All settings must be in place before
// CreateSelectedItemsList, which reads them and comes last.
void GameLogicFind::InitGameLogic() {
  BrelUtils::BrelDebugOut("GameLogicFind : InitGameLogicFind()");
  // The panel fit calls again on every screen-size change: the play already built keeps its
  // count and its multiplier, and only the task words follow the new panel.
  if (logicInitialized) {
    if (auto* list = TextPanelList()) list->ArrangeWords();
    return;
  }
  auto* app = AppController::Instance.get();
  std::string sceneName = HelpFunctions::GetSceneName(-1);
  auto params = app ? app->GetLevelParameters(sceneName) : std::nullopt;
  itemsToFind = params ? params->ItemsToFind : itemsToFind;
  int pass = PassCount() + 1;
  GameType mode = app ? app->gameType : GameType::FindObject;
  if (!adjustMaxItemsToFind.empty()) {
    if (!GameSettings::haveModes) {
      itemsToFind = GetValueForPass(pass, adjustMaxItemsToFind);
    } else if (mode != GameType::Pair && mode != GameType::Puzzle) {
      int modePass = HelpFunctions::GetPassCountForLevel(sceneName, mode);
      itemsToFind = GetValueForPass(modePass < 0 ? 1 : modePass + 1, adjustMaxItemsToFind);
    }
  }
  // Leaves before logicInitialized is set, so a later call goes through the whole setup again
  // instead of just arranging the words.
  if (cancelStandardLogic) {
    HelpFunctions::IgnoreClicking(true);
    return;
  }
  countClick = 0.8f;
  logicInitialized = true;
  SetupClock();
  if (params) {
    drawInactive = params->DrawInactive;
    drawInactiveLimit = params->DrawInactiveLimit;
  }
  // A positive limit from the level's parameters takes precedence over the tables.
  if (drawInactiveLimit <= 0) DrawInactiveFromTables(sceneName, pass);
  CreateSelectedItemsList();
}

bool GameLogicFind::IsInGroup(const SceneObject* item) const {
  return std::any_of(exclusiveGroups.begin(), exclusiveGroups.end(),
                     [item](const ExclusiveGroup& g) { return g.Holds(item); });
}

// Uses the prepared index while a build runs and scans the groups otherwise. The pointers lead
// into exclusiveGroups, so they are valid only until that vector changes.
std::vector<const ExclusiveGroup*> GameLogicFind::GetGroup(const SceneObject* item) const {
  if (groupIndexed_) {
    auto it = groupIndex_.find(item);
    return it == groupIndex_.end() ? std::vector<const ExclusiveGroup*>{} : it->second;
  }
  std::vector<const ExclusiveGroup*> out;
  for (const auto& g : exclusiveGroups)
    if (g.Holds(item)) out.push_back(&g);
  return out;
}

// The item is itself a member of its groups, so the answer is also true when the list already
// holds it. A caller that cares about this has to test for the item first, as the differences draw
// does.
bool GameLogicFind::ListContainsAnotherGroupItem(const ObjectList& list,
                                                 const SceneObject* item) const {
  for (const auto* g : GetGroup(item))
    for (const auto& m : g->GroupItems)
      if (objects::Present(m) && objects::Contains(list, m.get())) return true;
  return false;
}

// For an item in several groups the first one decides; an item in no group gives false.
bool GameLogicFind::SaveInactiveInGroup(const SceneObject* item) const {
  auto groups = GetGroup(item);
  return !groups.empty() && groups.front()->SaveInactive;
}

const ExclusiveGroup* GameLogicFind::GetExclusiveGroupByName(std::string_view name) const {
  for (const auto& g : exclusiveGroups)
    if (g.Group == name) return &g;
  return nullptr;
}

// A TextPanel without a list component also falls through to the search by name. The result can be
// null, so callers test it.
TextPanelWorker* GameLogicFind::TextPanelList() const {
  if (auto* panel = objects::Present(TextPanel))
    if (auto* list = panel->GetComponent<TextPanelWorker>()) return list;
  auto* named = SceneObject::Find("TextPanel");
  return named ? named->GetComponent<TextPanelWorker>() : nullptr;
}

// The object must not be null, but its button and its image may each be missing. Both are switched
// together so that they agree.
void GameLogicFind::MakePickable(SceneObject* object, bool pickable) {
  if (auto* button = object->GetComponent<Button>()) button->interactable = pickable;
  if (auto* image = object->GetComponent<UIImage>()) image->raycastTarget = pickable;
}

void GameLogicFind::AddSelectedItemsToTextPanel() {
  BrelUtils::BrelDebugOut("GameLogicFind : AddSelectedItemsToTextPanel");
  auto* list = TextPanelList();
  if (!list) return;
  // The loop walks a copy, because ActivateSelectedItems erases from selectedItems on the way.
  ObjectList waiting = selectedItems;
  // Counted once: a name's count only changes when its own entry is added, and a second add of
  // that name is ignored by the list.
  std::map<std::string, int, std::less<>> counts;
  for (const auto& h : waiting)
    if (auto* p = Pick(objects::Present(h))) ++counts[p->itemName];
  // With cup, cup and key waiting, the first cup enters its word with a count of 2 and both cups
  // go into play; the second cup's add then changes nothing. Objects whose word was not added stay
  // in selectedItems for a later call.
  for (const auto& h : waiting) {
    auto* o = objects::Present(h);
    auto* p = Pick(o);
    if (!p) continue;
    std::string name = p->itemName;
    auto r = list->TryAddWord(name, TranslateWord(name), counts[name]);
    if (r == TextPanelWorker::AddWordResult::WasAdded) ActivateSelectedItems(name);
  }
  list->ArrangeWords();
}

// Counts the objects still waiting, not those already in activeItems.
int GameLogicFind::GetSelectedItemCount(std::string_view itemName) const {
  return static_cast<int>(
      std::count_if(selectedItems.begin(), selectedItems.end(), [itemName](const auto& h) {
        auto* p = Pick(objects::Present(h));
        return p && p->itemName == itemName;
      }));
}

void GameLogicFind::ActivateSelectedItems(std::string_view itemName) {
  BrelUtils::BrelDebugOut("GameLogicFind : ActivateSelectedItems - " + std::string(itemName));
  // Going backwards keeps the indices still to be visited valid after an erase: for cup, key, cup
  // it takes index 2, then 0, and leaves key. The objects therefore reach activeItems in reverse
  // order.
  for (int i = static_cast<int>(selectedItems.size()) - 1; i >= 0; --i) {
    auto* o = objects::Present(selectedItems[size_t(i)]);
    auto* p = Pick(o);
    if (!p || p->itemName != itemName) continue;
    MakePickable(o, true);
    activeItems.push_back(o);
    selectedItems.erase(selectedItems.begin() + i);
  }
}

// Falls back to the untranslated name so that the panel does not show a blank word. The result
// also stays in the shared member str until the next call.
std::string GameLogicFind::TranslateWord(std::string_view name) {
  std::string text =
      HelpFunctions::GetText(name, HelpFunctions::GetVarFromGamemap("#markedTextColor"));
  str = text.empty() ? std::string(name) : text;
  return str;
}

// Raises the count of an entry that already carries the name, else tries to add a new word.
// Without a text panel nothing changes, not even selectedItemsCount.
void GameLogicFind::AddItemToTextPanel(SceneObject* item) {
  if (!item) return;
  BrelUtils::BrelDebugOut("GameLogicFind : AddItem " + item->name());
  auto* list = TextPanelList();
  if (!list) return;
  std::string name = ItemNameOf(item);
  if (auto* entry = list->GetElementWithName(name, true)) {
    BrelUtils::BrelDebugOut(item->name() + " already exist, increase counter");
    if (auto* task = entry->GetComponent<TaskObjectScript>()) {
      ++task->Count;
      task->UpdateText();
      list->ResizeText(entry, task);
    }
    MakePickable(item, true);
    activeItems.push_back(item);
  } else {
    auto r = list->TryAddWord(name, TranslateWord(name), 1);
    const char* result = r == TextPanelWorker::AddWordResult::WasAdded  ? "WasAdded"
                         : r == TextPanelWorker::AddWordResult::Ignored ? "Ignored"
                                                                        : "NoFreeSpace";
    BrelUtils::BrelDebugOut(item->name() + " TryAddWord result = " + result);
    if (r == TextPanelWorker::AddWordResult::WasAdded) {
      MakePickable(item, true);
      activeItems.push_back(item);
    } else {
      // The word was not taken, so the object waits here, without being made pickable, until
      // AddSelectedItemsToTextPanel tries again.
      selectedItems.push_back(item);
    }
    if (auto picture = HelpFunctions::GetSpriteName(item); !picture.empty())
      playedItemsNames.push_back(picture);
  }
  // Waiting objects are counted too, which is why DeactivateItem lowers the count when it removes
  // one that is still waiting.
  ++selectedItemsCount;
  list->ArrangeWords();
}

// The count drops here just for an object that was still waiting; taking one out of activeItems
// leaves selectedItemsCount as it is. The object stops being pickable with or without a text
// panel.
void GameLogicFind::DeactivateItem(SceneObject* item) {
  if (!item) return;
  objects::Remove(activeItems, item);
  if (objects::Contains(selectedItems, item)) {
    objects::Remove(selectedItems, item);
    --selectedItemsCount;
  }
  if (auto* list = TextPanelList()) {
    list->RemoveComponent(list->GetElementWithName(ItemNameOf(item), false));
    MakePickable(item, false);
    list->ArrangeWords();
  } else {
    MakePickable(item, false);
  }
}

// Searches activeItems, not the waiting objects. The first object with the name decides, so the
// result is null if that one has no image, even when another has.
std::shared_ptr<Sprite> GameLogicFind::GetSpriteFromSelectedItemsByItemName(
    std::string_view itemName) const {
  for (const auto& h : activeItems) {
    auto* o = objects::Present(h);
    auto* p = Pick(o);
    if (!p || p->itemName != itemName) continue;
    auto* image = o->GetComponent<UIImage>();
    return image ? image->sprite.sprite : nullptr;
  }
  return nullptr;
}

// Stores the names gathered while the play was built; Awake clears the list so that they do not
// carry over from an earlier run.
void GameLogicFind::SavePlayedItemsToPrefs() {
  HelpFunctions::SetPlayedItemsForLevel(HelpFunctions::GetSceneName(-1), playedItemsNames);
}

// Shows the starting state, for example "0/12" when itemsToFind is 12, so itemsToFind must be
// settled before the call. A scene without the counter panel is skipped.
void GameLogicFind::ShowItemCount() {
  auto* resizer = LiveInstance<panel::GUIPanelResizer>::Get();
  auto* counter = resizer ? objects::Present(resizer->itemCountPanelObject()) : nullptr;
  if (!counter) return;
  if (auto* text = counter->GetComponentInChildren<Text>(true))
    text->setText("0/" + std::to_string(itemsToFind));
}

}  // namespace hr
