/*
 * Decides at start whether this run gets the developer overlay, then keeps its panels fed. Start
 * runs the device check, which ends in Init or in destroying the object. Log lines come in through
 * a listener held while the component is enabled, are trimmed into two buffers, and reach the
 * screen in LateUpdate. Update refreshes the information panel after a set number of frames, and
 * only once Init has set isInit. Buttons and toggles reach the methods by names registered with
 * UiActions before any scene runs.
 */
#include "meta/DebugManager.h"

#include <set>

#include "core/AdsLink.h"
#include "core/AppController.h"
#include "core/BrelUtils.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "core/LoadingSceneTransition.h"
#include "core/TAGsManager.h"
#include "platform/base/Answers.h"
#include "platform/base/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiActions.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "play/GameLogicPuzzle.h"
#include "play/PickItem.h"
#include "play/PuzzlePick.h"

namespace hr {

REGISTER_COMPONENT(DebugManager);

namespace {

// Remembers the outcome of the device check between runs: 1 for a listed device, 0 for any other.
// A missing key reads as -1 and, like 0, leads to the full check.
const char* const kTestDeviceKey = "TD";

// Toggle values arrive as text, so exactly "true" means on and any other text means off. The
// component is looked up on the target at each call, and a target without one ignores the action.
void RegisterSwitch(const char* method, void (DebugManager::*fn)(bool)) {
  UiActions::Register("DebugManager", method, [fn](SceneObject& target, std::string_view value) {
    if (auto* overlay = target.GetComponent<DebugManager>()) (overlay->*fn)(value == "true");
  });
}

// Set during static initialisation for its side effect alone, hence maybe_unused. The strings are
// the names the actions are called by, apart from the C++ identifiers: renaming a method does not
// rename its action.
const bool kWired [[maybe_unused]] = [] {
  const std::pair<const char*, void (DebugManager::*)()> plain[] = {
      {"StopDebuggingButton", &DebugManager::StopDebuggingButton},
      {"HideOrShowRoutePanel", &DebugManager::HideOrShowRoutePanel},
      {"HideOrShowLogPanel", &DebugManager::HideOrShowLogPanel},
      {"HideOrShowInfoPanel", &DebugManager::HideOrShowInfoPanel},
      {"CopyCurrentLog", &DebugManager::CopyCurrentLog},
      {"ClearLogButton", &DebugManager::ClearLogButton},
      {"PauseLogButton", &DebugManager::PauseLogButton},
      {"StopCollectInfoButton", &DebugManager::StopCollectInfoButton},
      {"CopyMD5Button", &DebugManager::CopyMD5Button},
      {"PickUpAllItemsButton", &DebugManager::PickUpAllItemsButton},
      {"AddCoinsButton", &DebugManager::AddCoinsButton}};
  for (auto [method, fn] : plain) UiActions::Register<DebugManager>("DebugManager", method, fn);
  RegisterSwitch("CloseOrOpenDebugPanelButton", &DebugManager::CloseOrOpenDebugPanelButton);
  RegisterSwitch("OnLogLevelValueChanged", &DebugManager::OnLogLevelValueChanged);
  RegisterSwitch("OnTestDialogModeValueChanged", &DebugManager::OnTestDialogModeValueChanged);
  RegisterSwitch("OnShowAllItemsModeValueChanged", &DebugManager::OnShowAllItemsModeValueChanged);
  RegisterSwitch("OnNoAdsModeValueChanged", &DebugManager::OnNoAdsModeValueChanged);
  return true;
}();

// A handle may be empty, so this helper and the ones below do nothing when get() gives null. That
// lets a scene leave out parts of the overlay.
void Show(const Handle<SceneObject>& h, bool shown) {
  if (auto* o = h.get()) o->SetActive(shown);
}

Text* TextOn(const Handle<SceneObject>& h) {
  auto* o = h.get();
  return o ? o->GetComponent<Text>() : nullptr;
}

void SetText(const Handle<SceneObject>& h, std::string text) {
  if (auto* t = TextOn(h)) t->text = std::move(text);
}

// A button's label is the text below it.
void SetLabel(const Handle<SceneObject>& button, std::string_view key) {
  auto* o = button.get();
  if (auto* label = o ? o->GetComponentInChildren<Text>(true) : nullptr)
    label->text = LanguageController::TextOf(key);
}

// Sets the toggle without raising its change action, which would otherwise write the value just
// read straight back to AppController.
void SetSwitch(const Handle<SceneObject>& h, bool on) {
  auto* o = h.get();
  if (auto* toggle = o ? o->GetComponent<Toggle>() : nullptr) toggle->SetIsOnWithoutNotify(on);
}

// Null when there are no engine services, so callers test the result before asking the device for
// anything.
DeviceInfo* Device() { return Engine::services ? Engine::services->device.get() : nullptr; }

// The developer config's build flag: every run but a --release one logs as a development build,
// so the log's flag would put the overlay on every player's screen.
bool DevelopmentBuild() {
  auto* device = Device();
  return device && device->isDevelopmentBuild();
}

AdsLink* Ads() {
  auto* app = AppController::Instance.get();
  return app ? app->ADsManager() : nullptr;
}

std::string StateName(LoadingSceneTransition::LoadingSceneState state) {
  using State = LoadingSceneTransition::LoadingSceneState;
  switch (state) {
    case State::LOADING_STARTUP: return "LOADING_STARTUP";
    case State::LOADING_ASSETBUNDLES: return "LOADING_ASSETBUNDLES";
    case State::LOADING_ASSETS: return "LOADING_ASSETS";
    case State::LOADING_COMPLETE: return "LOADING_COMPLETE";
    case State::LOADING_ERROR: return "LOADING_ERROR";
  }
  // A value outside the named states is shown as its number. The switch has no default, so a
  // compiler that warns about enums can point out a state added later.
  return std::to_string(static_cast<int>(state));
}

void PickAll(const ObjectList& items) {
  for (auto* o : objects::Raw(items))
    if (auto* item = o->GetComponent<PickItem>()) item->Pick();
}

// Each object of a pair, then the first other object of its group still in play.
void PickAllPairs(const ObjectList& items) {
  const auto listed = objects::Raw(items);
  // Objects picked so far in this call. Without it the partner taken by the inner loop would be
  // picked again when the outer loop reached it, and would draw in another object. A group A, B,
  // C, D, all active, goes as A with B, then C with D.
  std::set<const SceneObject*> done;
  for (auto* o : listed) {
    auto* item = o->GetComponent<PickItem>();
    if (!item || done.contains(o)) continue;
    done.insert(o);
    item->Pick();
    // An item for which this search finds no partner has still been picked, on its own.
    for (auto* other : listed) {
      auto* partner = other->GetComponent<PickItem>();
      if (other == o || done.contains(other) || !partner || partner->group != item->group ||
          !other->activeInHierarchy())
        continue;
      done.insert(other);
      partner->Pick();
      break;
    }
  }
}

// The flags give three cases. With neither set, pieces are only straightened where they lie; with
// isSwapableAndRotating alone they are moved and straightened; with isSwapable set they are only
// moved.
void SolvePuzzle(GameLogicPuzzle& puzzle) {
  const auto pieces = objects::Raw(puzzle.allActiveItems);
  auto straighten = [&puzzle](SceneObject& o) {
    o.transform().setLocalRotation(0);
    o.transform().setLocalScale({1, 1, 1});
    // The piece is turned upright in any case, but it is marked as correct only when its index
    // falls inside the list, which keeps the write within bounds.
    int i = puzzle.PieceIndex(o);
    if (i >= 0 && i < int(puzzle.puzzlesWithCorrectRotation.size()))
      puzzle.puzzlesWithCorrectRotation[size_t(i)] = 1;
  };
  for (auto* o : pieces) {
    auto* piece = o->GetComponent<PuzzlePick>();
    if (!piece) continue;
    if (puzzle.isSwapable || puzzle.isSwapableAndRotating)
      piece->MoveToPosition({piece->startPosition.x, piece->startPosition.y, 0});
    if (!puzzle.isSwapable) straighten(*o);
  }
  // Moved pieces tell the puzzle when they land; turned ones in place do not.
  if (!puzzle.isSwapable && !puzzle.isSwapableAndRotating) puzzle.CheckPuzzleRotation();
}

}  // namespace

// Ties members to fixed field names. Run-time state such as the log buffers, countFrames and
// totalTime is left out and starts from the values in the header.
void DebugManager::Fields(FieldVisitor& f) {
  f("debugPanel", debugPanel);
  f("infoPanel", infoPanel);
  f("logPanel", logPanel);
  f("chooseRoutePanel", chooseRoutePanel);
  f("testDialogMode", testDialogMode);
  f("showAllItemsMode", showAllItemsMode);
  f("noAdsMode", noAdsMode);
  f("closeButton", closeButton);
  f("openButton", openButton);
  f("showButton", showButton);
  f("showLogButton", showLogButton);
  f("showInfoButton", showInfoButton);
  f("pauseLogButton", pauseLogButton);
  f("consoleLog", consoleLog);
  f("passIndexInput", passIndexInput);
  f("testDeviceText", testDeviceText);
  f("copyMD5Button", copyMD5Button);
  f("applicationVersionText", applicationVersionText);
  f("adsPluginVersionText", adsPluginVersionText);
  f("adsPluginInitialized", adsPluginInitialized);
  f("locationNameText", locationNameText);
  f("routeStepText", routeStepText);
  f("passCountText", passCountText);
  f("fpsText", fpsText);
  f("interstitialStatusText", interstitialStatusText);
  f("rewardedStatusText", rewardedStatusText);
  f("bannerStatusText", bannerStatusText);
  f("loadingSceneStateText", loadingSceneStateText);
  f("currentAssetBundleNameText", currentAssetBundleNameText);
  f("stopCollectInfoButton", stopCollectInfoButton);
  f("routes", routes);
  f("isRoutePanelHidden", isRoutePanelHidden);
  f("isLogPanelHidden", isLogPanelHidden);
  f("isInfoPanelHidden", isInfoPanelHidden);
  f("isLogPaused", isLogPaused);
  f("isCollectInfoPaused", isCollectInfoPaused);
  f("showOnlyErrors", showOnlyErrors);
  f("showPanel", showPanel);
  f("maxLogChars", maxLogChars);
  f("targetFrame", targetFrame);
}

// ---- the log mirror ----

void DebugManager::OnEnable() { Listen(); }
// Lines logged while the component is disabled are not gathered; the buffers keep what they
// already had.
void DebugManager::OnDisable() { StopListening(); }

// After OnDisable the second StopListening finds listener_ at 0 and does nothing. Instance is
// cleared only by the object it points to, so a surplus copy destroyed by Init leaves the first
// overlay registered.
void DebugManager::OnDestroy() {
  StopListening();
  if (Instance.get() == this) Instance = nullptr;
}

void DebugManager::Listen() {
  // An id of 0 stands for no listener. Without this test a repeated call would add a second
  // listener, and each line would appear twice.
  if (listener_) return;
  gameThread_ = std::this_thread::get_id();
  // Workers log too: their lines reach the overlay on the game thread, while it lives.
  std::weak_ptr<const void> life = lifeToken();
  // The thread id is copied into the lambda, so a worker compares against its own copy and need
  // not touch this object, which may be gone by then. A posted line takes the whole message by
  // value, since the reference m need not outlast the call.
  listener_ = hr::Log::AddListener([this, life, game = gameThread_](const LogMessage& m) {
    if (std::this_thread::get_id() == game) return Log(m.text, m.stackTrace, m.level);
    Answers::PostWhile(life, [this, m] { Log(m.text, m.stackTrace, m.level); });
  });
}

void DebugManager::StopListening() {
  if (listener_) hr::Log::RemoveListener(listener_);
  listener_ = 0;
}

// Walks back from the end over UTF-8 bytes and counts only those that begin a character;
// continuation bytes have the bit form 10xxxxxx. For "aé", bytes 61 C3 A9, and a limit of 1, A9
// passes uncounted, C3 is counted and the walk stops at index 1, which leaves "é". A limit of 0
// gives an empty string.
std::string DebugManager::KeepLastCharacters(std::string text, size_t maxChars) {
  auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  size_t start = text.size(), kept = 0;
  while (start > 0 && kept < maxChars) {
    --start;
    if (!continuation(text[start])) ++kept;
  }
  // Stray continuation bytes ahead of the first whole character go too.
  while (start < text.size() && continuation(text[start])) ++start;
  return start == 0 ? text : text.substr(start);
}

void DebugManager::Log(const std::string& message, const std::string&, LogLevel type) {
  // Lines that arrive during a pause are dropped, not held back: after unpausing, the log goes on
  // from the next line.
  if (isLogPaused) return;
  const size_t limit = maxLogChars > 0 ? size_t(maxLogChars) : 0;
  // Trimming comes after the new line is added, so the oldest text goes first. With a limit of
  // 5000, one message of 6000 characters leaves just its own last 5000.
  myLog = KeepLastCharacters(myLog + "\n" + message, limit);
  // Warnings count as errors here, so the errors-only view shows both. Other levels go to myLog
  // alone.
  if (type == LogLevel::Error || type == LogLevel::Warning)
    myErrorLog = KeepLastCharacters(myErrorLog + "\n" + message, limit);
  // The view follows at the frame's end: a line may be logged while a text is being drawn.
  viewDirty_ = true;
}

void DebugManager::ShowLogView() {
  viewDirty_ = false;
  SetText(consoleLog, showOnlyErrors ? myErrorLog : myLog);
}

// However many lines a frame brings, the text is set once.
void DebugManager::LateUpdate() {
  if (viewDirty_) ShowLogView();
}

// ---- the device check and set-up ----

void DebugManager::Start() { StartSequence(CheckAfterFewSek()); }

// A development build, or a device remembered as listed, gets the overlay without waiting. Any
// other device waits for the fetched config and is then looked up by its id. A remembered 1
// returns before the lookup, so this code does not test that device again.
Sequence DebugManager::CheckAfterFewSek() {
  auto* prefs = Engine::prefs;
  if (DevelopmentBuild() || (prefs && prefs->GetInt(kTestDeviceKey, -1) == 1)) {
    Init();
    SetText(testDeviceText, LanguageController::TextOf("Test device"));
    Show(copyMD5Button, true);
    co_return;
  }
  co_await TAGsManager::WaitUntilFetched(kConfigChecks, kConfigCheckSeconds);
  // The device and the ads link are looked up after the wait, not before it, because they may
  // appear or change while the sequence is suspended.
  auto* device = Device();
  androidMD5ID = device ? device->deviceUniqueId() : std::string();
  BrelUtils::BrelDebugWarning("Android MD5 ID = " + androidMD5ID);
  auto* ads = Ads();
  // With no ads link nothing counts as listed: 0 is stored, and the next run goes through the
  // check again.
  const bool listed = ads && ads->IsTestDeviceId(androidMD5ID);
  // Read again, since the pointer taken before the wait may no longer hold.
  if ((prefs = Engine::prefs)) prefs->SetInt(kTestDeviceKey, listed ? 1 : 0);
  if (listed) {
    showPanel = true;
    SetText(testDeviceText, androidMD5ID);
    Show(copyMD5Button, true);
  }
  // showPanel is also a scene field, so a scene that sets it gets the overlay on an unlisted
  // device too. In that case the id text and the copy button are left alone.
  if (showPanel)
    Init();
  else
    gameObject().Destroy();
}

// A surplus copy leaves before it touches Instance, and its isInit stays false, so its Update
// gathers nothing until it is gone.
void DebugManager::Init() {
  // One overlay for the run: a start scene loaded again brings a copy that has nothing to add.
  if (auto* first = Instance.get(); first && first != this) return gameObject().Destroy();
  Instance = this;
  gameObject().DontDestroyOnLoad();
  Show(openButton, true);
  if (auto* app = AppController::Instance.get()) {
    // The switches start from the modes AppController already holds, so opening the overlay
    // changes none of them.
    SetSwitch(testDialogMode, app->isTestDialogMode);
    SetSwitch(showAllItemsMode, app->showAllItemsMode);
  }
  AddRouteSteps();
  isInit = true;
}

// Names are matched to buttons by position, route steps first and locations after them: with four
// steps the first location takes routes[4], and with no route it takes routes[0]. Buttons beyond
// the last name stay as they were.
void DebugManager::AddRouteSteps() {
  auto* app = AppController::Instance.get();
  if (!app) return;
  std::vector<std::string> names;
  if (app->hasRoute)
    for (const auto& step : app->route) names.push_back(step.step);
  for (auto& location : app->GetEachLocationsName()) names.push_back(std::move(location));
  std::string missing;
  for (size_t i = 0; i < names.size(); ++i) {
    // A slot past the end of the list and an empty handle are treated alike: the name goes into
    // one joint warning and the loop carries on.
    auto* button = i < routes.size() ? routes[i].get() : nullptr;
    if (!button) {
      missing += (missing.empty() ? "" : ", ") + names[i];
      continue;
    }
    button->setName(names[i]);
    if (auto* label = button->GetComponentInChildren<Text>(true)) label->text = names[i];
    button->SetActive(true);
  }
  if (!missing.empty()) BrelUtils::BrelDebugWarning("DebugManager : no jump button for " + missing);
}

// ---- information ----

void DebugManager::Update() {
  // Neither counter moves during a pause, so paused time does not pull down the next frame rate.
  if (!isInit || isCollectInfoPaused) return;
  --countFrames;
  totalTime += Time::deltaTime();
  if (countFrames > 0) return;
  // Frames divided by the seconds they took, with the fraction cut off: 100 frames in 1.7 seconds
  // show as 58. A total of zero shows 0 instead of dividing by it.
  int fps = totalTime > 0 ? static_cast<int>(static_cast<float>(targetFrame) / totalTime) : 0;
  CollectInfo(fps);
  totalTime = 0;
  countFrames = targetFrame;
}

void DebugManager::CollectInfo(int fps) {
  auto* app = AppController::Instance.get();
  auto* ads = Ads();
  if (firstTime) {
    firstTime = false;
    auto* device = Device();
    SetText(applicationVersionText, device ? device->appVersion() : std::string());
    SetText(adsPluginVersionText, ads ? ads->GetAdsPluginNameAndVersion() : std::string());
  }
  // This goes one way: once the plugin has reported itself ready, nothing here hides the mark
  // again.
  if (ads && ads->AdmobInitialized()) Show(adsPluginInitialized, true);
  const std::string scene = HelpFunctions::GetSceneName(-1);
  SetText(locationNameText, scene);
  SetText(routeStepText, app ? app->CurrentStep() : std::string());
  // The stored count plus one is shown, so a level with no stored pass reads as pass 1. Outside
  // play levels the text is emptied.
  SetText(passCountText, HelpFunctions::IsPlayLevel()
                             ? LanguageController::TextOf("Pass:") + " " +
                                   std::to_string(HelpFunctions::GetPassCountForLevel(scene) + 1)
                             : std::string());
  // Without an ads link the three status texts keep their last contents, and the loading texts
  // below do the same without a loading screen.
  if (ads) {
    SetText(interstitialStatusText, ads->GetInterstitialStatus());
    SetText(rewardedStatusText, ads->GetRewardedStatus());
    SetText(bannerStatusText, ads->GetBannerStatus());
  }
  if (auto* loading = LoadingSceneTransition::Instance.get()) {
    SetText(loadingSceneStateText, StateName(loading->loadingSceneState));
    SetText(currentAssetBundleNameText, loading->currentlyLoadingAssetBundleName);
  }
  if (TextOn(fpsText)) SetText(fpsText, "FPS: " + std::to_string(fps));
}

// ---- buttons ----

void DebugManager::ShowSubPanel(const Handle<SceneObject>& panel, const Handle<SceneObject>& button,
                                bool& hidden, bool shown, std::string_view showLabel,
                                std::string_view hideLabel) {
  // The label names what the next press will do, so an open panel carries the hide text.
  hidden = !shown;
  Show(panel, shown);
  SetLabel(button, shown ? hideLabel : showLabel);
}

// Opening leaves the inner panels as they are. Closing folds those still open, so after a close
// the next opening starts with all three hidden.
void DebugManager::CloseOrOpenDebugPanelButton(bool value) {
  Show(closeButton, value);
  Show(debugPanel, value);
  Show(openButton, !value);
  if (value) return;
  if (!isRoutePanelHidden)
    ShowSubPanel(chooseRoutePanel, showButton, isRoutePanelHidden, false, "Show Route",
                 "Hide Route");
  if (!isLogPanelHidden)
    ShowSubPanel(logPanel, showLogButton, isLogPanelHidden, false, "Show Log", "Hide Log");
  if (!isInfoPanelHidden)
    ShowSubPanel(infoPanel, showInfoButton, isInfoPanelHidden, false, "Show Info", "Hide Info");
}

// The flag is passed twice, by reference to be written and by value as the new shown state, and
// that is what flips the panel: a hidden one, true, becomes shown and its flag turns false. The
// log and info buttons work the same way.
void DebugManager::HideOrShowRoutePanel() {
  ShowSubPanel(chooseRoutePanel, showButton, isRoutePanelHidden, isRoutePanelHidden, "Show Route",
               "Hide Route");
}

void DebugManager::HideOrShowLogPanel() {
  ShowSubPanel(logPanel, showLogButton, isLogPanelHidden, isLogPanelHidden, "Show Log", "Hide Log");
}

void DebugManager::HideOrShowInfoPanel() {
  ShowSubPanel(infoPanel, showInfoButton, isInfoPanelHidden, isInfoPanelHidden, "Show Info",
               "Hide Info");
}

void DebugManager::PauseLogButton() {
  isLogPaused = !isLogPaused;
  SetLabel(pauseLogButton, isLogPaused ? "Unpause" : "Pause");
}

void DebugManager::StopCollectInfoButton() {
  isCollectInfoPaused = !isCollectInfoPaused;
  SetLabel(stopCollectInfoButton, isCollectInfoPaused ? "Start Collect Info" : "Stop Collect Info");
}

// Both buffers are filled whatever this says, so switching loses no lines; the flag only picks the
// one ShowLogView copies.
void DebugManager::OnLogLevelValueChanged(bool value) { showOnlyErrors = value; }

// Copies the text as displayed, not a buffer. With errors only on display just those are copied,
// and a line logged in this frame may not be in it yet.
void DebugManager::CopyCurrentLog() {
  auto* view = TextOn(consoleLog);
  HelpFunctions::CopyToClipboard(view ? view->text : std::string());
}

// Both buffers are emptied, whichever is on view, and the text is redrawn at once instead of
// waiting for LateUpdate.
void DebugManager::ClearLogButton() {
  myLog.clear();
  myErrorLog.clear();
  ShowLogView();
}

void DebugManager::CopyMD5Button() { HelpFunctions::CopyToClipboard(androidMD5ID); }

void DebugManager::OnTestDialogModeValueChanged(bool value) {
  if (auto* app = AppController::Instance.get()) app->isTestDialogMode = value;
}

void DebugManager::OnShowAllItemsModeValueChanged(bool value) {
  if (auto* app = AppController::Instance.get()) app->showAllItemsMode = value;
}

void DebugManager::OnNoAdsModeValueChanged(bool value) {
  if (auto* app = AppController::Instance.get()) app->isNoAdsMode = value;
}

void DebugManager::AddCoinsButton() {
  // CoinsCount reads without an argument and writes with one: 250 coins become 350.
  if (auto* app = AppController::Instance.get())
    app->CoinsCount(app->CoinsCount() + kCoinsPerPress);
}

// OnDestroy then drops the listener and clears Instance, so a start scene loaded later can bring
// up a fresh overlay.
void DebugManager::StopDebuggingButton() { gameObject().Destroy(); }

// Each kind of game is asked for its live instance, and those not running give null. In the
// differences game just the right-hand list is picked.
void DebugManager::PickUpAllItemsButton() {
  if (auto* find = GameLogicFind::Instance.get()) PickAll(find->activeItems);
  if (auto* pairs = GameLogicFindPair::Instance.get()) PickAllPairs(pairs->activeItems);
  if (auto* differences = GameLogicDifference::Instance.get())
    PickAll(differences->selectedItemsRight);
  if (auto* puzzle = GameLogicPuzzle::Instance.get()) SolvePuzzle(*puzzle);
}

// Turns a count from one into an index from zero: "1" gives 0 and "3" gives 2. Zero, negative
// numbers and text ParseInteger rejects give no value, which keeps bad input distinct from the
// first pass.
std::optional<int> DebugManager::PassFromText(std::string_view text) {
  auto typed = HelpFunctions::ParseInteger(text);
  if (!typed || *typed < 1) return std::nullopt;
  return *typed - 1;
}

}  // namespace hr
