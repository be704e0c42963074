/*
 * Runs the lootbox part of the end screen, along with the coin reward and the shelf buttons. Boxes
 * wait in a list and lootboxIndex marks the one to show: a tap opens it, a timed sequence reveals
 * its awards, and NextLootboxOrClosePanel moves on until the list runs out. Closing the last box
 * then releases a Next or Replay that GameButtonsPanel has held back. lootboxShowing_ keeps taps
 * from opening a box twice, and lootboxReadyToSkip keeps presses from cutting a reveal short.
 */
#include <algorithm>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/ControllerValues.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "hud/GameButtonsPanel.h"
#include "meta/EndScreenController.h"
#include "meta/LootboxItemController.h"
#include "meta/StandItemController.h"
#include "meta/TextFill.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace hr {

namespace {

// Time from a box's animation trigger to its awards; presses to move on are ignored until it has
// passed.
constexpr float kOpeningSeconds = 1.5f;
constexpr float kReleaseSeconds = 0.5f;

void Show(const Handle<SceneObject>& o, bool shown) {
  if (auto* p = o.get()) p->SetActive(shown);
}

void Trigger(const Handle<SceneObject>& o) {
  if (auto* p = o.get())
    if (auto* animator = p->GetComponent<Animator>()) animator->SetTrigger("animateLootbox");
}

std::string TitleKey(StandItemType type) {
  switch (type) {
    case StandItemType::SecondPass: return "Reward for replaying";
    case StandItemType::ThreeStars: return "Reward for 3 star";
    case StandItemType::Timer: return "Reward for time";
    default: return "Congratulations";
  }
}

}  // namespace

// A scene without infoPanel has no tour to wait for. Otherwise the key that
// InfoPanelManager::ClosePanel stores must exist; its value is not read. With a panel but no
// preference store the answer is false.
bool EndScreenController::TourPassed() const {
  return !infoPanel.get() || (Engine::prefs && Engine::prefs->HasKey("endscreenInfoPanelShown"));
}

// lootboxIndex is left alone: after two boxes have closed it stands at 2, so a third lands exactly
// where Update looks next.
void EndScreenController::QueueLootbox(const Lootbox& box) {
  BrelUtils::BrelDebugOut("EndScreenController : lootbox queued\n" + box.ToString());
  lootboxes.push_back(box);
  lootboxFinished = false;
}

void EndScreenController::Update() {
  // A box queued after the others were closed (from the full shelf) opens at the next tap too,
  // so that Next and Replay never wait for a box that would not show.
  if (!Input::Current().GetButtonUp("Fire1") || lootboxShowing_ || !TourPassed() ||
      lootboxIndex >= static_cast<int>(lootboxes.size()))
    return;
  lootboxOpened = true;
  CheckLootbox();
}

void EndScreenController::CheckLootbox() {
  if (lootboxes.empty()) return;
  // Set before the sequence starts, so that a further tap during the opening does not start the
  // same box again.
  lootboxShowing_ = true;
  HideAwards();
  if (auto* keys = KeyInputManager::Instance.get())
    keys->ActivateDialog(lootboxOverlayPanel.get());
  else if (auto* panel = lootboxOverlayPanel.get())
    panel->SetActive(true);
  StartSequence(SetLootboxImage(lootboxIndex), "SetLootboxImage");
}

Sequence EndScreenController::SetLootboxImage(int index) {
  if (index >= 0 && size_t(index) < lootboxes.size()) {
    const Lootbox& box = lootboxes[size_t(index)];
    // Copied because QueueLootbox may grow the vector during the wait below, which would leave the
    // reference to the box dangling.
    awards = box.Awards;
    if (box.Rarity == GameSettings::LootboxRarity::Gold) Trigger(goldLootboxAnimation);
    if (box.Rarity == GameSettings::LootboxRarity::Silver) Trigger(silverLootboxAnimation);
    // The localised text may spell the star as a backslash, a u and 2b50; those six characters are
    // swapped for a real star sign.
    if (auto* title = titleText.get() ? titleText->GetComponent<Text>() : nullptr)
      title->setText(
          ReplaceAll(LanguageController::TextOf(TitleKey(box.Type)), "\\u2b50", "\u2605"));
  } else {
    BrelUtils::BrelDebugError("lootboxes[" + std::to_string(index) + "] doesn't exist");
  }
  co_await Wait::Seconds(kOpeningSeconds);
  lootboxReadyToSkip = true;
  Show(continueText, true);
  Show(closeButton, true);
  ShowAwards();
}

