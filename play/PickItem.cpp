/*
 * Runs a findable object from the tap to its removal. Pick offers the tap to the rules, then hands
 * it to the branch for the live controller: find, pairs or differences. The find and pairs
 * branches update the task entry, add score and start AnimItem, which leads through
 * VerificationItem to the repository, a delayed removal or FlyAway, and at last to DestroyItem.
 * The differences branch circles both twins and leaves them in place. The isPick flag stops a
 * second find, and a rule that accepts an event replaces the steps that would follow it.
 */
#include "play/PickItem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LiveInstance.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"
#include "play/EndGame.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/PanelLinks.h"
#include "play/RepositoryCatcher.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "scripting/AnimatedItem.h"
#include "scripting/GamePlayManager.h"
#include "scripting/Panorama.h"

namespace hr {

REGISTER_COMPONENT(PickItem);

namespace {

// The initializer registers the two methods by name during static initialization; the variable
// exists only to run it.
const bool kPickWired [[maybe_unused]] = [] {
  UiActions::Register<PickItem>("PickItem", "Pick", &PickItem::Pick);
  UiActions::Register<PickItem>("PickItem", "AnimateCoroutineStarter",
                                &PickItem::AnimateCoroutineStarter);
  return true;
}();

// Whichever find-family controller runs, in the order the game asks them.
GameLogicFind* LiveLogic() {
  if (auto* f = GameLogicFind::Instance.get()) return f;
  if (auto* p = GameLogicFindPair::Instance.get()) return p;
  return GameLogicDifference::Instance.get();
}

// True means a rule has taken the event over, and callers then leave out their normal next step.
// Without a rule manager the answer is false and play goes on.
bool Rise(Rule::EventType type, std::string_view actor) {
  auto* rules = GamePlayManager::Instance.get();
  return rules && rules->RiseEvent(type, HelpFunctions::GetSceneName(-1), actor);
}

void SetPickable(SceneObject& o, bool on) {
  if (auto* b = o.GetComponent<Button>()) b->interactable = on;
  if (auto* image = o.GetComponent<UIImage>()) image->raycastTarget = on;
}

// Does not overshoot: a remaining way within maxStep lands on the target. From (0, 0, 0) to (30,
// 40, 0) with step 10, the length is 50 and the result (6, 8, 0).
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len <= maxStep || len == 0) return to;
  return from + d * (maxStep / len);
}

}  // namespace

void PickItem::Fields(FieldVisitor& f) {
  f("lassoGO", lassoGO);
  f("popUpScorePrefab", popUpScorePrefab);
  f("particle", particle);
  f("diffPair", diffPair);
  f("routeStep", routeStep);
  f("itemName", itemName);
  f("repoID", repoID);
  f("group", group);
  f("isHidden", isHidden);
  f("isCollectible", isCollectible);
  f("isPrime", isPrime);
  f("noContour", noContour);
  f("isEntrance", isEntrance);
  // "type" names the component in a scene file.
  f("itemType", type);
  f("fromPass", fromPass);
  f("untilPass", untilPass);
  f("thisRect", thisRect);
  f("isFindChild", isFindChild);
}

void PickItem::Awake() { highlightOutline = GetComponent<Outline>(); }

// Prefers the live controller's own list and searches the scene by name only when there is none.
TextPanelWorker* PickItem::TaskList() const {
  if (auto* logic = LiveLogic())
    if (auto* list = logic->TextPanelList()) return list;
  auto* named = SceneObject::Find("TextPanel");
  return named ? named->GetComponent<TextPanelWorker>() : nullptr;
}

