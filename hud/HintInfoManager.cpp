/*
 * Runs the photo hint tutorial and then the hint tutorial as a chain of sequences linked by flags.
 * ShowPhotoHintInfo waits for the scene to be ready, holds the game and shows the first bubble;
 * its skip button closes that and raises `readyToShowHint`, from which Update starts the second
 * part. Both parts close through CloseTabHelper, which stops running sequences before it starts
 * CloseTab, where the hold is released. If the photo hint was already used, the first part goes
 * straight to the second.
 */
#include "hud/HintInfoManager.h"

#include <cmath>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/PopupInfoBubbleManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/UiActions.h"

namespace hr {

REGISTER_COMPONENT(HintInfoManager);
static const bool kHintInfoActions [[maybe_unused]] = [] {
  UiActions::Register<HintInfoManager>("HintInfoManager", "SkipPhotoHintButton",
                                       &HintInfoManager::SkipPhotoHintButton);
  UiActions::Register<HintInfoManager>("HintInfoManager", "SkipHintButton",
                                       &HintInfoManager::SkipHintButton);
  return true;
}();

namespace {

constexpr const char* kShownKey = "HintInfoPanelShown";
constexpr float kSkipDelay = 2;
constexpr float kCanvasWidth = GUIPanelResizer::kCanvasWidth;

GameButtonsPanel* Panel() { return GameButtonsPanel::Instance.get(); }

bool DrawerOpen() {
  auto* panel = Panel();
  return panel && panel->drawerOpen;
}

// Returns null without an app controller; the tutorial then goes on without a bubble.
SceneObject* Bubble(std::string_view target, std::string_view text, std::string_view name) {
  auto* app = AppController::Instance.get();
  if (!app) return nullptr;
  constexpr int kAutomatic =
      static_cast<int>(PopupInfoBubbleManager::BubbleArrowPosition::automatic);
  return app->CreatePopupBubble(SceneObject::Find(target), text, name, 0, kAutomatic, -1, true);
}

// Clicks and pause are switched together. A tutorial step that calls this with true relies on
// CloseTab to call it with false.
void Hold(bool on) {
  HelpFunctions::IgnoreClicking(on);
  HelpFunctions::PauseGame(on);
}

// The canvas of the panel in units: 800 wide, as high as the screen's shape makes it.
float UnitsHigh() {
  auto* screen = GUIParameters::Instance.get();
  if (!screen || screen->screenWidth <= 0) return 0;
  return std::ceil(screen->screenHeight * kCanvasWidth / screen->screenWidth);
}

// Without `at` the panel keeps its position and takes just the new size.
void Place(const Handle<SceneObject>& panel, Vec2 size, const Vec2* at = nullptr) {
  auto* r = panel.get() ? panel->rect() : nullptr;
  if (!r) return;
  r->sizeDelta = size;
  if (at) r->anchoredPosition = *at;
}

}  // namespace

void HintInfoManager::Fields(FieldVisitor& f) {
  f("PhotoHintInfo", PhotoHintInfo);
  f("SecondPhotoHintInfo", SecondPhotoHintInfo);
  f("resizePhotoHintBlockers", resizePhotoHintBlockers);
  f("PhotoHintInfoBlockers", PhotoHintInfoBlockers);
  f("HintInfo", HintInfo);
  f("resizeHintBlockers", resizeHintBlockers);
  f("HintInfoBlockers", HintInfoBlockers);
  f("BlockToRemove", BlockToRemove);
  f("hintInfoBlockerHintButtonSizeMultiplier", hintInfoBlockerHintButtonSizeMultiplier);
  f("isHintInfoEnabled", isHintInfoEnabled);
  f("isPhotoHintFirstInfoEnabled", isPhotoHintFirstInfoEnabled);
  f("isPhotoHintSecondInfoEnabled", isPhotoHintSecondInfoEnabled);
  f("readyToStart", readyToStart);
  f("readyToSkipPhotoHint", readyToSkipPhotoHint);
  f("readyToSkipHint", readyToSkipHint);
  f("readyToShowHint", readyToShowHint);
}

// Outside the tutorial level, or once the key is stored, the component switches off its own
// object.
void HintInfoManager::Start() {
  const bool shown = Engine::prefs && Engine::prefs->HasKey(kShownKey);
  if (!shown && HelpFunctions::GetSceneIndex("") == GameSettings::hintTutorialLevel) {
    StartSequence(ShowPhotoHintInfo(), "ShowPhotoHintInfo");
    return;
  }
  gameObject().SetActive(false);
}

void HintInfoManager::Update() {
  // Once set, `readyToStart` stays set, even if one of these panels appears again later.
  if (!readyToStart && !SceneObject::Find("PrescriptCanvas") && !SceneObject::Find("ZoomInfoPanel"))
    readyToStart = true;
  // ShowHintInfo clears the flag before its first wait, so one skip does not start it again frame
  // after frame.
  if (readyToShowHint) StartSequence(ShowHintInfo(), "ShowHintInfo");
}

Sequence HintInfoManager::ShowPhotoHintInfo() {
  while (!readyToStart) co_await Wait::Frame();
  co_await Wait::Seconds(GameSettings::timeBeforeShowPhotoHintTutorial);
  while (DrawerOpen()) co_await Wait::Frame();
  // Stored before the bubble appears: a player who leaves during the tutorial does not get it
  // again.
  if (Engine::prefs) Engine::prefs->SetInt(kShownKey, 1);
  // A nonzero count skips the photo hint part, and nothing has been held yet at this point.
  if (auto* panel = Panel(); panel && panel->countScope != 0) {
    TryToShowHintInfo();
    co_return;
  }
  Hold(true);
  isPhotoHintFirstInfoEnabled = true;
  PhotoHintInfo = Bubble("Scope", "Click here to preview one of the objects", "PhotoHintInfoTab");
  SetPanelActive(PhotoHintInfoBlockers, true);
  // The blockers are up for two seconds before a tap on them can close the tutorial.
  co_await Wait::Seconds(kSkipDelay);
  readyToSkipPhotoHint = true;
}

// Called before the delay is over, it does nothing. The two flags tell which bubble is open and
// are cleared at the end, after they have chosen the tab.
void HintInfoManager::SkipPhotoHintButton() {
  if (!readyToSkipPhotoHint) return;
  if (isPhotoHintFirstInfoEnabled)
    CloseTabHelper("PhotoHint", 0);
  else if (isPhotoHintSecondInfoEnabled)
    CloseTabHelper("SecondPhotoHint", 0);
  // A flag rather than a direct start: Update picks it up later, so the StopSequences call in
  // CloseTabHelper cannot end the new sequence.
  readyToShowHint = true;
  if (auto* gui = SceneObject::Find("GuiPanel"))
    if (auto* panel = gui->GetComponent<GameButtonsPanel>()) panel->LightItem(false);
  isPhotoHintFirstInfoEnabled = false;
  isPhotoHintSecondInfoEnabled = false;
}

// Waits until the photo hint picture is hidden, then for the set delay, then for a closed drawer,
// so that the second bubble does not overlap either.
Sequence HintInfoManager::ShowHintInfo() {
  readyToShowHint = false;
  auto photoShown = [] {
    auto* panel = Panel();
    auto* photo = panel ? panel->photoHintBG.get() : nullptr;
    return photo && photo->activeInHierarchy();
  };
  while (photoShown()) co_await Wait::Frame();
  co_await Wait::Seconds(GameSettings::timeBeforeShowHintTutorial);
  while (DrawerOpen()) co_await Wait::Frame();
  TryToShowHintInfo();
}

void HintInfoManager::TryToShowHintInfo() {
  auto* panel = Panel();
  // This check must stay ahead of Hold: returning after it would leave the game paused with no tab
  // to close.
  if (panel && panel->countHint != 0) return;
  Hold(true);
  HintInfo = Bubble("HintButton", "Click here to highlight one of the objects", "HintInfoTab");
  isHintInfoEnabled = true;
  SetPanelActive(HintInfoBlockers, true);
  if (panel) panel->DeactivateTimer();
  // The delay runs as its own sequence because this method is a plain function and cannot wait.
  StartSequence(PrepareToSkipHint(), "PrepareToSkipHint");
}

Sequence HintInfoManager::PrepareToSkipHint() {
  co_await Wait::Seconds(kSkipDelay);
  readyToSkipHint = true;
}

void HintInfoManager::SkipHintButton() {
  if (!readyToSkipHint) return;
  isHintInfoEnabled = false;
  CloseTabHelper("Hint", 0);
}

void HintInfoManager::CloseTabHelper(std::string_view tabName, float waitTime) {
  // Must precede the start below, or it would stop the closing sequence too. It also ends a skip
  // delay that is still running.
  StopSequences();
  if (tabName == "PhotoHint")
    StartSequence(CloseTab(PhotoHintInfoBlockers, PhotoHintInfo, waitTime), "CloseTab");
  else if (tabName == "SecondPhotoHint")
    StartSequence(CloseTab(PhotoHintInfoBlockers, SecondPhotoHintInfo, waitTime), "CloseTab");
  else if (tabName == "Hint")
    StartSequence(CloseTab(HintInfoBlockers, HintInfo, waitTime), "CloseTab");
}

// Takes the list and the handle by value, since the sequence can outlive the call that started it.
// The game stays held until `waitTime` is over, even though the blockers go at once.
Sequence HintInfoManager::CloseTab(Objects panels, Handle<SceneObject> bubble, float waitTime) {
  SetPanelActive(panels, false);
  co_await Wait::Seconds(waitTime);
  Hold(false);
  auto* b = bubble.get();
  if (auto* popup = b ? b->GetComponent<PopupInfoBubbleManager>() : nullptr) popup->CloseBubble();
}

// The list is recognised by its address, so showing panels needs the member itself: a copy of the
// photo hint list would be laid out as hint panels. Hiding returns before that test, which is why
// CloseTab may pass its copy.
void HintInfoManager::SetPanelActive(const Objects& panels, bool value) {
  for (auto& p : panels)
    if (auto* o = p.get()) o->SetActive(value);
  if (!value) return;
  if (&panels == &PhotoHintInfoBlockers)
    SetPhotoHintPanelSize();
  else
    SetHintPanelSize();
}

// Lays up to four blockers: left of the task panel, above its strip, over the strip, and to its
// right. With 600 units of height, `minZoom` 0.8, x 100 and w 500, the strip is 120 high and the
// sizes are 100 by 600, 500 by 480, 500 by 120 and 200 by 600.
void HintInfoManager::SetPhotoHintPanelSize() {
  if (!resizePhotoHintBlockers) return;
  auto* resizer = GetComponentInParent<GUIPanelResizer>();
  auto* task = resizer ? resizer->TaskPanel.get() : nullptr;
  auto* screen = GUIParameters::Instance.get();
  if (!task || !task->rect() || !screen) return;
  const float x = task->rect()->anchoredPosition.x, w = task->rect()->size().x;
  const float h = UnitsHigh(), b = h * (1 - screen->minZoom);
  const auto& p = PhotoHintInfoBlockers;
  const Vec2 above{x, b}, over{x, 0}, right{x + w, 0};
  // Each index is checked by itself, so a scene may link fewer blockers.
  if (p.size() > 0) Place(p[0], {x, h});
  if (p.size() > 1) Place(p[1], {w, h - b}, &above);
  if (p.size() > 2) Place(p[2], {w, b}, &over);
  if (p.size() > 3) Place(p[3], {kCanvasWidth - x - w, h}, &right);
}

// Splits the canvas into a right-hand column as wide as the scaled hint button and the rest. A
// size of 100 with multiplier 1 puts the column at x 700 and makes the other panel 700 wide.
void HintInfoManager::SetHintPanelSize() {
  if (!resizeHintBlockers) return;
  auto* resizer = GetComponentInParent<GUIPanelResizer>();
  if (!resizer) return;
  const float s = resizer->hintButtonSize * hintInfoBlockerHintButtonSizeMultiplier;
  const float h = UnitsHigh();
  const auto& p = HintInfoBlockers;
  const Vec2 strip{kCanvasWidth - s, 0};
  if (p.size() > 0) Place(p[0], {s, h}, &strip);
  if (p.size() > 1) Place(p[1], {kCanvasWidth - s, h});
}

}  // namespace hr