// Award i goes to slot i, and HideAwards must have cleared the slots first, since they are just
// turned on here. An Energy award leaves its slot hidden, which makes a gap instead of moving
// later awards up. More awards than slots logs an error and ends the loop with the earlier ones
// still on show.
void EndScreenController::ShowAwards() {
  if (awards.size() <= size_t(std::max(awardIndex, 0))) return;
  for (size_t i = 0; i < awards.size(); ++i) {
    if (i >= awardItems.size()) {
      BrelUtils::BrelDebugError("problem with awards for #" + std::to_string(lootboxIndex + 1) +
                                " lootbox");
      return;
    }
    auto* slot = awardItems[i].get();
    if (!slot) continue;
    const Award& award = awards[i];
    std::string caption;
    switch (award.Type) {
      case GameSettings::AwardType::Artefact: caption = LanguageController::TextOf("Reward"); break;
      case GameSettings::AwardType::PreviewHints:
        caption =
            ReplaceAll(LanguageController::TextOf("Earned %d Preview Hints"), "%d", award.Value);
        break;
      case GameSettings::AwardType::Puzzle: caption = LanguageController::TextOf("Bonus"); break;
      case GameSettings::AwardType::Energy: continue;
    }
    slot->SetActive(true);
    if (auto* item = slot->GetComponent<LootboxItemController>())
      item->SetLootboxItem(HelpFunctions::LoadAsset<Sprite>(award.Image), caption);
    if (award.Type != GameSettings::AwardType::Artefact) continue;
    if (size_t(lootboxIndex) < lootboxes.size())
      if (auto* holder = lootboxes[size_t(lootboxIndex)].StandItem.get())
        if (auto* item = holder->GetComponent<StandItemController>())
          item->SetStandArtefactImage(slot);
  }
}

void EndScreenController::HideAwards() {
  for (auto& slot : awardItems) Show(slot, false);
  Show(continueText, false);
  Show(closeButton, false);
}

void EndScreenController::NextLootboxOrClosePanel() {
  if (!lootboxReadyToSkip) return;
  // Cleared at once, so a second press before the next reveal has no effect. With two boxes, the
  // first accepted press moves the index from 0 to 1 and opens the second; the next makes it 2 and
  // ends the run.
  lootboxReadyToSkip = false;
  ++lootboxIndex;
  if (lootboxIndex >= static_cast<int>(lootboxes.size())) {
    lootboxFinished = true;
    lootboxShowing_ = false;
    if (auto* keys = KeyInputManager::Instance.get()) keys->CloseActiveDialog(true);
    StartSequence(InvokeNext(), "InvokeNext");
    return;
  }
  HideAwards();
  StartSequence(SetLootboxImage(lootboxIndex), "SetLootboxImage");
}

Sequence EndScreenController::InvokeNext() {
  co_await Wait::Seconds(kReleaseSeconds);
  // Looked up after the wait, because the panel may be gone half a second later.
  auto* panel = GameButtonsPanel::Instance.get();
  if (!panel) co_return;
  if (panel->delayNext) panel->InvokeNext();
  if (panel->delayReplay) panel->InvokeReplay();
}

void EndScreenController::SetCoins() {
  if (auto* panel = coinsPanel.get())
    if (auto* text = panel->GetComponentInChildren<Text>(true))
      text->setText("+" + std::to_string(getCoins * 2));
  if (auto* app = AppController::Instance.get()) app->CoinsCount(app->CoinsCount() + getCoins);
}

// The reward falls with repeated passes: 20 with none recorded, 15 with one, 10 from two on.
int EndScreenController::GetCoinsForLevel(GameType mode) {
  int passes = HelpFunctions::GetPassCountForLevel(HelpFunctions::GetSceneName(-1), mode);
  if (passes <= 0) return 20;
  return passes == 1 ? 15 : 10;
}

void EndScreenController::OpenStand(SceneObject* stand) {
  ControllerValues::PlayMenuButton();
  BrelUtils::BrelDebugOut("GameButtonsPanel : OpenStand");
  if (auto* keys = KeyInputManager::Instance.get()) keys->ActivateDialog(stand);
}

void EndScreenController::CloseStand(SceneObject* stand) {
  ControllerValues::PlayMenuButton();
  BrelUtils::BrelDebugOut("GameButtonsPanel : CloseStand");
  if (auto* keys = KeyInputManager::Instance.get()) keys->DeactivateDialog(stand, false);
}

namespace {
// The first child is the measure for the whole row: a width of 300 gives a step of 315. Empty
// content or a missing rect gives 0, so the scroll stays put.
float CollectionStep(SceneObject* content) {
  if (!content || content->childCount() == 0) return 0;
  auto* first = content->GetChild(0)->rect();
  return first ? first->sizeDelta.x + 15 : 0;
}
}  // namespace

void EndScreenController::NextCollection(SceneObject* scrollContent) {
  ControllerValues::PlayMenuButton();
  if (auto* r = scrollContent ? scrollContent->rect() : nullptr)
    r->anchoredPosition.x -= CollectionStep(scrollContent);
}

void EndScreenController::PreviousCollection(SceneObject* scrollContent) {
  ControllerValues::PlayMenuButton();
  if (auto* r = scrollContent ? scrollContent->rect() : nullptr)
    r->anchoredPosition.x += CollectionStep(scrollContent);
}

}  // namespace hr
