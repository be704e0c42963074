/*
 * Brings one shelf item's looks in line with stored progress and starts its location when tapped.
 * Enabling the item starts a sequence that waits a frame and runs SetState, which takes the
 * location from the parent row, tests the achievement and, at its first showing, grants the
 * rewards. Pictures are set after that, because granting may replace CompletedItemSprite. The
 * preferences carry what must outlast the scene: a key per object name marks a completion as seen,
 * and puzzle awards set unlock keys. Taps go through StartLocation, which opens a confirmation
 * dialog if a prefab is set and otherwise starts the location itself.
 */
#include "meta/StandItemController.h"

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "meta/EndScreenController.h"
#include "meta/ShelfStart.h"
#include "meta/StandConfirmManager.h"
#include "meta/StandRowManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(StandItemController);

namespace {

// The lambda runs during static initialisation, so both taps are registered by name without a call
// from elsewhere.
const bool kActions = [] {
  UiActions::Register<StandItemController>("StandItemController", "LoadLevel",
                                           &StandItemController::LoadLevel);
  UiActions::Register<StandItemController>("StandItemController", "LoadLevelWithTimer",
                                           &StandItemController::LoadLevelWithTimer);
  return true;
}();

// A null object, an empty sprite or an object without an image leaves the present picture alone,
// so callers need no checks.
void ShowSprite(SceneObject* object, const SpriteRef& sprite) {
  if (!object || !sprite) return;
  if (auto* image = object->GetComponent<UIImage>()) image->sprite = sprite;
}

}  // namespace

void StandItemController::Fields(FieldVisitor& f) {
  f("currentType", currentType);
  f("CompletedItemSprite", CompletedItemSprite);
  f("CompletedFirstPassSprite", CompletedFirstPassSprite);
  f("CompletedSecondPassSprite", CompletedSecondPassSprite);
  f("CompletedStarsSprite", CompletedStarsSprite);
  f("CompletedClockSprite", CompletedClockSprite);
  f("FirstPass", FirstPass);
  f("SecondPass", SecondPass);
  f("StarsImage", StarsImage);
  f("TimerText", TimerText);
  f("ClockImage", ClockImage);
  f("LockImage", LockImage);
  f("Particle", Particle);
  f("time", time);
  f("isLootbox", isLootbox);
  f("lootbox", lootbox);
  f("bronzeLootboxLockedAnimation", bronzeLootboxLockedAnimation);
  f("silverLootboxLockedAnimation", silverLootboxLockedAnimation);
  f("goldLootboxLockedAnimation", goldLootboxLockedAnimation);
  f("confirmDialogPrefab", confirmDialogPrefab);
}

// Each enabling reads progress afresh; the key written by TryShowParticles keeps the effect and
// the rewards from repeating.
void StandItemController::OnEnable() { StartSequence(WaitAndStart(), "WaitAndStart"); }

Sequence StandItemController::WaitAndStart() {
  // One frame, so that the end screen has stored this pass and its stars.
  co_await Wait::Frame();
  SetState();
}

// Passes are cumulative: two passes satisfy both FirstPass and SecondPass. Stars compare as
// floats, so 2.5 is not enough for ThreeStars. timeLimit matters only for Timer, which also
// accepts a result found under limit 0.
bool StandItemController::Achieved(StandItemType type, std::string_view levelName, int timeLimit) {
  switch (type) {
    case StandItemType::FirstPass: return HelpFunctions::GetPassCountForLevel(levelName) >= 1;
    case StandItemType::SecondPass: return HelpFunctions::GetPassCountForLevel(levelName) >= 2;
    case StandItemType::ThreeStars: return HelpFunctions::GetStarsForLevel(levelName) >= 3.0f;
    case StandItemType::Timer:
      return HelpFunctions::FindInTime(levelName, timeLimit) ||
             HelpFunctions::FindInTime(levelName, 0);
  }
  return false;
}

