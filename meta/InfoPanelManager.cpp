/*
 * Walks the player through the end screen with popup bubbles, step by step. CollectTargets gathers
 * the objects to point at, StartTeaching opens the current step, and a set skipBubble makes Update
 * move on through NextBubble until ClosePanel ends the tour. bubbleIndex is the step, and
 * infoObjects and infoBubbles are both indexed by it, so the steps must run in order. At the end
 * the tour is stored as seen, which lets EndScreenController open its lootboxes.
 */
#include "meta/InfoPanelManager.h"

#include <cmath>
#include <string>

#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "hud/PopupInfoBubbleManager.h"
#include "meta/EndScreenController.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"

namespace hr {

REGISTER_COMPONENT(InfoPanelManager);

namespace {

constexpr float kStepSeconds = 0.3f;
constexpr int kArrowAuto = 8;

// Rows are found by the object they point at, not by position. Hidden buttons are left out of the
// tour, so with Replay hidden step 1 is Next, which is row 2.
struct BubbleRow {
  Handle<SceneObject> InfoPanelManager::*target;
  const char* text;
  const char* name;
};

constexpr BubbleRow kBubbles[] = {
    {&InfoPanelManager::ScoreText, "winscreen_help_score", "ScoreInfo"},
    {&InfoPanelManager::Replay, "winscreen_help_replay", "ReplayInfo"},
    {&InfoPanelManager::Next, "winscreen_help_nextlevel", "NextInfo"},
    {&InfoPanelManager::HelpButton, "winscreen_help_helpagain", "InfoInfo"},
    {&InfoPanelManager::contentPanel1, "winscreen_help_gotreward", "FirstAchievementInfo"},
    {&InfoPanelManager::contentPanel2, "winscreen_help_unlockreward", "SecondAchievementInfo"},
};

bool Shown(SceneObject* o) { return o && o->activeInHierarchy(); }

// A bubble with its own manager is closed through it; one without is destroyed outright.
void CloseBubble(SceneObject* bubble) {
  if (!bubble) return;
  if (auto* own = bubble->GetComponent<PopupInfoBubbleManager>())
    own->CloseBubble();
  else
    bubble->Destroy();
}

}  // namespace

void InfoPanelManager::Fields(FieldVisitor& f) {
  f("bubbleIndex", bubbleIndex);
  f("skipBubble", skipBubble);
}

void InfoPanelManager::OnEnable() {
  // A set ScoreText marks the targets as gathered. Collecting again would append them a second
  // time and lengthen the tour.
  if (!ScoreText.get()) CollectTargets();
}

void InfoPanelManager::OnDisable() {
  // A step stopped midway does not reach the line that clears its flag, so the flags are reset
  // here; otherwise animationInProcess would stay set.
  StopSequences();
  teaching_ = false;
  animationInProcess = false;
  gameObject().SetActive(false);
}

void InfoPanelManager::Update() {
  if (skipBubble) NextBubble();
}

// The order of the add calls is the order of the tour. infoCount has to match the size of
// infoObjects, as it decides when the tour ends.
void InfoPanelManager::CollectTargets() {
  SceneObject* screen = gameObject().parent();
  if (!screen) return;
  auto add = [this](Handle<SceneObject>& field, SceneObject* target) {
    if (!target) return;
    field = target;
    infoObjects.emplace_back(target);
    ++infoCount;
  };
  SceneObject* score = screen->FindChild("ScorePanel");
  if (!Shown(score)) score = screen->FindChild("ScoreText");
  add(ScoreText, score);
  for (auto [field, name] :
       {std::pair{&Replay, "Replay"}, {&Next, "Next"}, {&HelpButton, "HelpButton"}})
    if (auto* o = screen->FindChild(name); Shown(o)) add(*field, o);
  auto* content = screen->FindChild("StandInLinePanel/ViewportPanel/ContentPanel");
  if (!Shown(content) || content->childCount() == 0) return;
  SceneObject* row = content->GetChild(0);
  if (row->childCount() > 0) add(contentPanel1, row->GetChild(0));
  if (row->childCount() > 1) add(contentPanel2, row->GetChild(1));
}

void InfoPanelManager::StartTeaching() {
  BrelUtils::BrelDebugWarning("InfoPanelManager : StartTeaching");
  infoBubbles.clear();
  teaching_ = true;
  // With nothing to point at, the tour is over at once and counts as seen.
  if (bubbleIndex >= infoCount)
    StartSequence(ClosePanel(), "ClosePanel");
  else
    StartSequence(OpenBubble(bubbleIndex), "OpenBubble");
}

Sequence InfoPanelManager::OpenBubble(int index) {
  BrelUtils::BrelDebugWarning("Teaching: Open Bubble: " + std::to_string(index));
  animationInProcess = true;
  co_await Wait::Seconds(kStepSeconds);
  // The old bubble stays up through the pause and is closed just before the new one opens; step 0
  // has none before it.
  if (index != 0) CloseBubbleAt(index - 1);
  SceneObject* target =
      index >= 0 && size_t(index) < infoObjects.size() ? infoObjects[size_t(index)].get() : nullptr;
  auto* app = AppController::Instance.get();
  const BubbleRow* row = nullptr;
  for (const auto& r : kBubbles)
    if (target && (this->*r.target).get() == target) {
      row = &r;
      break;
    }
  SceneObject* bubble = row && app
                            ? app->CreatePopupBubble(target, LanguageController::TextOf(row->text),
                                                     row->name, 0, kArrowAuto, -1, true)
                            : nullptr;
  // Kept by step, an empty one too, so that each step closes its own bubble.
  infoBubbles.emplace_back(bubble);
  if (!bubble) BrelUtils::BrelDebugWarning("Fail add currentBubble");
  animationInProcess = false;
}

void InfoPanelManager::CloseBubbleAt(int index) {
  if (index >= 0 && size_t(index) < infoBubbles.size())
    CloseBubble(infoBubbles[size_t(index)].get());
  else
    BrelUtils::BrelDebugWarning("Fail CloseBubble");
}

void InfoPanelManager::NextBubble() {
  // A skip request gets through even while a step is in its pause; a call without one is dropped
  // then. With six targets, leaving step 5 makes the index 6 and starts ClosePanel.
  if (animationInProcess && !skipBubble) return;
  if (!teaching_) return;
  skipBubble = false;
  ++bubbleIndex;
  if (bubbleIndex >= infoCount)
    StartSequence(ClosePanel(), "ClosePanel");
  else
    StartSequence(OpenBubble(bubbleIndex), "OpenBubble");
}

Sequence InfoPanelManager::ClosePanel() {
  animationInProcess = true;
  co_await Wait::Seconds(kStepSeconds);
  // bubbleIndex is one past the last step by now, so the last bubble sits at bubbleIndex - 1. It
  // must be closed before the reset and the clear below lose track of it.
  if (bubbleIndex > 0) CloseBubbleAt(bubbleIndex - 1);
  bubbleIndex = 0;
  BrelUtils::BrelDebugWarning("InfoPanelManager : Finish Teaching");
  infoBubbles.clear();
  StarsTip();
  animationInProcess = false;
  teaching_ = false;
  if (auto* keys = KeyInputManager::Instance.get()) keys->CloseActiveDialog(true);
  if (auto* store = Engine::prefs) store->SetInt("endscreenInfoPanelShown", 1);
}

void InfoPanelManager::StarsTip() {
  auto* app = AppController::Instance.get();
  auto* store = Engine::prefs;
  auto* screen = EndScreenController::Instance.get();
  if (!app || !store || !screen) return;
  const std::string here = HelpFunctions::GetSceneName(-1);
  const std::string next = app->GetLevelNameByIndex(HelpFunctions::GetLocationIndex(here) + 1);
  // Nothing is stored on this early return, so a tip that is not needed now can still appear after
  // a later tour.
  if (next.empty() || app->LevelAvailableByStars(next) ||
      store->HasKey("showWinscreenStarsTipOneTime"))
    return;
  EndScreenController::DimNext();
  screen->ShowStarsTip(next, HelpFunctions::GetStarsForLevel(here));
  store->SetInt("showWinscreenStarsTipOneTime", 1);
}

}  // namespace hr
