/*
 * Runs the repository bar from the first entry added to the end of the scene. AddItemToRepository
 * fills a cell and moves repoIndex past it; a press on the bar then hands the nearest entry to its
 * TransformKeys, and movingObj remembers it until the release. CheckKeysAtPosition compares the
 * slots with what they hold and, once they all match, starts StandardEnd unless a rule takes over
 * a hashed scene. Setting endGame stops the clock and makes later checks do nothing. The time in
 * min and sec becomes the score if there is none yet.
 */
#include "play/RepositoryCatcher.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <pugixml.hpp>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/LiveInstance.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/EndGame.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/PanelLinks.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryDescription.h"
#include "play/TextPanelWorker.h"
#include "play/TransformKeys.h"
#include "scripting/GamePlayManager.h"

namespace hr {

REGISTER_COMPONENT(RepositoryCatcher);

namespace {

TransformKeys* KeyOf(const SceneObject* o) {
  return o ? o->GetComponent<TransformKeys>() : nullptr;
}

// A point of the panel's plane measured from the panel's lower-left corner.
Vec2 FromLowerLeft(const RectTransform& panel, Vec2 local) {
  // The local point is measured from the pivot. On a 400 by 100 panel with a centred pivot, (-200,
  // -50) becomes (0, 0).
  return local + Vec2::Scale(panel.pivot, panel.size());
}

}  // namespace

void RepositoryCatcher::Fields(FieldVisitor& f) {
  f("repoSlots", repoSlots);
  f("repoItems", repoItems);
  f("locks", locks);
  f("slots", slots);
  f("repoIndex", repoIndex);
  f("stage", stage);
  f("time", time);
  f("isHashed", isHashed);
}

void RepositoryCatcher::Awake() {
  Instance = this;
  RepositoryQueries::Register(*this, *this);
}

// Undoes the registration made in Awake, so script queries are not left pointing at a destroyed
// bar.
void RepositoryCatcher::OnDestroy() { RepositoryQueries::Unregister(*this); }

Vec2 RepositoryCatcher::PointerPosition() {
  auto* services = Engine::services;
  // With a joystick present, the cursor service replaces the mouse as the source of the position.
  if (HelpFunctions::JoystickPresent() && services && services->cursor)
    return services->cursor->position();
  return Input::Current().mousePosition();
}

void RepositoryCatcher::RelayoutHud() {
  if (!LiveInstance<panel::GameButtonsPanel>::Get()) return;
  if (auto* resizer = LiveInstance<panel::GUIPanelResizer>::Get()) resizer->ResizeRepository();
}

bool RepositoryCatcher::RiseEvent(Rule::EventType type, std::string_view actor) {
  auto* rules = GamePlayManager::Instance.get();
  // Without a rule manager the answer is false, so callers carry on with their standard behaviour.
  return rules && rules->RiseEvent(type, HelpFunctions::GetSceneName(-1), actor);
}

// ---- adding ----

void RepositoryCatcher::ReadDescription() {
  auto text = HelpFunctions::LoadAsset<std::string>(RepositoryDescription::kPath);
  // If the asset cannot be loaded, the description read earlier, if there was one, stays in use.
  if (!text) return;
  auto doc = std::make_shared<pugi::xml_document>();
  RepositoryDescription::Parse(*doc, *text);
  xmlRepository = std::move(doc);
}

void RepositoryCatcher::AddItemToRepository(const std::string& repoID, int index,
                                            std::string image1, std::string image2) {
  ReadDescription();
  // An index of -1 means the next cell. An explicit index moves the counter as well: after adding
  // at 2, the next default entry goes to 3.
  int i = index != -1 ? index : repoIndex;
  auto* cell = i >= 0 && size_t(i) < repoSlots.size() ? repoSlots[size_t(i)].get() : nullptr;
  auto* entry = i >= 0 && size_t(i) < repoItems.size() ? repoItems[size_t(i)].get() : nullptr;
  auto* key = KeyOf(entry);
  // Checked before anything changes, so a refused entry leaves repoIndex and the cells as they
  // were.
  if (!cell || !key) {
    BrelUtils::BrelDebugError("RepositoryCatcher : no cell " + std::to_string(i) + " for " +
                              repoID + "; the entry is left out");
    return;
  }
  repoIndex = i;
  cell->SetActive(true);
  entry->setName(repoID);
  key->repoID = repoID;
  key->index = i;
  if (xmlRepository) {
    RepositoryPictures pictures;
    // The caller's picture goes in as the starting value, and whatever Read leaves there is used.
    pictures.image = image1;
    RepositoryDescription::Read(*xmlRepository, repoID, pictures);
    image1 = pictures.image;
    for (auto& [slot, picture] : pictures.bySlot)
      key->activeImagesBySlot.insert_or_assign(slot, picture);
  }
  SetPictures(*key, image1, image2);
  // There may be fewer locks than cells; a cell without one simply opens with no fade.
  if (size_t(i) < locks.size())
    if (auto* lock = locks[size_t(i)].get()) StartSequence(LockFadeOut(lock), "lockFade");
  repoIndex = i + 1;
  if (LiveInstance<panel::GameButtonsPanel>::Get()) {
    // Runs after the cell is active so that the bar is fitted with the new entry in it; the word
    // list is arranged after that resize.
    RelayoutHud();
    auto* resizer = LiveInstance<panel::GUIPanelResizer>::Get();
    auto* panelObject = resizer ? resizer->textPanelObject() : nullptr;
    if (auto* list = panelObject ? panelObject->GetComponent<TextPanelWorker>() : nullptr)
      list->ArrangeWords();
  }
  ShowTutorial(repoID);
}

void RepositoryCatcher::SetPictures(TransformKeys& key, const std::string& image1,
                                    const std::string& image2) {
  auto* image = key.GetComponent<UIImage>();
  auto load = [](const std::string& path) {
    return path.empty() ? nullptr : HelpFunctions::LoadAsset<Sprite>(path);
  };
  // A hashed scene takes both pictures from the caller, image1 for the bar and image2 as the
  // active picture, and an empty path clears the picture.
  if (isHashed) {
    if (image) image->SetSprite(load(image1));
    key.activeImage.sprite = load(image2);
    return;
  }
  if (!image) return;
  // Elsewhere a picture named after the entry wins, for example Images/Repository/lamp for the id
  // lamp, then image1. If neither exists, the present picture stays.
  std::string own = "Images/Repository/" + key.repoID;
  if (HelpFunctions::CheckForExist(own))
    image->SetSprite(load(own));
  else if (!image1.empty() && HelpFunctions::CheckForExist(image1))
    image->SetSprite(load(image1));
}

void RepositoryCatcher::ShowTutorial(const std::string& repoID) {
  auto* prefs = Engine::prefs;
  // The stored preference limits the hint to one showing, across scenes as well. It is written
  // below once an active slot is found waiting for this entry.
  if (slots.empty() || !prefs || prefs->HasKey("showRepositoryTutorial")) return;
  bool waited = false;
  for (auto& s : slots) {
    auto* place = s.get() ? s->GetComponent<PlaceKeysController>() : nullptr;
    if (place && place->IsActive() && place->Waits(repoID)) waited = true;
  }
  // One bubble however many slots wait: only one is ever closed.
  if (!waited) return;
  prefs->SetInt("showRepositoryTutorial", 1);
  auto* app = AppController::Instance.get();
  auto* first = repoSlots.empty() ? nullptr : repoSlots.front().get();
  if (app && first)
    app->CreatePopupBubble(first, "Drag and drop the object", "RepositoryTutorial", 0, 0, -1, true);
}

Sequence RepositoryCatcher::LockFadeOut(Handle<SceneObject> curLock) {
  while (auto* lock = curLock.get()) {
    co_await Wait::EndOfFrame();
    // The lock may be destroyed during the wait, so the handle is read again before its image is
    // touched.
    lock = curLock.get();
    auto* image = lock ? lock->GetComponent<UIImage>() : nullptr;
    if (!image) break;
    // From full opacity this takes about twenty frames. The pace follows frames, not elapsed time.
    float alpha = image->color.a - 0.05f;
    image->color = Color{1, 1, 1, alpha < 0 ? 0 : alpha};
    if (alpha <= 0) break;
  }
  if (auto* lock = curLock.get()) lock->SetActive(false);
}

// ---- taking an entry out by the bar ----

void RepositoryCatcher::OnMouseDown() {
  // One drag at a time: while some key is already being carried, a press on the bar does nothing.
  if (TransformKeys::Instance.get()) return;
  auto* panel = gameObject().rect();
  Vec2 local;
  if (!panel || !Canvas::ScreenPointToLocal(gameObject(), PointerPosition(), local)) return;
  Vec2 press = FromLowerLeft(*panel, local);
  BrelUtils::BrelDebugWarning("REPO_CATCHER : local: x=" + std::to_string(press.x) +
                              " y=" + std::to_string(press.y));
  Vec2 size = panel->size();
  SceneObject* winner = nullptr;
  float best = std::numeric_limits<float>::max();
  // The press need not hit an entry. The one whose centre is closest wins, and entries whose
  // centre lies outside the panel do not compete.
  for (auto* entry : repoItemsName()) {
    auto* rt = entry->rect();
    if (!entry->activeSelf() || !rt) continue;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // The mean of the four world corners gives the centre wherever the pivot is, and it is then
    // converted to the same panel coordinates as the press.
    Vec2 centre{(corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4,
                (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4};
    Vec2 at = FromLowerLeft(*panel, panel->InverseTransformPoint(centre));
    std::string where = "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    if (at.x < 0 || at.x > size.x || at.y < 0 || at.y > size.y) {
      BrelUtils::BrelDebugOut("REPO_CATCHER : item OUT of the repo name=" + entry->name() +
                              "  positionInRepo=" + where);
      continue;
    }
    BrelUtils::BrelDebugOut("REPO_CATCHER : item IN the repo name=" + entry->name() +
                            "  positionInRepo=" + where);
    float d = std::hypot(at.x - press.x, at.y - press.y);
    if (d < best) best = d, winner = entry;
  }
  if (!winner) {
    BrelUtils::BrelDebugWarning("REPO_CATCHER : no items to move");
    return;
  }
  BrelUtils::BrelDebugOut("REPO_CATCHER : selected item " + winner->name() +
                          " dst=" + std::to_string(best));
  auto* key = KeyOf(winner);
  // A disabled key ends the attempt; the next nearest entry is not tried instead.
  if (!key || !key->enabled()) {
    BrelUtils::BrelDebugOut("REPO_CATCHER : no enabled actors");
    return;
  }
  Vec2 world = panel->TransformPoint(local);
  // The entry jumps to the press point before the drag begins and keeps its own depth.
  winner->transform().setPosition({world.x, world.y, winner->transform().position().z});
  movingObj = winner;
  key->OnBeginDrag();
}

void RepositoryCatcher::OnMouseUp() {
  // A key disabled during the drag gets no OnEndDrag, but movingObj is cleared either way, so a
  // second release for the same drag has no effect.
  if (auto* key = KeyOf(movingObj.get()); key && key->enabled()) key->OnEndDrag();
  movingObj = nullptr;
}

// ---- every frame ----

void RepositoryCatcher::Update() {
  auto& input = Input::Current();
  // On devices without a mouse the end of the touch is also watched here, so the drag ends even if
  // no pointer-up event reaches the bar.
  if (!input.mousePresent() && input.touchCount() > 0 && movingObj.get() &&
      input.GetTouch(0).phase == TouchPhase::Ended)
    OnMouseUp();
  if (endGame || !time.get()) return;
  sec += Time::deltaTime();
  if (sec >= 60) {
    sec = 0;
    ++min;
  }
  time->setText(ClockText(min, sec));
}

// For example, 3 minutes and 7.4 seconds give 03:07.
std::string RepositoryCatcher::ClockText(int minutes, float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02ld", minutes, std::lround(seconds));
  return buf;
}

// ---- completion ----

void RepositoryCatcher::CheckKeysAtPosition() {
  // Null slots are skipped, while the first slot that is empty or holds the wrong entry ends the
  // check. With no slots at all, nothing is missing and the check passes.
  for (auto& s : slots) {
    auto* slot = s.get();
    if (!slot) continue;
    auto* place = slot->GetComponent<PlaceKeysController>();
    auto* held = slot->GetComponentInChildren<TransformKeys>();
    if (!place || !held || !place->keyAtThePlace.get() || !place->Waits(held->repoID)) return;
  }
  // Keys moved in again after the end began change nothing.
  if (endGame) return;
  if (isHashed) {
    // The entries are locked before the rule is asked, so they stay put even when it takes over
    // and StandardEnd does not run.
    BlockHash();
    if (RiseEvent(Rule::ET_didLastHashPutOnPlace, {})) return;
  }
  StartSequence(StandardEnd(), "end");
}

// Freezes the entries that sit in slots; those still in the bar or being carried keep their state.
void RepositoryCatcher::BlockHash() {
  for (auto& e : repoItems)
    if (auto* key = KeyOf(e.get()); key && key->currentState == TransformKeys::ItemState::inSlot)
      key->isTargetable = false;
}

Sequence RepositoryCatcher::StandardEnd() {
  // Set before the wait, so the clock stands still and further checks are ignored while the
  // message shows.
  endGame = true;
  if (AppController::ShowAutoWellDoneForLevel(HelpFunctions::GetSceneName(-1))) {
    // The modes are tried in turn for a word list to carry the message. The puzzle's own text is
    // the fallback when none of them offers one.
    GameLogicFind* logic = GameLogicFind::Instance.get();
    if (!logic) logic = GameLogicDifference::Instance.get();
    if (!logic) logic = GameLogicFindPair::Instance.get();
    if (auto* list = logic ? logic->TextPanelList() : nullptr)
      list->DisplayText(true, "Well done!");
    else if (auto* puzzle = GameLogicPuzzle::Instance.get(); puzzle && puzzle->findText.get())
      puzzle->findText->setText(LanguageController::TextOf("Well done!"));
  }
  // Leaves the message on screen for two seconds before the closing dialog.
  co_await Wait::Seconds(2);
  SetScoreAndEndGame();
}

void RepositoryCatcher::SetScoreAndEndGame() {
  auto* app = AppController::Instance.get();
  // A score that is already set is kept. Otherwise 2 minutes and 35.8 seconds give 35 + 120 = 155,
  // with the fraction cut off.
  if (app && app->ScoreValue() == 0) app->ScoreValue(static_cast<int>(sec) + 60 * min);
  if (auto* controller = SceneObject::Find("GameController"))
    if (auto* end = controller->GetComponent<EndGame>()) end->DialogTrue();
}

// ---- queries ----

bool RepositoryCatcher::IsRepositoryActive() const {
  for (auto& e : repoItems)
    if (e.get() && e->activeInHierarchy()) return true;
  return false;
}

std::string RepositoryCatcher::GetObjectInSlotName(std::string_view slotName) const {
  for (auto& s : slots) {
    auto* slot = s.get();
    if (!slot || slot->name() != slotName) continue;
    auto* place = slot->GetComponent<PlaceKeysController>();
    // A matching slot that is empty does not end the search, since a later slot may bear the same
    // name. Without a held entry the result is an empty string.
    if (place && place->keyAtThePlace.get()) return place->keyAtThePlace->name();
  }
  return "";
}

bool RepositoryCatcher::IsObjectInRepo(std::string_view objectName) const {
  auto* object = SceneObject::Find(objectName);
  if (!object) return false;
  // Walks from the object up through its parents. The bar itself counts even when inactive, but
  // something inside it counts only while the bar is active in the hierarchy.
  for (auto* o = object; o; o = o->parent())
    if (o->GetComponent<RepositoryCatcher>() && (o == object || o->activeInHierarchy()))
      return true;
  return false;
}

// Returns the objects themselves, not their names: the active entries whose key has been given an
// id, which leaves out cells that are not filled yet.
std::vector<SceneObject*> RepositoryCatcher::repoItemsName() const {
  std::vector<SceneObject*> out;
  for (auto& e : repoItems)
    if (auto* key = KeyOf(e.get()); key && !key->repoID.empty() && e->activeInHierarchy())
      out.push_back(e.get());
  return out;
}

}  // namespace hr
