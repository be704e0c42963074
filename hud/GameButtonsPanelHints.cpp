/*
 * Answers two buttons: one points out something to do next, the other shows a picture of an
 * object. A hint press goes to the finder for the current level type. A finder leaves its target
 * in hintObj to be lassoed, lassoes a pair itself, or changes the puzzle or a slot directly. A
 * successful hint starts two separate locks, useHints and blockUseHints, and both must be clear
 * before another hint is given. Lassoes, panel moves and the picture frame run on as sequences, so
 * they hold handles and look their objects up again after each wait.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/AnalyticsLink.h"
#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "hud/GameButtonsPanel.h"
#include "hud/HintInfoManager.h"
#include "hud/PanoramaScrollingManager.h"
#include "hud/ParallaxScrollviewManager.h"
#include "hud/PopupInfoBubbleManager.h"
#include "hud/ZoomCanvas.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/PickItem.h"
#include "play/PlaceKeysController.h"
#include "play/PuzzlePick.h"
#include "play/RepositoryCatcher.h"
#include "play/TaskObjectScript.h"
#include "play/TextPanelWorker.h"
#include "play/TransformKeys.h"
#include "scripting/AnimatedItemController.h"

namespace hr {
namespace {

constexpr int kCooldown = 4;
constexpr int kTutorialCooldown = 3;
// Seconds. This is shorter than kCooldown, so after an ordinary hint the lasso is gone before the
// countdown ends.
constexpr float kLassoLife = 3;
constexpr float kPhotoHintLife = 5;
constexpr float kPanoramaMoveTime = 0.5f;
// How near a piece must lie to another's home, in anchored-position units, to count as occupying
// it.
constexpr float kSwapReach = 4;
constexpr const char* kInfinity = "\u221E";

std::string Written(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return text;
}

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

std::vector<SceneObject*> Live(const ObjectList& list) { return objects::Raw(list); }

// An engine angle may be negative or past a turn; the puzzle thinks in [0, 360).
float TurnAngle(const SceneObject& o) {
  // fmod keeps the sign of its input: 450 gives 90, while -90 stays -90 and becomes 270 on the
  // next line.
  float z = std::fmod(o.transform().localRotation(), 360.f);
  if (z < 0) z += 360.f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 once 360 is added. Folding that
  // to 0 keeps an upright piece from being counted as turned.
  return z >= 360.f ? 0.f : z;
}

// The first live script-activated object that is not a slot.
SceneObject* FirstActivated(const ObjectList& activated) {
  for (auto* o : Live(activated))
    if (!o->GetComponent<PlaceKeysController>()) return o;
  return nullptr;
}

// A slot may accept several ids: one waiting for A or B takes a key whose repoID is B. With an
// empty waitID nothing fits.
bool Fits(const PlaceKeysController& slot, const TransformKeys& key) {
  return std::find(slot.waitID.begin(), slot.waitID.end(), key.repoID) != slot.waitID.end();
}

}  // namespace

// The order of the two guards matters: while blockUseHints is set a press does nothing at all, but
// while just useHints is set it still closes the menu and removes the word highlighting.
void GameButtonsPanel::HintButton() {
  if (blockUseHints) return;
  CloseMenuIfNeeded();
  RemoveWordsHighlightingIfNeeded();
  if (useHints) return;
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayHint();
  // Cleared before the search because HintFind and HintPair test hintObj to decide whether to try
  // their next source. A target left from the previous hint would stop them early and be lassoed
  // again.
  hintObj.reset();
  bool found = false;
  switch (levelType) {
    case GameSettings::LevelType::Find: found = HintFind(); break;
    case GameSettings::LevelType::FindPair: found = HintPair(); break;
    case GameSettings::LevelType::Difference: found = HintDifference(); break;
    case GameSettings::LevelType::Puzzle: found = HintPuzzle(); break;
    default: BrelUtils::BrelDebugOut("GameButtonsPanel : Hint for Transiton scene"); break;
  }
  // A search that finds nothing leaves the count, the button and both locks untouched, so the
  // player can press again at once.
  if (!found) return;
  useHints = true;
  // hintObj stays empty when the finder has lassoed a slot and its object itself, so they are not
  // lassoed twice. In a puzzle it names the piece being repaired, which gets no lasso.
  if (levelType != GameSettings::LevelType::Puzzle)
    if (auto* target = hintObj.get()) DoHintObj(target, true, false);
  if (auto* button = hintButton.get())
    if (auto* image = button->GetComponent<UIImage>(); image && hintButtonEmptySprite.sprite)
      image->SetSprite(hintButtonEmptySprite.sprite);
  ++countHint;
  // Must be set before the countdown starts, since HintBlockTimer reads it. A value of 4 shows
  // 00:04 down to 00:01, one second each, and the lock opens on the fifth pass.
  timeout = kCooldown;
  if (auto* tutorials = Tutorials(); tutorials && tutorials->isHintInfoEnabled) {
    timeout = kTutorialCooldown;
    tutorials->isHintInfoEnabled = false;
    tutorials->CloseTabHelper("Hint", 0);
    AnalyticsLink::LogEvent("EventTutorialComplete");
  }
  // Two countdowns running together would both decrement timeout and halve the wait.
  countdown_.Stop();
  countdown_ = StartSequence(HintBlockTimer(), "HintBlockTimer");
  blockUseHints = true;
  // Runs beside the countdown with its own length, GameSettings::hintCooldown. Whichever of the
  // two ends later decides when the next hint is possible.
  StartSequence(HintCooldownBlock(), "HintCooldownBlock");
}

// Empty slots come first; a wrongly filled one is looked for when no eligible slot is empty. slot
// and object are written just in the first case, and object stays null if no repository item fits,
// so callers test both before lassoing. hintObj is never touched here.
bool GameButtonsPanel::HintSlots(bool switchedOnOnly, SceneObject*& slot, SceneObject*& object) {
  auto* repository = RepositoryCatcher::Instance.get();
  if (!repository || repository->slots.empty()) return false;
  auto eligible = [switchedOnOnly](PlaceKeysController* s) {
    return s && (!switchedOnOnly || s->IsActive());
  };
  for (auto& h : repository->slots) {
    auto* s = h.get() ? h->GetComponent<PlaceKeysController>() : nullptr;
    // A slot holding anything, right or wrong, is passed over in this first search.
    if (!eligible(s) || s->keyAtThePlace.get()) continue;
    slot = &s->gameObject();
    for (auto& item : repository->repoItems) {
      auto* key = item.get() ? item->GetComponent<TransformKeys>() : nullptr;
      if (key && Fits(*s, *key)) {
        object = item.get();
        break;
      }
    }
    return true;
  }
  for (auto& h : repository->slots) {
    auto* s = h.get() ? h->GetComponent<PlaceKeysController>() : nullptr;
    if (!eligible(s)) continue;
    auto* held = s->keyAtThePlace.get();
    auto* key = held ? held->GetComponent<TransformKeys>() : nullptr;
    if (key && !Fits(*s, *key)) {
      // Sending the object home is the whole hint: true is returned with slot and object still
      // null, so the caller draws no lasso. One object is sent back per hint.
      key->BackToStart();
      return true;
    }
  }
  return false;
}

// Sources are tried in order: a random active item, a script-activated object that is not a slot,
// the switched-on repository slots, then selectedItemToHint. An active item ends the search at
// once, so the others matter when no active item is left.
bool GameButtonsPanel::HintFind() {
  auto* logic = GameLogicFind::Instance.get();
  if (!logic) return false;
  const auto active = Live(logic->activeItems);
  if (!active.empty()) {
    // The upper bound of the integer range is exclusive, so size() reaches the last index without
    // passing it.
    hintObj = active[Random::Range(0, static_cast<int>(active.size()))];
    return true;
  }
  bool found = false;
  if (!logic->activatedItems.empty())
    if (auto* o = FirstActivated(logic->activatedItems)) {
      hintObj = o;
      found = true;
    }
  SceneObject* slot = nullptr;
  SceneObject* object = nullptr;
  if (!hintObj.get()) found |= HintSlots(true, slot, object);
  // HintSlots leaves hintObj empty, so this is reached even after it has found a slot.
  if (!hintObj.get())
    if (auto* chosen = logic->selectedItemToHint.get()) {
      hintObj = chosen;
      found = true;
    }
  if (slot && object) {
    // Just the slot asks for scrolling; a second request for the object would compete with it for
    // the view. The object takes the repository form, where the lasso stays its child.
    DoHintObj(slot, true, false);
    DoHintObj(object, false, true);
  }
  return found;
}

// With one item of a pair already picked, the hint is its partner; otherwise it is the first
// active item. Once no active items remain, selectedItemToHint goes before the slots, unlike in
// HintFind, and the slots need not be switched on.
bool GameButtonsPanel::HintPair() {
  auto* logic = GameLogicFindPair::Instance.get();
  if (!logic) return false;
  const auto active = Live(logic->activeItems);
  if (!active.empty()) {
    if (auto* waiting = logic->newItem.get()) {
      const auto* picked = waiting->GetComponent<PickItem>();
      // Searched from the end, so with several items of the same group the last one is hinted. The
      // waiting item is in the same group as itself and has to be excluded.
      for (auto it = active.rbegin(); it != active.rend(); ++it) {
        auto* item = (*it)->GetComponent<PickItem>();
        if (*it != waiting && item && picked && item->group == picked->group) {
          hintObj = *it;
          return true;
        }
      }
      // While a pick waits there is no falling back to another source: without a partner the press
      // gives no hint.
      return false;
    }
    hintObj = active.front();
    return true;
  }
  bool found = false;
  if (auto* o = FirstActivated(logic->activatedItems)) {
    hintObj = o;
    found = true;
  }
  if (!hintObj.get())
    if (auto* chosen = logic->selectedItemToHint.get()) {
      hintObj = chosen;
      found = true;
    }
  if (hintObj.get()) return found;
  SceneObject* slot = nullptr;
  SceneObject* object = nullptr;
  found = HintSlots(false, slot, object);
  if (slot && object) {
    DoHintObj(slot, true, false);
    DoHintObj(object, false, true);
  }
  return found;
}

// A difference needs two lassoes, one on the entry and one on its diffPair, while hintObj holds
// one object. Both are therefore drawn here, and hintObj is used just for selectedItemToHint,
// which HintButton lassoes afterwards.
bool GameButtonsPanel::HintDifference() {
  auto* logic = GameLogicDifference::Instance.get();
  if (!logic) return false;
  bool found = false;
  if (logic->selectedItemsCount != 0) {
    const auto right = Live(logic->selectedItemsRight);
    if (right.empty()) {
      BrelUtils::BrelDebugError("difference index out of range");
    } else {
      // The last entry only when it is the only one.
      auto* entry = right[Random::Range(0, static_cast<int>(right.size()) - 1)];
      DoHintObj(entry, true, false);
      if (auto* item = entry->GetComponent<PickItem>())
        if (auto* twin = item->diffPair.get()) DoHintObj(twin, false, false);
      found = true;
    }
  }
  if (auto* chosen = logic->selectedItemToHint.get()) {
    hintObj = chosen;
    found = true;
  }
  return found;
}

// Keeps up to two targets for AdjustZooming. A third is dropped while both places are taken;
// DeleteOval empties them.
void GameButtonsPanel::Remember(SceneObject* target) {
  if (!hintedObject.get())
    hintedObject = target;
  else if (!anotherHintedObject.get())
    anotherHintedObject = target;
}

void GameButtonsPanel::DoHintObj(SceneObject* target, bool scroll, bool repositoryForm) {
  if (!target) return;
  if (scroll) ScrollMoveToObj(target, 0);
  GameLogicFind* logic = GameLogicFind::Instance.get();
  if (!logic) logic = GameLogicFindPair::Instance.get();
  if (!logic) logic = GameLogicDifference::Instance.get();
  // Reset before the checks below, so it happens even when no lasso can be made. The first live
  // logic in the order find, pair, difference is the one reset.
  if (logic) logic->timeScore = 0;
  auto* scenes = SceneManager::Current();
  if (ovalTemplate.empty() || !scenes) return;
  auto* lasso = scenes->loader().Instantiate(ovalTemplate, target);
  if (!lasso) return;
  lasso->setName("HintLasso");
  auto* item = target->GetComponent<PickItem>();
  if (item) {
    // AdjustZooming reaches the lasso through this field, so a target without a PickItem is
    // neither linked nor remembered.
    item->lassoGO = lasso;
    Remember(target);
    if (repositoryForm) {
      StartSequence(DeleteOval(lasso), "DeleteOval");
      return;
    }
  } else if (repositoryForm) {
    if (auto* r = lasso->rect()) {
      // Anchors reaching 0.2 past each edge, with no extra size, make the lasso 1.4 times the
      // target: 140 wide around an object 100 wide. It keeps fitting if the target is resized.
      r->anchorMin = {-0.2f, -0.2f};
      r->anchorMax = {1.2f, 1.2f};
      r->sizeDelta = {0, 0};
      r->anchoredPosition = {0, 0};
    }
    StartSequence(DeleteOval(lasso), "DeleteOval");
    return;
  }
  if (auto* parent = target->parent()) {
    // From here on the lasso is the target's sibling, which lets AdjustZooming copy the local
    // position from one to the other.
    lasso->SetParent(parent, true);
    if (auto* r = lasso->rect()) {
      // Moving the anchors moves the rectangle; the place on screen is kept through the corner.
      const Vec3 place = lasso->transform().position();
      r->anchorMin = r->anchorMax = {0.5f, 0.5f};
      lasso->transform().setPosition(place);
      auto* grand = parent->parent();
      if (auto* g = grand ? grand->rect() : nullptr) {
        // Limits the lasso by the height of the grandparent. At a height of 1000, a side over 500
        // makes it 500 by 500, and otherwise a side under 200 makes it 200 by 200. The upper test
        // wins, so 600 by 100 becomes 500 by 500.
        const float h = g->size().y;
        const Vec2 size = r->size();
        if (size.x > h * 0.5f || size.y > h * 0.5f)
          r->sizeDelta = {h * 0.5f, h * 0.5f};
        else if (size.x < h / 5 || size.y < h / 5)
          r->sizeDelta = {h / 5, h / 5};
      }
    }
  }
  StartSequence(DeleteOval(lasso), "DeleteOval");
}

// The handle is checked after the wait because the lasso may have been destroyed with its target
// or scene. Both remembered targets are released whichever lasso this one was.
Sequence GameButtonsPanel::DeleteOval(Handle<SceneObject> lasso) {
  co_await Wait::Seconds(kLassoLife);
  if (auto* o = lasso.get(); o && !o->destroyed()) o->Destroy();
  hintedObject.reset();
  anotherHintedObject.reset();
}

// Shows timeout once a second and opens the useHints lock at zero. The text is looked up on each
// pass, so the countdown still finishes and unlocks if the label disappears.
Sequence GameButtonsPanel::HintBlockTimer() {
  Handle<Text> text = timer;
  if (auto* t = text.get()) {
    t->gameObject().SetActive(true);
    t->color.a = 1;
  }
  while (true) {
    auto* t = text.get();
    if (timeout <= 0) {
      if (t) {
        t->color.a = 0;
        t->gameObject().SetActive(false);
      }
      StopsHintBlockTimer();
      co_return;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "00:%02d", timeout);
    if (t) t->setText(digits);
    --timeout;
    co_await Wait::Seconds(1);
  }
}

// Opens just the useHints lock and restores the button's picture; blockUseHints is left to
// HintCooldownBlock.
void GameButtonsPanel::StopsHintBlockTimer() {
  if (auto* button = hintButton.get())
    if (auto* image = button->GetComponent<UIImage>(); image && hintButtonSprite.sprite)
      image->SetSprite(hintButtonSprite.sprite);
  useHints = false;
}

// The caller sets blockUseHints and this sequence clears it. Disabling the button stops clicks,
// while the flag also stops direct calls to HintButton.
Sequence GameButtonsPanel::HintCooldownBlock() {
  Handle<Button> button;
  if (auto* b = hintButton.get()) button = b->GetComponentInChildren<Button>(true);
  if (auto* b = button.get()) b->setEnabled(false);
  co_await Wait::Seconds(GameSettings::hintCooldown);
  blockUseHints = false;
  if (auto* b = button.get()) b->setEnabled(true);
}

// Ends the countdown early when its label is visible, and otherwise does nothing. blockUseHints is
// not cleared, so a hint may still have to wait for the other lock.
void GameButtonsPanel::DeactivateTimer() {
  auto* t = timer.get();
  if (!t || !Shown(&t->gameObject())) return;
  BrelUtils::BrelDebugOut("Deactivate Timer");
  t->gameObject().SetActive(false);
  StopsHintBlockTimer();
  countdown_.Stop();
}

void GameButtonsPanel::AdjustZooming(GUIParameters*, const ScreenSizeEventArgs&) {
  for (auto* hinted : {hintedObject.get(), anotherHintedObject.get()}) {
    auto* item = hinted ? hinted->GetComponent<PickItem>() : nullptr;
    auto* lasso = item ? item->lassoGO.get() : nullptr;
    // A lasso set beside its target has the same parent, so both local positions are measured in
    // the same space.
    if (lasso) lasso->transform().setLocalPosition(hinted->transform().localPosition());
  }
}

// ---- puzzle ----

bool GameButtonsPanel::HintPuzzle() {
  auto* logic = GameLogicPuzzle::Instance.get();
  if (!logic) return false;
  std::vector<SceneObject*> misplaced, turned;
  const auto pieces = Live(logic->allActiveItems);
  // Walks the original list by index because puzzlesWithCorrectPosition runs parallel to it; a
  // list with absent pieces left out would shift the indices. A piece beyond the end of that array
  // is not counted as misplaced.
  for (size_t i = 0; i < logic->allActiveItems.size(); ++i) {
    auto* o = objects::Present(logic->allActiveItems[i]);
    if (!o) continue;
    if (i < logic->puzzlesWithCorrectPosition.size() && logic->puzzlesWithCorrectPosition[i] == 0)
      misplaced.push_back(o);
    if (TurnAngle(*o) != 0) turned.push_back(o);
  }
  auto pick = [](const std::vector<SceneObject*>& list) {
    return list[Random::Range(0, static_cast<int>(list.size()))];
  };
  // With isSwapableAndRotating both repairs are possible, with isSwapable alone just swapping, and
  // with neither just turning. Where both are possible, turned pieces wait until none is
  // misplaced.
  const bool swaps = logic->isSwapableAndRotating || logic->isSwapable;
  const bool turns = logic->isSwapableAndRotating || !logic->isSwapable;
  if (swaps && !misplaced.empty()) {
    hintObj = pick(misplaced);
    PuzzleSwitchHits();
    return true;
  }
  if (turns && !turned.empty()) {
    hintObj = pick(turned);
    StartSequence(PuzzleRotateHits(), "PuzzleRotateHits");
    return true;
  }
  if (!logic->isSwapableAndRotating && !logic->isSwapable)
    BrelUtils::BrelDebugError("notZEROangleItems index out of range");
  return false;
}

void GameButtonsPanel::PuzzleSwitchHits() {
  auto* logic = GameLogicPuzzle::Instance.get();
  auto* piece = hintObj.get();
  auto* pick = piece ? piece->GetComponent<PuzzlePick>() : nullptr;
  if (!logic || !pick || !piece->rect()) return;
  const Vec2 home = pick->startPosition;
  BrelUtils::BrelDebugOut("Hint object " + piece->name() + " move to (" + std::to_string(home.x) +
                          ", " + std::to_string(home.y) + ")");
  // Read before the move starts, because the piece found on the home place is sent to this
  // position in exchange.
  const Vec2 old = piece->rect()->anchoredPosition;
  pick->MoveToPosition({home.x, home.y, 0});
  for (auto* other : Live(logic->allActiveItems)) {
    if (other == piece || !other->rect()) continue;
    // With a home at (200, 100), a piece at (202, 101) is about 2.2 away and counts as the
    // occupant. The first such piece is swapped and the search ends; if there is none, just the
    // hinted piece moves.
    if ((other->rect()->anchoredPosition - home).length() >= kSwapReach) continue;
    if (auto* otherPick = other->GetComponent<PuzzlePick>()) {
      BrelUtils::BrelDebugOut("Second object " + other->name() + " move to (" +
                              std::to_string(old.x) + ", " + std::to_string(old.y) + ")");
      otherPick->MoveToPosition({old.x, old.y, 0});
    }
    return;
  }
}

Sequence GameButtonsPanel::PuzzleRotateHits() {
  // Its own copy of the handle, since the next hint resets hintObj while this may still be
  // turning.
  Handle<SceneObject> piece = hintObj;
  const float step = GameSettings::puzzleRotationAngleSpeed;
  while (auto* o = piece.get()) {
    const float z = TurnAngle(*o);
    // Stops within one step of upright, from where the angle is set to exactly 0. With a step of
    // 5, a piece at 90 climbs to 355 and is then set to 0. HintPuzzle compares with exactly 0, so
    // the last setting is needed.
    if (!(z > step && z < 360 - step)) break;
    o->transform().setLocalRotation(z + GameSettings::puzzleRotationAngleSpeed);
    co_await Wait::Seconds(0.3f * Time::deltaTime());
  }
  auto* o = piece.get();
  auto* logic = GameLogicPuzzle::Instance.get();
  if (!o || !logic) co_return;
  o->transform().setLocalRotation(0);
  o->transform().setLocalScale({1, 1, 1});
  const int index = logic->PieceIndex(*o);
  if (index < 0 || index >= static_cast<int>(logic->puzzlesWithCorrectRotation.size())) co_return;
  // Recorded before the check is called, so that the check runs with this piece already marked as
  // upright.
  logic->puzzlesWithCorrectRotation[index] = 1;
  if (logic->isSwapableAndRotating)
    logic->CheckPuzzleRotationAndPosition();
  else
    logic->CheckPuzzleRotation();
}

// ---- scrolling ----

void GameButtonsPanel::ScrollMoveToObj(SceneObject* target, float delay) {
  if (!target) return;
  const bool difference = levelType == GameSettings::LevelType::Difference;
  auto* canvas = SceneObject::Find(difference ? "LevelCanvasLeft" : "LevelCanvas");
  if (!canvas) {
    BrelUtils::BrelDebugError("GameButtonsPanel : ScrollMoveToObj - LevelCanvas == null");
    return;
  }
  // Marks the view as moving before the target's layer is known. The warning exits below have to
  // lower the flag again, and movePanel lowers it when it ends.
  if (difference)
    if (auto* diff = GameLogicDifference::Instance.get()) diff->levelPanelIsMoving = true;
  auto* targetRect = target->rect();
  if (auto* panorama = canvas->GetComponentInChildren<PanoramaScrollingManager>(true)) {
    const Vec2 p = targetRect ? targetRect->anchoredPosition : Vec2{};
    SceneObject* panel = nullptr;
    float x = p.x;
    float offset = 0;
    if (target->GetComponentInParent<PanoramaScrollingManager>()) {
      panel = panorama->scrollPanel.get();
      offset = panorama->offset;
    } else if (auto* layer = target->GetComponentInParent<ParallaxScrollviewManager>()) {
      panel = layer->scrollPanel.get();
      offset = layer->offset;
      // An animated item may be away from its starting point, so x is worked out from
      // startPosition instead of the current place. With kZoom 0.5, a start of 1500, a background
      // 2000 wide and an offset of 100, x is 0.5 * (1500 - 1000) + 50 = 300.
      if (auto* animated = target->GetComponent<AnimatedItemController>()) {
        const float k = layer->kZoom;
        x = k * (animated->startPosition.x - layer->sizeBG.x * 0.5f) + animated->positionOffset * k;
      }
    }
    if (!panel || !panel->rect()) {
      BrelUtils::BrelDebugWarning("GameButtonsPanel : ScrollMoveToObj - " + target->name() +
                                  " is on no scrolling layer");
      if (auto* diff = GameLogicDifference::Instance.get()) diff->levelPanelIsMoving = false;
      return;
    }
    // The panel moves opposite to the target to bring it to the middle. For a target at (300,
    // -250) and an offset of 100 the end is (-300, 100): y is held within the offset, x is not.
    // The offset must not be negative, as std::clamp needs its low bound no higher than its high
    // one.
    const Vec2 end{-x, std::clamp(-p.y, -offset, offset)};
    Handle<SceneObject> handle(panel);
    // Also drops entries whose movement has finished, so the list does not grow with each scroll.
    // Movements of other panels go on.
    std::erase_if(moves_, [&](auto& m) {
      if (m.first.get() != panel) return !m.second.IsRunning();
      m.second.Stop();
      return true;
    });
    // The stopped move counted the view as still; this one moves it until it ends.
    if (difference)
      if (auto* diff = GameLogicDifference::Instance.get()) diff->levelPanelIsMoving = true;
    moves_.emplace_back(handle, StartSequence(movePanel(handle, panel->rect()->anchoredPosition,
                                                        end, kPanoramaMoveTime, delay),
                                              "movePanel"));
    return;
  }
  BrelUtils::BrelDebugOut("GameButtonsPanel : ScrollMoveToObj - Pick " + target->name() + "\n" +
                          Written(target->transform().position()) + "\n" +
                          Written(target->transform().localPosition()));
  auto* zoom = canvas->GetComponentInChildren<ZoomCanvas>(true);
  if (!zoom || !targetRect) {
    BrelUtils::BrelDebugWarning("GameButtonsPanel : ScrollMoveToObj - no ZoomCanvas");
    if (auto* diff = GameLogicDifference::Instance.get()) diff->levelPanelIsMoving = false;
    return;
  }
  // The middle of the anchors is the target's place as a fraction of its parent: anchors (0.2,
  // 0.4) and (0.3, 0.6) give (0.25, 0.5).
  zoom->ScrollCanvasToPosition((targetRect->anchorMin + targetRect->anchorMax) * 0.5f);
}

Sequence GameButtonsPanel::movePanel(Handle<SceneObject> panel, Vec2 start, Vec2 end, float time,
                                     float delay) {
  // The delay passes before the layer is paused, so the layer keeps following normally until the
  // movement begins.
  if (delay > 0) co_await Wait::Seconds(delay);
  float elapsed = 0;
  Handle<ParallaxScrollviewManager> layer;
  if (auto* p = panel.get()) layer = p->GetComponentInParent<ParallaxScrollviewManager>();
  if (auto* l = layer.get()) l->pauseScrolling = true;
  // Whatever ends it, the layer follows the main panel again and the view counts as still.
  struct Release {
    // A reference is enough because layer is declared before release and is therefore destroyed
    // after it.
    Handle<ParallaxScrollviewManager>& layer;
    ~Release() {
      if (auto* l = layer.get()) l->pauseScrolling = false;
      if (auto* diff = GameLogicDifference::Instance.get()) diff->levelPanelIsMoving = false;
    }
  } release{layer};
  while (elapsed < time) {
    co_await Wait::Frame();
    auto* p = panel.get();
    // The panel can vanish between frames; leaving here still runs Release, so the layer is not
    // left paused.
    if (!p || !p->rect()) co_return;
    const float t = std::clamp(elapsed / time, 0.f, 1.f);
    if (auto* l = layer.get()) l->MoveMainScrollPanel();
    p->rect()->anchoredPosition = start + (end - start) * t;
    elapsed += Time::deltaTime();
  }
}

// ---- photo hint ----

void GameButtonsPanel::OnButtonClickScope() {
  CloseMenuIfNeeded();
  if (auto* app = AppController::Instance.get())
    if (auto* audio = app->AudioManager()) audio->PlayMenuButton();
  if (levelType != GameSettings::LevelType::Find) return;
  auto* logic = GameLogicFind::Instance.get();
  if (!logic) return;
  auto* list = logic->TextPanelList();
  // The cases go from no choice to a real one: special items when isNullItems is set, the single
  // word left without asking, and otherwise the choice mode, which a second press switches off.
  if (logic->isNullItems) {
    CheckSpecialItems();
  } else if (list && list->WordsCount() == 1) {
    auto* entry = list->GetWordByIndex(0);
    auto* task = entry ? entry->GetComponent<TaskObjectScript>() : nullptr;
    textItemClick(task ? std::string_view(task->ItemName) : std::string_view());
  } else if (lightItem) {
    LightItem(false);
  } else {
    LightItem(true);
    auto* tutorials = Tutorials();
    // The tutorial has two stages. Entering the choice mode ends the first and opens the second,
    // which SetPhotoHint closes once a picture is shown.
    if (!tutorials || !tutorials->isPhotoHintFirstInfoEnabled) return;
    if (auto* first = tutorials->PhotoHintInfo.get())
      if (auto* bubble = first->GetComponent<PopupInfoBubbleManager>()) bubble->CloseBubble();
    if (auto* app = AppController::Instance.get())
      tutorials->SecondPhotoHintInfo = app->CreatePopupBubble(
          SceneObject::Find("TaskPanel"), "Select an object to hint", "SecondPhotoHintInfoTab", 0,
          static_cast<int>(PopupInfoBubbleManager::BubbleArrowPosition::automatic), -1, true);
    tutorials->isPhotoHintFirstInfoEnabled = false;
    tutorials->isPhotoHintSecondInfoEnabled = true;
    if (auto* block = tutorials->BlockToRemove.get()) block->SetActive(false);
  }
}

HintInfoManager* GameButtonsPanel::Tutorials() const {
  // A hidden panel gives null, so callers treat it as having no tutorial and follow their ordinary
  // path.
  return Shown(hintInfoPanel.get()) ? hintInfoScript.get() : nullptr;
}

// The sprite has to be in the image before SetPhotoHint is called, because that method takes what
// to show from the image itself.
void GameButtonsPanel::textItemClick(std::string_view itemName) {
  LightItem(false);
  auto* logic = GameLogicFind::Instance.get();
  if (auto* image = photoHintImage.get(); image && logic)
    image->SetSprite(logic->GetSpriteFromSelectedItemsByItemName(itemName));
  SetPhotoHint();
}

void GameButtonsPanel::CheckSpecialItems() {
  // The casts give the pointers the one type a braced list needs. The first logic with activated
  // objects decides alone; the later ones are not asked, even if it has no picture to show.
  for (GameLogicFind* logic : {GameLogicFind::Instance.get(),
                               static_cast<GameLogicFind*>(GameLogicFindPair::Instance.get()),
                               static_cast<GameLogicFind*>(GameLogicDifference::Instance.get())}) {
    if (!logic || logic->activatedItems.empty()) continue;
    // Nothing that qualifies shows nothing, rather than the picture left from before.
    auto* special = FirstActivated(logic->activatedItems);
    auto* source = special ? special->GetComponent<UIImage>() : nullptr;
    if (!source || !source->sprite.sprite) return;
    if (auto* image = photoHintImage.get()) image->SetSprite(source->sprite.sprite);
    SetPhotoHint();
    return;
  }
}

void GameButtonsPanel::SetPhotoHint() {
  auto* image = photoHintImage.get();
  if (!image || !image->sprite.sprite) return;
  const std::string name = HelpFunctions::GetSpriteName(&image->gameObject());
  // These sprite names count as no picture: the frame stays closed and countScope does not rise.
  if (name == "UISprite" || name == "Background") return;
  ++countScope;
  if (auto* frame = photoHintBG.get()) frame->SetActive(true);
  // Each picture gets its own full 5 seconds. Without the stop, one opened 4 seconds after another
  // would be closed by the earlier timer after 1 second.
  photoClose_.Stop();
  photoClose_ = StartSequence(ClosePhotoHint(), "ClosePhotoHint");
  // The tutorial's own photo hint leaves the counter as it is.
  if (auto* tutorials = Tutorials(); tutorials && tutorials->isPhotoHintSecondInfoEnabled) {
    tutorials->isPhotoHintSecondInfoEnabled = false;
    tutorials->CloseTabHelper("SecondPhotoHint", 0);
    tutorials->readyToShowHint = true;
  } else if (auto* logic = GameLogicFind::Instance.get()) {
    if (auto* counter = logic->scope.get()) counter->setText(kInfinity);
  }
  // Returns the image to its sprite's size first, so the factor below is not applied on top of the
  // one from the last showing.
  image->SetNativeSize();
  auto* r = image->gameObject().rect();
  if (!r) return;
  const Vec2 s = r->sizeDelta;
  float k = 1;
  // The first match wins, small sides before large: 50 by 700 doubles to 100 by 1400, 80 by 300
  // becomes 120 by 450, and 1200 by 800 shrinks to 360 by 240. Sides from 100 to 600 stay as they
  // are.
  if (s.x < 60 || s.y < 60)
    k = 2;
  else if (s.x < 100 || s.y < 100)
    k = 1.5f;
  else if (s.x > 1000 || s.y > 1000)
    k = 0.3f;
  else if (s.x > 600 || s.y > 600)
    k = 0.5f;
  r->sizeDelta = s * k;
}

Sequence GameButtonsPanel::ClosePhotoHint() {
  co_await Wait::Seconds(kPhotoHintLife);
  if (auto* frame = photoHintBG.get(); Shown(frame)) frame->SetActive(false);
}

// Closes the picture at once and cancels the pending timed close, which has nothing left to do.
void GameButtonsPanel::CloseLight() {
  photoClose_.Stop();
  if (auto* frame = photoHintBG.get()) frame->SetActive(false);
}

}  // namespace hr