void PickItem::Pick() {
  BrelUtils::BrelDebugOut("Pick: " + gameObject().name());
  if (auto* panel = LiveInstance<panel::GameButtonsPanel>::Get()) panel->LightItem(false);
  // Rules hear the tap before the checks below, so they can also react to objects that are already
  // found or not active.
  if (Rise(Rule::ET_tapped, gameObject().name())) return;
  if (type != GameSettings::ItemType::active || isPick) return;
  if (auto* lasso = lassoGO.get()) lasso->SetActive(false);
  // isPick is not set on this path; ScaleTo switches the button off instead.
  if (isEntrance) {
    if (auto* controller = SceneObject::Find("GameController"))
      if (auto* end = controller->GetComponent<EndGame>()) end->InvokeDialogTrue(2.0f);
    StartSequence(ScaleTo(&gameObject()));
    return;
  }
  if (auto* find = GameLogicFind::Instance.get())
    PickInFindScene(*find);
  else if (GameLogicFindPair::Instance.get())
    PickInPairsScene();
  else if (GameLogicDifference::Instance.get())
    PickInDifferencesScene();
}

void PickItem::PickInDifferencesScene() {
  auto* twin = diffPair.get() ? diffPair->GetComponent<PickItem>() : nullptr;
  if (twin && twin->isPick) return;
  // Both twins count as found from the tap on: a second tap on either in this frame finds nothing.
  isPick = true;
  if (twin) twin->isPick = true;
  StartSequence(PickDiff());
}

// An object without an entry in the task list cannot be found yet: the tap ends here, with no
// score and isPick still false, so a later tap can succeed.
void PickItem::PickInFindScene(GameLogicFind& logic) {
  auto* list = TaskList();
  auto* entry = list ? list->GetElementWithName(itemName, true) : nullptr;
  if (!entry) return;
  textItem = entry;
  // AnimItem first waits for the end of the frame, so the entry's count and isPick are settled
  // before it goes on.
  StartSequence(AnimItem(true));
  auto* task = entry->GetComponent<TaskObjectScript>();
  if (!task) {
    BrelUtils::BrelDebugWarning("PickItem: textItem == null");
  } else if (task->Count > 1) {
    --task->Count;
    task->UpdateText();
  } else {
    task->Count = 0;
    task->IsPicked = true;
    // A failing animation must not keep the word from being removed, so the exception ends here.
    try {
      SceneObject* target = nullptr;
      if (logic.isFindImage) {
        if (auto* image = task->ImageScript.get()) target = &image->gameObject();
      } else {
        target = task->TextObject.get();
      }
      if (auto* animator = target ? target->GetComponent<Animator>() : nullptr)
        animator->SetTrigger("Play");
    } catch (const std::exception&) {
      BrelUtils::BrelDebugWarning("PickItem: fail anim");
    }
    StartSequence(DestroyWord());
  }
  ChangeScore();
  isPick = true;
  logic.countPress = 0;
}

// Needs a live GameLogicFindPair. The first tap makes this object oldItem and highlights it; a tap
// on a second object of the same group completes the pair, and one of another group takes over the
// selection. Tapping the selected object again changes nothing.
void PickItem::PickInPairsScene() {
  auto* pairs = GameLogicFindPair::Instance.get();
  if (pairs->oldItem.get() == &gameObject()) return;
  pairs->newItem = &gameObject();
  auto* old = pairs->oldItem.get();
  auto* oldPick = old ? old->GetComponent<PickItem>() : nullptr;
  if (oldPick && oldPick->group == group) {
    oldPick->ActivateItemHighlight(false);
    StartSequence(AnimItem(true));
    // Each member runs its own departure. Whichever reaches the bookkeeping in AnimItem first
    // counts both and clears the selection, so the other does not count them again.
    oldPick->StartSequence(oldPick->AnimItem(true));
    pairs->countPress = 0;
    auto* list = TaskList();
    auto* entry = list ? list->GetElementWithName(itemName, true) : nullptr;
    textItem = entry;
    if (auto* task = entry ? entry->GetComponent<TaskObjectScript>() : nullptr) {
      // A pair uses up two objects, so a Count of 4 becomes 2 and the word stays, while 2 becomes
      // 0 and the word goes.
      if (task->Count > 2) {
        task->Count -= 2;
        task->UpdateText();
      } else {
        task->Count = 0;
        task->IsPicked = true;
        if (auto* text = task->TextObject.get())
          if (auto* animator = text->GetComponent<Animator>()) animator->SetTrigger("Play");
        StartSequence(DestroyWord());
      }
    }
    // Both members of the found pair stop taking taps at once.
    isPick = true;
    oldPick->isPick = true;
    ChangeScore();
    return;
  }
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayClick();
  if (oldPick) oldPick->ActivateItemHighlight(false);
  pairs->oldItem = &gameObject();
  ActivateItemHighlight(true);
}