void StandItemController::SetState() {
  auto* row = gameObject().GetComponentInParent<StandRowManager>();
  // Must come before the checks below, which look up progress by levelName. Without a row the name
  // stays as it was.
  if (row) levelName = row->levelName;
  // An item without a lock image skips the open check, so `locked` is not set here for it.
  if (auto* lock = LockImage.get()) {
    if (ShelfStart::LocationOpen(levelName)) {
      if (auto* button = GetComponent<Button>()) button->interactable = true;
      lock->SetActive(false);
    } else {
      locked = true;
    }
  }
  if (!Achieved(currentType, levelName, time)) {
    if (isLootbox) SetDefaultLootboxImage();
    return;
  }
  // The call stands on the left so that it runs for each achieved item: it also sets `completed`
  // and plays the effect. With the operands swapped, items without a lootbox would get neither.
  if (TryShowParticles() && isLootbox) GetRewards();
  // On later visits GetRewards is skipped, so the artefact picture has to be put back here, before
  // the sprite is drawn.
  if (row && row->levelImage.get()) SetCompletedItemSpriteForLootbox();
  // GetRewards may have disabled this image; the sprite is set all the same and appears once
  // SetStandArtefactImage enables it.
  if (auto* image = GetComponent<UIImage>(); image && CompletedItemSprite)
    image->sprite = CompletedItemSprite;
  switch (currentType) {
    case StandItemType::FirstPass: ShowSprite(FirstPass.get(), CompletedFirstPassSprite); break;
    case StandItemType::SecondPass: ShowSprite(SecondPass.get(), CompletedSecondPassSprite); break;
    case StandItemType::ThreeStars: ShowSprite(StarsImage.get(), CompletedStarsSprite); break;
    case StandItemType::Timer: ShowSprite(ClockImage.get(), CompletedClockSprite); break;
  }
}

// Returns true once per object name, since the key is stored on the first success; items sharing a
// name share that key. `completed` is set before the early return because the dialog needs it on
// later visits too. Without an effect or a store nothing is written and the result is false.
bool StandItemController::TryShowParticles() {
  completed = true;
  auto* store = Engine::prefs;
  auto* effect = Particle.get();
  if (!effect || !store || store->HasKey(gameObject().name())) return false;
  effect->SetActive(true);
  store->SetInt(gameObject().name(), 1);
  return true;
}

// The loop doesn't stop at a match, so a later artefact that loads replaces an earlier one. Null
// means that none could be loaded.
std::shared_ptr<Sprite> StandItemController::ArtefactPicture() const {
  std::shared_ptr<Sprite> picture;
  for (const auto& award : lootbox.Awards)
    if (award.Type == GameSettings::AwardType::Artefact &&
        HelpFunctions::CheckForExist(award.Image))
      if (auto sprite = HelpFunctions::LoadAsset<Sprite>(award.Image)) picture = sprite;
  return picture;
}

SceneObject* StandItemController::WonBoxAnimation() const {
  switch (lootbox.Rarity) {
    case GameSettings::LootboxRarity::Gold: return goldLootboxLockedAnimation.get();
    case GameSettings::LootboxRarity::Silver: return silverLootboxLockedAnimation.get();
    case GameSettings::LootboxRarity::Bronze: return bronzeLootboxLockedAnimation.get();
  }
  return nullptr;
}

void StandItemController::GetRewards() {
  // Granted before the box is queued: on the map there is no end screen to queue it on, and the
  // first completion is never seen again.
  for (const auto& award : lootbox.Awards) {
    // An award with the value "7" sets "location_7_unlocked" to 1; an empty value is skipped, as
    // it would name no location.
    if (award.Type == GameSettings::AwardType::Puzzle && Engine::prefs && !award.Value.empty())
      Engine::prefs->SetInt("location_" + award.Value + "_unlocked", 1);
  }
  // Done before the end-screen check, so the artefact becomes the completed picture even where no
  // box can be queued.
  if (auto picture = ArtefactPicture()) CompletedItemSprite = SpriteRef{{}, std::move(picture)};
  auto* screen = EndScreenController::Instance.get();
  if (!screen) return;
  // Filled in before queuing so that the box goes out with its item; one already set is kept.
  if (!lootbox.StandItem.get()) lootbox.StandItem = &gameObject();
  screen->QueueLootbox(lootbox);
  // From here the animation stands in for the item's picture, until SetStandArtefactImage reverses
  // both steps.
  if (auto* image = GetComponent<UIImage>()) image->setEnabled(false);
  if (auto* won = WonBoxAnimation()) won->SetActive(true);
}

