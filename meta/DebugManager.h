#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// The developer's overlay: on development builds and our test devices it stays over every scene
// with an information panel, a mirror of the log, jump buttons for every route step and location
// and a few switches; on any other device it removes itself once the device check is done.
class DebugManager : public Component {
 public:
  static inline Handle<DebugManager> Instance;
  static constexpr int kConfigChecks = 60;
  static constexpr float kConfigCheckSeconds = 0.1f;
  static constexpr int kCoinsPerPress = 100;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  Sequence CheckAfterFewSek();
  void Init();
  void AddRouteSteps();
  void CollectInfo(int fps);
  void Log(const std::string& message, const std::string& stackTrace, LogLevel type);

  void CloseOrOpenDebugPanelButton(bool value);
  void StopDebuggingButton();
  void HideOrShowRoutePanel();
  void HideOrShowLogPanel();
  void HideOrShowInfoPanel();
  void CopyCurrentLog();
  void ClearLogButton();
  void PauseLogButton();
  void StopCollectInfoButton();
  void OnLogLevelValueChanged(bool value);
  void CopyMD5Button();
  void OnTestDialogModeValueChanged(bool value);
  void OnShowAllItemsModeValueChanged(bool value);
  void OnNoAdsModeValueChanged(bool value);
  void PickUpAllItemsButton();
  void AddCoinsButton();

  // The last `maxChars` characters of the text, never half a character.
  static std::string KeepLastCharacters(std::string text, size_t maxChars);
  // The pass typed for the next jump: a whole number from 1 up, stored as one less.
  static std::optional<int> PassFromText(std::string_view text);

  // ---- set in the scene ----
  Handle<SceneObject> debugPanel, infoPanel, logPanel, chooseRoutePanel;
  Handle<SceneObject> testDialogMode, showAllItemsMode, noAdsMode;
  Handle<SceneObject> closeButton, openButton;
  Handle<SceneObject> showButton, showLogButton, showInfoButton;
  Handle<SceneObject> pauseLogButton;
  Handle<SceneObject> consoleLog;
  Handle<SceneObject> passIndexInput;
  Handle<SceneObject> testDeviceText;
  Handle<SceneObject> copyMD5Button;
  Handle<SceneObject> applicationVersionText, adsPluginVersionText;
  Handle<SceneObject> adsPluginInitialized;
  Handle<SceneObject> locationNameText, routeStepText, passCountText, fpsText;
  Handle<SceneObject> interstitialStatusText, rewardedStatusText, bannerStatusText;
  Handle<SceneObject> loadingSceneStateText, currentAssetBundleNameText;
  Handle<SceneObject> stopCollectInfoButton;
  std::vector<Handle<SceneObject>> routes;
  bool isRoutePanelHidden = true;
  bool isLogPanelHidden = true;
  bool isInfoPanelHidden = true;
  bool isLogPaused = false;
  bool isCollectInfoPaused = false;
  bool showOnlyErrors = false;
  bool showPanel = false;

  // ---- state ----
  bool firstTime = true;
  bool isInit = false;
  std::string androidMD5ID;
  std::string myLog = "*begin log";
  std::string myErrorLog = "*begin log";
  int maxLogChars = 5000;
  int countFrames = 100;
  int targetFrame = 100;
  float totalTime = 0;

 private:
  void Listen();
  void StopListening();
  void ShowLogView();
  void ShowSubPanel(const Handle<SceneObject>& panel, const Handle<SceneObject>& button,
                    bool& hidden, bool shown, std::string_view showLabel,
                    std::string_view hideLabel);
  int listener_ = 0;
  std::thread::id gameThread_;
  bool viewDirty_ = false;
};

}  // namespace hr