Sequence PickItem::PickDiff() {
  co_await Wait::Frame();
  auto* diff = GameLogicDifference::Instance.get();
  // Takes one twin out of play: no more taps, no lasso, and out of whichever side's list holds it.
  // This must be done for both before CheckCountDifference runs, because that check follows the
  // change to the lists.
  auto leave = [diff](SceneObject* o) {
    if (!o) return;
    if (auto* b = o->GetComponent<Button>()) b->interactable = false;
    if (auto* p = o->GetComponent<PickItem>(); p && p->lassoGO.get()) {
      p->lassoGO->Destroy();
      p->lassoGO.reset();
    }
    if (!diff) return;
    if (objects::Contains(diff->selectedItemsLeft, o))
      objects::Remove(diff->selectedItemsLeft, o);
    else
      objects::Remove(diff->selectedItemsRight, o);
  };
  leave(&gameObject());
  leave(diffPair.get());
  CreateCircle(&gameObject(), diffPair.get());
  ChangeScore();
  if (diff) {
    diff->countPress = 0;
    diff->CheckCountDifference();
  }
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayFound();
}

void PickItem::CreateCircle(SceneObject* leftItem, SceneObject* rightItem) {
  auto* diff = GameLogicDifference::Instance.get();
  auto* scenes = SceneManager::Current();
  if (!diff || diff->circle.empty() || !scenes || !leftItem || !leftItem->rect()) return;
  Vec2 size = leftItem->rect()->size();
  // Both circles use the left item's size: 60 by 20 becomes 70 by 35, because of the lower limit,
  // and the scale below enlarges that by 1.2.
  Vec2 circleSize{std::max(size.x + 10, 35.f), std::max(size.y + 10, 35.f)};
  for (auto* item : {leftItem, rightItem}) {
    if (!item) continue;
    // The circle shares its item's parent, so the item's local position is valid for it unchanged.
    auto* c = scenes->loader().Instantiate(diff->circle, item->parent());
    if (!c) continue;
    if (auto* r = c->rect()) r->sizeDelta = circleSize;
    c->transform().setLocalPosition(item->transform().localPosition());
    c->transform().setLocalScale({1.2f, 1.2f, 1.2f});
  }
}

Sequence PickItem::ScaleTo(SceneObject* obj) {
  if (auto* b = obj->GetComponent<Button>()) b->interactable = false;
  auto* canvasObject = SceneObject::Find("LevelCanvas");
  auto* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
  auto* scroll = canvasObject ? canvasObject->GetComponentInChildren<ScrollRect>() : nullptr;
  float s0 = canvas ? canvas->scaleFactor : 1.f;
  // Zooms to at least 2, and by at least half a step: a scale of 1 goes to 2, while 1.8 goes to
  // 2.3.
  float target = std::max(2.f, s0 + 0.5f);
  if (auto* panorama = LiveInstance<Panorama>::Get()) {
    // A panorama pans its panel's content instead: the object to the middle, within the
    // vertical freedom the zoom leaves.
    auto* panel = SceneObject::Find("LevelPanel");
    auto* view = panel ? panel->GetComponent<ScrollRect>() : nullptr;
    Handle<SceneObject> content = view ? view->content : Handle<SceneObject>{};
    Vec2 p = obj->rect() ? obj->rect()->anchoredPosition : Vec2{};
    float offset = std::fabs(panorama->Offset());
    // The content moves opposite to the object. With an offset of 120, an object at y 300 gives a
    // goal of -120 rather than -300.
    Vec2 goal{-p.x, -std::clamp(p.y, -offset, offset)};
    for (float elapsed = 0; elapsed < 2.f; elapsed += Time::deltaTime()) {
      float t = Clamp01(elapsed / 2.f);
      if (canvas) canvas->scaleFactor = s0 + t * (target - s0);
      // Each frame covers the share t of the way still left, not of the whole way, so the pan
      // speeds up towards the goal as t grows.
      if (auto* c = content.get(); c && c->rect())
        c->rect()->anchoredPosition += (goal - c->rect()->anchoredPosition) * t;
      co_await Wait::Frame();
    }
    co_return;
  }
  Vec2 start = scroll ? scroll->normalizedPosition() : Vec2{};
  Vec2 goal;
  // The middle of the anchors serves as the scroll goal: anchors at 0.2 and 0.4 give 0.3.
  if (auto* r = obj->rect()) goal = (r->anchorMin + r->anchorMax) * 0.5f;
  for (float elapsed = 0; elapsed < 2.f; elapsed += Time::deltaTime()) {
    float t = Clamp01(elapsed / 2.f);
    if (canvas) canvas->scaleFactor = s0 + t * (target - s0);
    if (scroll) scroll->setNormalizedPosition(start + (goal - start) * t);
    co_await Wait::Frame();
  }
}

