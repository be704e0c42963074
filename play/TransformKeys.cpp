/*
 * Moves a key between its repository cell and the slots of a scene, by dragging or by tapping.
 * Both ways end in PlaceInto or BackToStart, which start a flight; MoveToStart then steps the key
 * to its new parent, attaches it and settles currentState. While a flight runs isTargetable is
 * false, which blocks drags and further flights. A slot's keyAtThePlace and the key's
 * myCurrentPlace describe the same link from both ends and have to be kept in step. Instance is
 * the key last picked, and is cleared when a flight ends.
 */
#include "play/TransformKeys.h"

#include <cmath>

#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIImage.h"
#include "play/PlaceKeysController.h"
#include "play/RepositoryCatcher.h"
#include "scripting/Rule.h"

namespace hr {

REGISTER_COMPONENT(TransformKeys);

namespace {

constexpr float kStep = 30;

PlaceKeysController* Slot(const SceneObject* o) {
  return o ? o->GetComponent<PlaceKeysController>() : nullptr;
}

float Distance(Vec3 a, Vec3 b) {
  Vec3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The last step lands exactly on the target instead of passing it: 100 away with a step of 30 goes
// 30, 60, 90, 100.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  float len = Distance(from, to);
  if (len <= maxStep || len == 0) return to;
  return from + (to - from) * (maxStep / len);
}

// Anchors are fractions of the parent, so with zero offsets the rect follows the parent's size:
// 0.1 to 0.9 in a cell 100 wide makes it 80 wide and centred.
void Fill(RectTransform* rt, Vec2 min, Vec2 max) {
  if (!rt) return;
  rt->anchorMin = min;
  rt->anchorMax = max;
  rt->setOffsetMin({0, 0});
  rt->setOffsetMax({0, 0});
  rt->setLocalScale({1, 1, 1});
}

std::string Shown(Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

void CloseTutorial() {
  if (auto* bubble = SceneObject::Find("RepositoryTutorial")) bubble->Destroy();
}

}  // namespace

void TransformKeys::Fields(FieldVisitor& f) {
  f("index", index);
  f("repoID", repoID);
  f("TimeThreshold", TimeThreshold);
  f("startImage", startImage);
  f("activeImage", activeImage);
  f("repoSlot", repoSlot);
  f("isTargetable", isTargetable);
  f("startPosKey", startPosKey);
  f("currentState", currentState);
}

void TransformKeys::Awake() {
  auto* group = GetComponent<CanvasGroup>();
  if (!group) {
    group = gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = true;
    group->interactable = true;
    group->ignoreParentGroups = true;
  }
  cvsGrp = group;
  // A key that changes its picture in a slot remembers the one it began with, so BackToStart can
  // restore it.
  if (activeImage)
    if (auto* image = GetComponent<UIImage>()) startImage.sprite = image->sprite.sprite;
  RepositoryItemAnimator = GetComponent<Animator>();
  // The parent at this moment becomes the home cell, so the key has to start out inside it.
  repoSlot = gameObject().parent();
  currentState = ItemState::inRepository;
}

void TransformKeys::Update() {
  // Another key was picked or a flight cleared Instance, so this one drops its tap animation.
  if (Instance.get() != this && isAnimated) {
    isAnimated = false;
    Trigger("OnDisableItemTap");
  }
  if (currentState == ItemState::isDragging) {
    if (auto* canvas = Canvas::Of(gameObject())) {
      Vec2 world = canvas->ScreenToWorldPoint(RepositoryCatcher::PointerPosition());
      transform().setPosition({world.x, world.y, transform().position().z});
    }
  }
  if (SafeMoveToStartAssync.Failed()) RecoverFromFailedFlight();
}

void TransformKeys::RecoverFromFailedFlight() {
  BrelUtils::BrelDebugWarning("SafeMoveToStartAssync Exeption");
  BrelUtils::BrelDebugError("Err:" + SafeMoveToStartAssync.Error());
  if (SafeMoveToStartAssync.IsRunning() || SafeMoveToStartAssync.IsPaused())
    SafeMoveToStartAssync.Stop();
  // Without a fresh handle Update would go on seeing the failure. The error text was read from the
  // old one above.
  SafeMoveToStartAssync = {};
  // The slot must not count a key that went home, nor the key a slot it left.
  if (auto* place = Slot(myCurrentPlace.get());
      place && place->keyAtThePlace.get() == &gameObject())
    place->keyAtThePlace = nullptr;
  myCurrentPlace = nullptr;
  if (auto* cell = repoSlot.get()) {
    cell->SetActive(true);
    RepositoryCatcher::RelayoutHud();
    gameObject().SetParent(cell);
  }
  isTargetable = true;
  TakeTaps(true);
  currentState = ItemState::inRepository;
  Fill(gameObject().rect(), {0.1f, 0.1f}, {0.9f, 0.9f});
}

void TransformKeys::OnApplicationFocus(bool focused) {
  BrelUtils::BrelDebugWarning(std::string("AppFocus ") + (focused ? "True" : "False"));
  if (!focused && SafeMoveToStartAssync.IsRunning() && !SafeMoveToStartAssync.IsPaused()) {
    BrelUtils::BrelDebugWarning("Pause LoadSceneAssync");
    SafeMoveToStartAssync.Pause();
  } else if (focused && SafeMoveToStartAssync.IsPaused()) {
    BrelUtils::BrelDebugWarning("Resume GetAssetBundleSizes");
    SafeMoveToStartAssync.Resume();
  }
}

void TransformKeys::PauseCoroutines(bool value) {
  if (value && SafeMoveToStartAssync.IsRunning())
    SafeMoveToStartAssync.Pause();
  else if (!value && SafeMoveToStartAssync.IsPaused())
    SafeMoveToStartAssync.Resume();
}

void TransformKeys::Trigger(const char* name) {
  if (auto* animator = RepositoryItemAnimator.get()) animator->SetTrigger(name);
}

void TransformKeys::TakeTaps(bool on) {
  if (auto* group = cvsGrp.get()) {
    group->blocksRaycasts = on;
    group->interactable = on;
  }
}

// Moves the key to the object two levels above its parent, or to the topmost one if that comes
// sooner.
void TransformKeys::Lift() {
  auto* p = gameObject().parent();
  for (int up = 0; up < 2 && p && p->parent(); ++up) p = p->parent();
  if (!p) return;
  auto* rt = gameObject().rect();
  const Vec2 size = rt ? rt->size() : Vec2{};
  gameObject().SetParent(p);
  if (!rt) return;
  // Stretched over its cell, it would stretch over the far larger new parent: it keeps the
  // size it had, pinned at the point where it is.
  const Vec3 at = transform().position();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = size;
  transform().setPosition(at);
}

bool TransformKeys::AcceptedBy(const SceneObject* slot) const {
  auto* place = Slot(slot);
  return place && place->Accepts(repoID);
}

// ---- pointer ----

void TransformKeys::OnMouseDown(PointerEventData&) {
  BrelUtils::BrelDebugOut("OnMouseDown on " + gameObject().name());
  OnMouseDown();
}

void TransformKeys::OnMouseDown() {
  BrelUtils::BrelDebugOut("OnMouseUp started");
  StartSequence(CheckDrag(), "checkDrag");
}

// The wait gives a drag time to begin; a press that is not a drag after 0.2 seconds is handled as
// a tap.
Sequence TransformKeys::CheckDrag() {
  co_await Wait::Seconds(0.2f);
  if (currentState != ItemState::isDragging) CheckTappedSlot();
}

void TransformKeys::OnBeginDrag(PointerEventData&) {
  Log::Info("OnBeginDragging TRANSFORM KEY");
  OnBeginDrag();
}

void TransformKeys::OnEndDrag(PointerEventData&) {
  BrelUtils::BrelDebugOut("OnEndDragging TRANSFORM KEY");
  OnEndDrag();
}

void TransformKeys::OnBeginDrag() {
  auto* group = cvsGrp.get();
  if (!isTargetable || (group && !group->interactable)) return;
  Instance = this;
  currentState = ItemState::isDragging;
  // Lifted before its cell goes inactive, as a child of the cell would disappear with it.
  Lift();
  if (auto* cell = repoSlot.get()) cell->SetActive(false);
  RepositoryCatcher::RelayoutHud();
  // Forgets a slot noted before the drag, so that it cannot count as the place of the drop.
  mouseOverPosition = nullptr;
  CloseTutorial();
  BrelUtils::BrelDebugOut("TransformKeys Instance = " + gameObject().name());
  Trigger("OnDisableItemTap");
  TakeTaps(false);
}

void TransformKeys::OnEndDrag() {
  if (currentState != ItemState::isDragging) return;
  TakeTaps(true);
  closiestSlot = CheckDistance();
  SceneObject* m = mouseOverPosition.get();
  SceneObject* c = closiestSlot.get();
  SceneObject* p = myCurrentPlace.get();
  SceneObject* target = nullptr;
  // Looks for a target if the pointer is over a slot other than the one the key came from, or if
  // the key came from none and a slot is near. A key pulled out of a slot and dropped over no
  // other goes home, even close to a slot.
  if ((m && m != p) || (c && !p)) {
    if (m && c) {
      bool cTakes = AcceptedBy(c), mTakes = AcceptedBy(m);
      // The slot under the pointer wins if both accept the key; the near one is taken only if it
      // alone does.
      if (cTakes || mTakes) target = cTakes && !mTakes ? c : m;
    } else {
      SceneObject* one = m ? m : c;
      if (AcceptedBy(one)) target = one;
    }
  }
  if (target) {
    PlaceInto(*target, false);
    return;
  }
  if (!isTargetable) return;
  Unplug(true);
  BackToStart();
}

SceneObject* TransformKeys::CheckDistance() {
  Vec2 mouse = RepositoryCatcher::PointerPosition();
  BrelUtils::BrelDebugOut("localPosition: " + Shown(mouse));
  auto* art = SceneObject::Find("BackgroundArt");
  auto* repo = RepositoryCatcher::Instance.get();
  RectTransform* rt = art ? art->rect() : nullptr;
  Vec2 local;
  if (!rt || !repo || !Canvas::ScreenPointToLocal(*art, mouse, local)) return nullptr;
  Vec2 s = rt->sizeDelta;
  // Turns a point relative to the pivot into x from the left edge and y from the top edge,
  // negative downwards: in 1000 by 500 with a centred pivot, local (0, 0) becomes (500, -250). The
  // slot anchors are scaled to the same frame below.
  Vec2 p{local.x + rt->pivot.x * s.x, local.y + rt->pivot.y * s.y - s.y};
  BrelUtils::BrelDebugOut("localPosition: " + Shown(p));
  float best = 1e9f;
  SceneObject *nearest = nullptr, *waiting = nullptr;
  for (auto& handle : repo->slots) {
    auto* slot = handle.get();
    auto* place = Slot(slot);
    auto* srt = slot ? slot->rect() : nullptr;
    if (!place || !srt || !place->IsActive()) continue;
    float d = HelpFunctions::DistanceFromPointToRect(
        p, srt->anchorMin.x * s.x, srt->anchorMax.x * s.x, srt->anchorMax.y * s.y - s.y,
        srt->anchorMin.y * s.y - s.y);
    if (d < best) best = d, nearest = slot;
    // A slot that waits for this key is preferred within a tenth of the height, even if another is
    // nearer. With a height of 500 that means under 50 units.
    if (d < s.y / 10 && place->Waits(repoID)) waiting = slot;
  }
  if (waiting) return waiting;
  return best < s.y / 10 ? nearest : nullptr;
}

// Leaves myCurrentPlace set, so the caller has to clear it or go on to BackToStart.
void TransformKeys::Unplug(bool log) {
  auto* p = myCurrentPlace.get();
  if (!p) return;
  if (log) BrelUtils::BrelDebugOut("keyAtThePlace = null ");
  if (auto* place = Slot(p)) place->keyAtThePlace = nullptr;
  RepositoryCatcher::RiseEvent(Rule::ET_didUnplugFromSlot, p->name());
}

// The slot must carry a PlaceKeysController, which both callers ensure through AcceptedBy. `lift`
// is for taps, since a dragged key has already been lifted.
void TransformKeys::PlaceInto(SceneObject& slot, bool lift) {
  if (myCurrentPlace.get()) {
    Unplug(false);
    myCurrentPlace = nullptr;
  }
  mouseOverPosition = &slot;
  auto* place = Slot(&slot);
  // The key lying there is sent home before the new one is entered, because its BackToStart
  // empties keyAtThePlace and would wipe the new entry.
  if (auto* other = place->keyAtThePlace.get(); other && other != &gameObject())
    if (auto* otherKey = other->GetComponent<TransformKeys>()) otherKey->BackToStart();
  place->keyAtThePlace = &gameObject();
  transform().setLocalScale({1, 1, 1});
  if (lift) Lift();
  myCurrentPlace = &slot;
  if (lift) Trigger("OnDisableItemTap");
  TakeTaps(false);
  StartFlight(slot.transform().position(), &slot);
}

void TransformKeys::CheckTappedSlot() {
  SceneObject* m = mouseOverPosition.get();
  SceneObject* p = myCurrentPlace.get();
  if (m && m != p) {
    if (!AcceptedBy(m)) {
      Unplug(true);
      BackToStart();
      Trigger("OnDisableItemTap");
      return;
    }
    PlaceInto(*m, true);
    return;
  }
  if (!isTargetable) return;
  CloseTutorial();
  // In the repository a tap only selects the key; in a slot it sends the key home.
  if (currentState == ItemState::inRepository) {
    Instance = this;
    isAnimated = true;
    Trigger("OnEnableItemTap");
  } else if (currentState == ItemState::inSlot) {
    Unplug(true);
    BackToStart();
  }
}

// Puts the key into the noted slot without asking whether the slot accepts it, and does nothing if
// none is noted.
void TransformKeys::SetPosition() {
  auto* m = mouseOverPosition.get();
  if (!m) return;
  auto* place = Slot(m);
  if (!place) return;
  // The key that lay there goes home rather than staying counted nowhere.
  if (auto* other = place->keyAtThePlace.get(); other && other != &gameObject())
    if (auto* otherKey = other->GetComponent<TransformKeys>()) otherKey->BackToStart();
  place->keyAtThePlace = &gameObject();
  transform().setLocalScale({1, 1, 1});
  myCurrentPlace = m;
  TakeTaps(false);
  StartFlight(m->transform().position(), m);
}

// Raises no unplug event, so callers that need it call Unplug first; a key displaced by another
// goes home without one.
void TransformKeys::BackToStart() {
  TakeTaps(true);
  if (auto* p = myCurrentPlace.get()) {
    if (auto* place = Slot(p)) place->keyAtThePlace = nullptr;
    myCurrentPlace = nullptr;
  }
  if (auto* image = GetComponent<UIImage>())
    image->SetSprite(startImage.sprite
                         ? startImage.sprite
                         : HelpFunctions::LoadAsset<Sprite>("Images/Repository/" + repoID));
  transform().setLocalScale({1, 1, 1});
  // The point passed here marks the flight as one home: MoveToStart compares it with startPosKey
  // at the end, but steers by the parent's position.
  StartFlight(startPosKey, repoSlot.get());
}

// ---- flight ----

void TransformKeys::StartFlight(Vec3 moveto, SceneObject* parent) {
  // A flight asked during another would idle; the running one keeps the handle.
  if (SafeMoveToStartAssync.IsRunning() && !isTargetable) return;
  SafeMoveToStartAssync = StartSequence(MoveToStart(moveto, Handle<SceneObject>(parent)), "flight");
}

Sequence TransformKeys::MoveToStart(Vec3 moveto, Handle<SceneObject> parent) {
  if (!isTargetable) {
    co_await Wait::Frame();  // the length of the last frame
    co_return;
  }
  isTargetable = false;
  currentState = ItemState::isMoving;
  float d = 0;
  do {
    auto* target = parent.get();
    if (!target) break;
    Vec3 goal = target->transform().position();
    d = Distance(transform().position(), goal);
    // The distance is taken before the step, so from 70 away the key stands at 40, 10 and 0, and
    // one more pass ends the loop. The speed is per frame, not per second.
    transform().setPosition(MoveTowards(transform().position(), goal, kStep));
    co_await Wait::Frame();  // the length of the last frame
  } while (d > 1);
  auto* target = parent.get();
  if (target) {
    if (target == repoSlot.get()) {
      target->SetActive(true);
      RepositoryCatcher::RelayoutHud();
    } else if (auto* cell = repoSlot.get()) {
      cell->SetActive(false);
    }
    gameObject().SetParent(target);
  }
  co_await Wait::Frame();  // the length of the last frame
  Instance = nullptr;
  mouseOverPosition = nullptr;
  isTargetable = true;
  TakeTaps(true);
  if (target) {
    if (Distance(moveto, startPosKey) < 0.00001f) {
      Fill(gameObject().rect(), {0.1f, 0.1f}, {0.9f, 0.9f});
      currentState = ItemState::inRepository;
    } else {
      Fill(gameObject().rect(), {0, 0}, {1, 1});
      currentState = ItemState::inSlot;
      auto* image = GetComponent<UIImage>();
      if (!activeImagesBySlot.empty()) {
        // A key with per-slot pictures must name every slot it can lie in.
        auto picture =
            HelpFunctions::LoadAsset<Sprite>("Images/" + activeImagesBySlot.at(target->name()));
        if (image) image->SetSprite(picture);
      } else if (activeImage && image) {
        image->SetSprite(activeImage.sprite);
      }
      auto* repo = RepositoryCatcher::Instance.get();
      bool hashed = repo && repo->isHashed;
      // When the event reports true, the key's sequences end here and the repository's check of
      // the placed keys is skipped.
      if (RepositoryCatcher::RiseEvent(hashed ? Rule::ET_didPutOnPlace : Rule::ET_didPlugIntoSlot,
                                       target->name())) {
        StopSequences();
        co_return;
      }
      if (repo) repo->CheckKeysAtPosition();
    }
  }
  BrelUtils::BrelDebugOut("End MoveToStart coroutine");
  co_await Wait::Frame();  // the length of the last frame
}

}  // namespace hr