void StandItemController::SetCompletedItemSpriteForLootbox() {
  if (auto picture = ArtefactPicture()) CompletedItemSprite = SpriteRef{{}, std::move(picture)};
}

// Bronze matches neither test, so its path stays null and the item keeps the picture it has.
void StandItemController::SetDefaultLootboxImage() {
  const char* path = nullptr;
  if (lootbox.Rarity == GameSettings::LootboxRarity::Gold) path = "Images/Artefacts/lootbox.png";
  if (lootbox.Rarity == GameSettings::LootboxRarity::Silver)
    path = "Images/Artefacts/lootbox_common.png";
  if (!path || !HelpFunctions::CheckForExist(path)) return;
  if (auto* image = GetComponent<UIImage>())
    if (auto sprite = HelpFunctions::LoadAsset<Sprite>(path)) image->sprite = SpriteRef{{}, sprite};
}

// Switches off all three animations without looking at the rarity; null handles are skipped.
void StandItemController::SetStandArtefactImage(SceneObject*) {
  for (auto* won : {bronzeLootboxLockedAnimation.get(), silverLootboxLockedAnimation.get(),
                    goldLootboxLockedAnimation.get()})
    if (won) won->SetActive(false);
  if (auto* image = GetComponent<UIImage>()) image->setEnabled(true);
}

// A timer of 0 stands for an untimed run.
void StandItemController::LoadLevel() { StartLocation(0); }
void StandItemController::LoadLevelWithTimer() { StartLocation(time); }

void StandItemController::StartLocation(int timer) {
  // The order matters: a refused tap returns before ChooseMode is called, and a true result from
  // either ends the tap.
  if (ShelfStart::Refused(levelName, locked) || ShelfStart::ChooseMode(levelName, timer)) return;
  // With a dialog prefab this method doesn't start the location; it passes the details to the
  // dialog and returns. If the scene, the canvas or the new dialog is missing, the tap ends
  // without a start.
  if (!confirmDialogPrefab.empty()) {
    auto* scenes = SceneManager::Current();
    auto* canvas = SceneObject::Find("DialogCanvas");
    auto* dialog =
        scenes && canvas ? scenes->loader().Instantiate(confirmDialogPrefab, canvas) : nullptr;
    if (!dialog) return;
    dialog->setName("StandConfirmDialog");
    // Anchors at 0 and 1 with zero offsets stretch the dialog over the whole canvas, whatever its
    // size.
    if (auto* r = dialog->rect()) {
      r->anchorMin = {0, 0};
      r->anchorMax = {1, 1};
      r->setOffsetMin({0, 0});
      r->setOffsetMax({0, 0});
    }
    dialog->transform().setLocalScale({1, 1, 1});
    if (auto* keys = KeyInputManager::Instance.get()) keys->ActivateDialog(dialog);
    if (auto* confirm = dialog->GetComponent<StandConfirmManager>())
      confirm->SetupDialog(currentType, levelName, completed, timer);
    return;
  }
  auto* app = AppController::Instance.get();
  // A tap during a running scene load is dropped, so a second load isn't begun on top of it.
  if (!app || app->loadSceneInProgress) return;
  // Stored before Start, so the limit is already in place when the location begins to load.
  if (timer > 0 && Engine::prefs) Engine::prefs->SetInt("timer", timer);
  ShelfStart::Start(levelName, HelpFunctions::GetLocationIndex(levelName));
}

}  // namespace hr