// A find is worth ItemScore times the current multiplier, and then raises the multiplier for the
// next one: 100 points at 3 pay 300 and leave it at 4. With no points set, neither score nor
// multiplier changes. The popup shows this find alone, so it comes before count is turned into the
// new total.
void PickItem::ChangeScore() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  auto params = app->GetLevelParameters(HelpFunctions::GetSceneName(-1));
  int points = params ? params->ItemScore : -1;
  count = points;
  if (points <= 0) return;
  int m = app->ScoreMultiplierValue();
  count = points * m;
  app->ScoreMultiplierValue(m + 1);
  ShowScorePopup(count);
  count += app->ScoreValue();
  app->ScoreValue(count);
  auto* logic = LiveLogic();
  if (!logic) return;
  if (!logic->isTimer) {
    if (auto* total = logic->score.get()) {
      if (auto* holder = total->gameObject().parent()) {
        if (!holder->activeSelf()) holder->SetActive(true);
        if (auto* group = holder->GetComponent<CanvasGroup>()) group->alpha = 1;
      }
      total->setText(std::to_string(count));
    }
    if (auto* m2 = logic->multi.get())
      m2->setText("x" + std::to_string(app->ScoreMultiplierValue()));
  }
  logic->isStartTimer = true;
  // Quick finds shorten the time allowed for the next: a countClick of 0.8 becomes 1 and gives 5,
  // and the find after that gives 5 / 1.2, about 4.17.
  logic->countClick += 0.2f;
  logic->timeScore = logic->timeScoreFull = 5 / logic->countClick;
}

void PickItem::ShowScorePopup(int points) {
  auto* scenes = SceneManager::Current();
  if (popUpScorePrefab.empty() || !scenes) return;
  bool differences = GameLogicDifference::Instance.get() != nullptr;
  SceneObject* parent = differences ? SceneObject::Find("GuiPanel") : gameObject().parent();
  auto* popup = scenes->loader().Instantiate(popUpScorePrefab, parent);
  if (!popup) return;
  popup->setName("PopUpScoreText");
  if (differences) {
    Vec3 s = popup->transform().localScale();
    popup->transform().setLocalScale(s * 2);
  }
  if (auto* text = popup->GetComponentInChildren<Text>(true))
    text->setText("+" + std::to_string(points));
  auto* mine = rect();
  auto* r = popup->rect();
  if (!mine || !r) return;
  Vec2 a0 = mine->anchorMin, a1 = mine->anchorMax;
  float cx = a0.x + (a1.x - a0.x) / 2, cy = a0.y + (a1.y - a0.y) / 2;
  // Panorama scenes are wide, so the popup takes less of the width there.
  float w = LiveInstance<Panorama>::Get() ? 0.04f : 0.12f, h = 0.08f;
  // Puts the popup on the side facing the middle of the parent. An item with anchors from 0.6 to
  // 0.7 gets a popup from 0.48 to 0.6 at width 0.12.
  float x0 = cx < 0.5f ? a1.x : a0.x - w;
  float y0 = cy < 0.5f ? a1.y : a0.y - h;
  r->anchorMin = {x0, y0};
  r->anchorMax = {x0 + w, y0 + h};
  r->setOffsetMin({0, 0});
  r->setOffsetMax({0, 0});
  r->anchoredPosition = mine->anchoredPosition;
}

// Starts the departure directly, past the checks in Pick and without score or isPick.
void PickItem::AnimateCoroutineStarter() { StartSequence(AnimItem(true)); }

// Plays the item's departure: first the controller's bookkeeping, then the rules' chance to take
// over, then a fade when there is a particle effect or a short move otherwise. The paths that no
// rule stops end in VerificationItem.
Sequence PickItem::AnimItem(bool playmoveto) {
  co_await Wait::EndOfFrame();
  auto* self = &gameObject();
  if (auto* find = GameLogicFind::Instance.get()) {
    objects::Remove(find->activeItems, self);
    --find->selectedItemsCount;
    auto* resizer = LiveInstance<panel::GUIPanelResizer>::Get();
    auto* counter = resizer ? resizer->itemCountPanelObject() : nullptr;
    if (counter && counter->activeInHierarchy())
      if (auto* text = counter->GetComponentInChildren<Text>())
        text->setText(std::to_string(find->itemsToFind - find->selectedItemsCount) + "/" +
                      std::to_string(find->itemsToFind));
  } else if (auto* pairs = GameLogicFindPair::Instance.get()) {
    // The second member of a pair finds both handles empty here and skips the count.
    if (pairs->oldItem.get() && pairs->newItem.get()) {
      for (auto* member : {pairs->oldItem.get(), pairs->newItem.get()}) {
        if (!objects::Contains(pairs->activeItems, member)) continue;
        objects::Remove(pairs->activeItems, member);
        --pairs->selectedItemsCount;
      }
      pairs->oldItem.reset();
      pairs->newItem.reset();
    }
  }
  if (auto* animated = dynamic_cast<Component*>(self->GetComponent<AnimatedItem>())) {
    animated->StopSequences();
    animated->setEnabled(false);
  }
  HelpFunctions::DeactivateShadows(self);
  if (Rise(Rule::ET_foundWillOut, self->name())) {
    StopSequences();
    co_return;
  }
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayFound();
  self->SetAsLastSibling();
  auto* image = GetComponent<UIImage>();
  if (auto* effect = particle.get()) {
    effect->SetActive(true);
    auto* app = AppController::Instance.get();
    if (app && app->gameType == GameType::DarkMode) {
      co_await Wait::Seconds(0.2f);
      if (image) image->setEnabled(false);
      VerificationItem();
      co_return;
    }
    // At least one step, because the fade divides by it. With 0.5 seconds at 30 frames there are
    // 15 steps, and alpha falls by a fifteenth of its start value each time, reaching 0 at the
    // last.
    int steps = std::max(1, static_cast<int>(std::ceil(GameSettings::timeBeforeRemoveText *
                                                       GameSettings::targetFrameRate)));
    float a0 = image ? image->color.a : 1;
    for (int i = 0; i < steps; ++i) {
      if (image && image->sprite.sprite) image->color.a = a0 - (a0 / steps) * (i + 1);
      co_await Wait::Seconds(GameSettings::animationTimePerFrame);
    }
    VerificationItem();
    co_return;
  }
  startPosition = transform().position();
  Vec2 screen = Canvas::ScreenSize();
  movetoPosition = {std::trunc(static_cast<float>(static_cast<int>(screen.x) / 2)),
                    std::trunc(static_cast<float>(static_cast<int>(screen.y) / 2)),
                    startPosition.z};
  SetPickable(*self, false);
  if (!playmoveto) {
    transform().setLocalScale({1, 1, 1});
    VerificationItem();
    co_return;
  }
  // Two legs of about half a second each, while dist runs from 1.5 to below 1: towards the middle
  // growing, then back shrinking. At 100 units a second a leg covers about 50 units, so a distant
  // item only leans towards the middle.
  for (Vec3 goal : {movetoPosition, startPosition}) {
    bool out = goal == movetoPosition;
    for (dist = 1.5f; dist >= 1; co_await Wait::Frame()) {
      float dt = Time::deltaTime();
      dist -= dt;
      if (out && size <= 1.5f) size += dt;
      if (!out && size >= 1) size -= dt;
      transform().setLocalScale({size, size, 1});
      transform().setPosition(MoveTowards(transform().position(), goal, 100 * dt));
    }
  }
  dist = 1.5f;
  transform().setLocalScale({1, 1, 1});
  VerificationItem();
}

void PickItem::VerificationItem() {
  if (Rise(Rule::ET_foundDidOut, gameObject().name())) return;
  if (isCollectible) CountCollectible();
  // The delayed call goes through a handle, so it does nothing if the item is gone by then.
  Handle<PickItem> self(this);
  auto destroyLater = [this, self] {
    Invoke(
        "DestroyItem",
        [self] {
          if (auto* p = self.get()) p->DestroyItem();
        },
        1.5f);
  };
  if (!repoID.empty()) {
    if (ToRepository(repoID)) {
      if (auto* image = GetComponent<UIImage>()) image->setEnabled(false);
      destroyLater();
      return;
    }
    BrelUtils::BrelDebugWarning("PickItem: no repository for " + repoID);
  }
  if (particle.get()) {
    destroyLater();
    return;
  }
  FlyAway();
}

bool PickItem::ToRepository(const std::string& id) {
  auto* repo = RepositoryCatcher::Instance.get();
  if (!repo) return false;
  if (!repo->gameObject().activeInHierarchy()) repo->gameObject().SetActive(true);
  repo->AddItemToRepository(id, -1, "", "");
  return true;
}

// The goal lies beyond the left and top edges, so the item is out of sight when it is destroyed.
// The turning loops without end and is stopped by the Kill in DestroyItem.
void PickItem::FlyAway() {
  Vec2 screen = Canvas::ScreenSize();
  movetoPosition = {-50, screen.y + 150, 0};
  Handle<PickItem> self(this);
  Tweens::Move(gameObject(), movetoPosition, 2).OnComplete([self] {
    if (auto* p = self.get()) p->DestroyItem();
  });
  Tweens::RotateLocal(gameObject(), 360, 1)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

// Keeps the names as one string with a comma after each, such as "key,coin,", beside a separate
// count. A name already stored changes neither, so replaying a scene does not count it twice.
void PickItem::CountCollectible() {
  auto* prefs = Engine::prefs;
  if (!prefs) return;
  std::string scene = HelpFunctions::GetSceneName(-1);
  std::string key = "Collectibles_" + scene;
  std::string stored = prefs->GetString(key, "");
  // A plain search: a name that ends a longer collected one ("key" in "monkey,") counts as stored.
  if (stored.find(itemName + ",") != std::string::npos) return;
  prefs->SetString(key, stored + itemName + ",");
  std::string countKey = "CollectiblesCount_" + scene;
  prefs->SetInt(countKey, prefs->GetInt(countKey, 0) + 1);
}

Sequence PickItem::DestroyWord() {
  co_await Wait::Seconds(GameSettings::timeBeforeRemoveText);
  RemoveWordFromTextPanel();
}

// Both the timer in DestroyWord and DestroyItem come here, and wordRemoved lets just the first
// through. The entry itself goes only at Count 0, so a word with objects still to find stays in
// the list.
void PickItem::RemoveWordFromTextPanel() {
  if (wordRemoved) return;
  wordRemoved = true;
  auto* pairs = GameLogicFindPair::Instance.get();
  auto* find = GameLogicFind::Instance.get();
  auto* entry = textItem.get();
  if (entry) {
    auto* task = entry->GetComponent<TaskObjectScript>();
    GameLogicFind* owner = pairs ? static_cast<GameLogicFind*>(pairs) : find;
    auto* list = owner ? owner->TextPanelList() : TaskList();
    if (task && task->Count == 0 && list) list->RemoveComponent(entry);
  } else {
    // The second object of a pair finds its entry gone with the first: no problem.
    BrelUtils::BrelDebugNote("PickItem: textItem == null");
  }
  if (find) {
    // New tasks are added before the list is counted, or a list about to be refilled would be
    // announced as finished.
    find->AddSelectedItemsToTextPanel();
    auto* list = find->TextPanelList();
    if (list && list->WordsCount() != 0) return;
    Announce(*find, {});
  } else if (pairs) {
    auto* list = pairs->TextPanelList();
    if (list) list->ArrangeWords();
    if (list && list->WordsCount() != 0) return;
    Announce(*pairs, gameObject().name());
  }
}

void PickItem::Announce(GameLogicFind& logic, std::string_view actor) {
  // Objects sharing a name leave the emptied list one after another, and each departure is
  // announced; the end of the scene follows from the flag, once.
  logic.isNullItems = true;
  // With no rule for the last item, a level that allows it shows the praise text. When a rule
  // answers, the end screen is marked not ready instead.
  if (!Rise(Rule::ET_didFindLastItem, actor)) {
    if (AppController::ShowAutoWellDoneForLevel(HelpFunctions::GetSceneName(-1)))
      if (auto* list = logic.TextPanelList()) list->DisplayText(true, "Well done!");
    return;
  }
  if (auto* end = logic.gameObject().GetComponent<EndGame>()) end->readyToShowEndscreen = false;
}

// The word is removed here too, in case DestroyWord has not run yet. Tweens are killed before the
// object goes, so none keeps moving a destroyed object.
void PickItem::DestroyItem() {
  RemoveWordFromTextPanel();
  Tweens::Kill(gameObject(), false);
  BrelUtils::BrelDebugOut("PickItem : Destroy: " + gameObject().name());
  gameObject().Destroy();
}

void PickItem::ActivateItemHighlight(bool isHighlight) {
  auto* outline = highlightOutline.get();
  if (outline) outline->setEnabled(isHighlight);
  // Stopping by name leaves the item's other sequences running, and doing it before the start
  // keeps two pulses from writing the same outline.
  StopSequences("pulse");
  if (isHighlight && outline) StartSequence(HighlightImpulse(), "pulse");
}

// Swings the outline's alpha between 0 and 1 at 2 per second, half a second each way, and keeps
// the colour it found. It has no end of its own; ActivateItemHighlight stops it.
Sequence PickItem::HighlightImpulse() {
  auto* outline = highlightOutline.get();
  if (!outline) co_return;
  Color c = outline->effectColor;
  float alpha = 0.5f;
  while (true) {
    while (alpha > 0) {
      alpha -= 2 * Time::deltaTime();
      outline->effectColor = {c.r, c.g, c.b, alpha};
      co_await Wait::Frame();
    }
    while (alpha < 1) {
      alpha += 2 * Time::deltaTime();
      outline->effectColor = {c.r, c.g, c.b, alpha};
      co_await Wait::Frame();
    }
  }
}

// Tests the item's position point, not its extent, so an item whose edge still shows can count as
// off screen.
void PickItem::UpdateText() {
  Vec3 p = transform().position();
  Vec2 screen = Canvas::ScreenSize();
  SetItemTextVisible(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y);
}

// Shows the task's word at full strength, or at about half with its animator off. When no entry is
// known yet, the call only looks it up, and the colour changes on the next call.
void PickItem::SetItemTextVisible(bool visible) {
  auto* entry = textItem.get();
  if (!entry) {
    auto* list = TaskList();
    textItem = list ? list->GetElementWithName(itemName, true) : nullptr;
    return;
  }
  auto* text = entry->GetComponentInChildren<Text>(true);
  if (!text) return;
  // Rounds to the 256 levels of an 8-bit channel, so 0.5 becomes 128 / 255.
  auto q = [](float v) { return std::round(std::clamp(v, 0.f, 1.f) * 255) / 255; };
  Color c{q(text->color.r), q(text->color.g), q(text->color.b), visible ? 1.f : 128.f / 255};
  text->color = c;
  if (auto* animator = text->gameObject().GetComponent<Animator>()) animator->setEnabled(visible);
}

}  // namespace hr
