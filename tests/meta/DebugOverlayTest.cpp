#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/LanguageController.h"
#include "meta/DebugManager.h"
#include "meta/EndScreenController.h"
#include "meta/LoadRouteScript.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Utf8.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalDeviceInfo.h"
#include "platform/services/Services.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicPuzzle.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

constexpr const char* kPanel = "DebugCanvas/DebugPanel";
// A device id as the data folder keeps it: 32 hexadecimal digits.
constexpr const char* kFakeId = "0123456789abcdef0123456789abcdef";

int Frames(float seconds) { return static_cast<int>(seconds * 45.0f + 0.5f); }

// One launch of the game on a data folder of the test's, as a release or a development build
// (the developer config's flag), with the remote list of test devices given.
class Launch {
 public:
  // `more` is more of the developer config ("\"a\": 1, ..."). Without `offers` no offer holds a
  // jump back.
  Launch(const test::TempDir& data, bool development, const std::string& testDevices = {},
         const std::string& more = {}, bool offers = false) {
    auto dev = data.Write(
        "dev.json", std::string(R"({"consent": "obtained", "developmentBuild": )") +
                        (development ? "true" : "false") + (more.empty() ? "" : ", " + more) + "}");
    auto remote =
        data.Write("remote.json", std::string(R"({"showPromo": ")") + (offers ? "true" : "false") +
                                      R"(", "ADsTestDeviceIDs": ")" + testDevices + R"("})");
    std::vector<std::string> args = {"--data-dir", data.path().string(), "--dev-config",
                                     dev.string(), "--remote-config",    remote.string()};
    h = std::make_unique<test::GameHarness>(std::filesystem::path{}, args);
  }

  test::GameHarness& operator*() { return *h; }
  test::GameHarness* operator->() { return h.get(); }

  // The overlay once it has set itself up, within the device check's 6 s and a little.
  DebugManager* Overlay(int maxFrames = Frames(7)) {
    for (int i = 0; i < maxFrames && !Ready(); ++i) h->Step();
    return Ready() ? DebugManager::Instance.get() : nullptr;
  }
  static bool Ready() {
    auto* overlay = DebugManager::Instance.get();
    return overlay && overlay->isInit;
  }
  static DebugManager* Unready() {
    auto* root = SceneObject::Find("DebugCanvas");
    return root ? root->GetComponent<DebugManager>() : nullptr;
  }
  int TD() { return h->game().prefs().GetInt("TD", -1); }

  std::unique_ptr<test::GameHarness> h;
};

// Panels may be hidden, and a plain find sees shown objects only.
SceneObject* InPanel(const std::string& path) {
  return HelpFunctions::FindByPath(std::string(kPanel) + "/" + path);
}

std::string Label(const char* button) {
  auto* o = InPanel(button);
  auto* text = o ? o->GetComponentInChildren<Text>(true) : nullptr;
  return text ? text->text : "<none>";
}

std::string TextOf(const Handle<SceneObject>& o) {
  auto* text = o.get() ? o->GetComponent<Text>() : nullptr;
  return text ? text->text : "<none>";
}

void Jump(const std::string& button) {
  auto* o = InPanel("ChooseRoutePanel/" + button);
  ASSERT_NE(o, nullptr) << button;
  o->GetComponent<LoadRouteScript>()->OpenRouteLocation();
}

void TypePass(DebugManager& overlay, const std::string& text) {
  overlay.passIndexInput->GetComponent<InputField>()->SetTextWithoutNotify(text);
}

// ---- who gets the overlay ----

// Its id is in the remote list only inside a longer one, beside an empty entry: no test device.
TEST(DebugOverlay, AnUnlistedReleaseDeviceDropsTheOverlayAndChecksAgainOnTheNextLaunch) {
  test::TempDir data;
  data.Write("device_id", std::string(kFakeId) + "\n");
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    // The remote configuration answers late, so the check waits for it.
    Launch run(data, false, std::string("AA") + kFakeId + ",,FFFF",
               R"("remoteConfig": {"mode": "late", "seconds": 3})");
    run->Step();
    auto* overlay = Launch::Unready();
    ASSERT_NE(overlay, nullptr) << "the overlay is in the start scene";
    EXPECT_FALSE(overlay->isInit);
    // It mirrors the log from its creation on, before any set-up.
    hr::Log::Warning("before the check");
    run->Step();
    EXPECT_NE(overlay->myLog.find("before the check"), std::string::npos);
    run->Step(Frames(2.5f));
    ASSERT_NE(Launch::Unready(), nullptr) << "waiting for the remote list";
    for (int i = 0; i < Frames(7) && Launch::Unready(); ++i) run->Step();
    EXPECT_EQ(Launch::Unready(), nullptr) << "gone within 6 s";
    EXPECT_FALSE(DebugManager::Instance);
    EXPECT_EQ(run.TD(), 0);
    EXPECT_EQ(run->log().Count(std::string("Android MD5 ID = ") + kFakeId), 1);
  }
}

TEST(DebugOverlay, AListedDeviceShowsItsIdThenSetsUpAtOnceOnLaterLaunches) {
  test::TempDir data;
  data.Write("device_id", std::string(kFakeId) + "\n");
  const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
  {
    Launch run(data, false, "A3EBBDA6FE77B148B27B73A3A537FF68,  " + upper + " ");
    auto* overlay = run.Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(run.TD(), 1);
    EXPECT_EQ(overlay->androidMD5ID, kFakeId);
    EXPECT_EQ(TextOf(overlay->testDeviceText), kFakeId);
    EXPECT_TRUE(overlay->copyMD5Button->activeSelf());
    EXPECT_TRUE(overlay->openButton->activeSelf());
    EXPECT_FALSE(overlay->debugPanel->activeSelf());
    overlay->CopyMD5Button();
    EXPECT_EQ(run->game().services().clipboard->GetText(), kFakeId);
    // It stays over the map.
    ASSERT_TRUE(run->ToTheMap());
    EXPECT_EQ(DebugManager::Instance.get(), overlay);
    EXPECT_TRUE(overlay->openButton->activeInHierarchy());
  }
  // The list no longer holds it: "TD" alone decides, at once.
  Launch run(data, false, "A3EBBDA6FE77B148B27B73A3A537FF68");
  auto* overlay = run.Overlay(2);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(TextOf(overlay->testDeviceText), LanguageController::TextOf("Test device"));
  EXPECT_TRUE(overlay->copyMD5Button->activeSelf());
  EXPECT_EQ(run->log().Count("Android MD5 ID = "), 0) << "no device check";
}

TEST(DebugOverlay, ADevelopmentBuildSetsUpAtOnceWithoutTheDeviceCheck) {
  test::TempDir data;
  Launch run(data, true);
  auto* overlay = run.Overlay(2);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(run.TD(), -1);
  EXPECT_EQ(TextOf(overlay->testDeviceText), LanguageController::TextOf("Test device"));
  // Every step, then every location, each on its own button; the spare ones stay hidden.
  auto* app = AppController::Instance.get();
  std::vector<std::string> names;
  for (auto& step : app->route) names.push_back(step.step);
  for (auto& location : app->GetEachLocationsName()) names.push_back(location);
  ASSERT_EQ(names.size(), 16u);
  ASSERT_GT(overlay->routes.size(), names.size());
  for (size_t i = 0; i < overlay->routes.size(); ++i) {
    auto* button = overlay->routes[i].get();
    ASSERT_NE(button, nullptr);
    if (i >= names.size()) {
      EXPECT_FALSE(button->activeSelf()) << button->name();
      continue;
    }
    EXPECT_EQ(button->name(), names[i]);
    EXPECT_EQ(button->GetComponentInChildren<Text>(true)->text, names[i]);
    EXPECT_TRUE(button->activeSelf());
  }
  // A second overlay, as a start scene loaded again would bring, leaves the first alone.
  SceneObject::Instantiate(overlay->gameObject());
  run->Step(2);
  EXPECT_EQ(SceneObject::FindObjectsOfType<DebugManager>(true).size(), 1u);
  EXPECT_EQ(DebugManager::Instance.get(), overlay);
  // Fewer buttons than names: the rest are logged, none is made up.
  overlay->routes.resize(3);
  overlay->AddRouteSteps();
  EXPECT_TRUE(run->log().Contains(LogLevel::Warning,
                                  "DebugManager : no jump button for bridge, kitchen, harbour, "
                                  "market, cellar, Attic, Library, Garden, Bridge, Kitchen, "
                                  "Harbour, Market, Cellar"));
}

// A device that cannot tell its id.
class NoIdDevice : public LocalDeviceInfo {
 public:
  using LocalDeviceInfo::LocalDeviceInfo;
  std::string deviceUniqueId() const override { return ""; }
};

// Every list of ids split at commas holds an empty one when an entry is left blank.
TEST(DebugOverlay, AnEmptyDeviceIdIsNoTestDevice) {
  test::Disk disk;
  disk.WriteCatalogue({"A"});
  disk.WriteRemote(R"({"ADsTestDeviceIDs": "A3EBBDA6FE77B148B27B73A3A537FF68,,"})");
  std::unique_ptr<DeviceInfo> kept;  // what the other services were given outlives them
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    test::CoreRun run(disk);
    kept = std::move(run.services->device);
    run.services->device = std::make_unique<NoIdDevice>("1.0", disk.services());
    run.StartController({}, R"({"type": "ADsManager"})");
    run.fx.LoadJson(
        R"({"objects": [{"name": "Overlay", "components": [{"type": "DebugManager"}]}]})",
        "MainMenu", 1);
    ASSERT_NE(SceneObject::Find("Overlay"), nullptr);
    run.StepSeconds(6.5f);
    EXPECT_EQ(SceneObject::Find("Overlay"), nullptr);
    EXPECT_FALSE(DebugManager::Instance);
    EXPECT_EQ(disk.prefs.GetInt("TD", -1), 0);
  }
}

// ---- the log ----

TEST(DebugOverlay, TheLogKeepsItsLastCharactersWhole) {
  struct Case {
    std::string text;
    size_t keep;
    std::string kept;
  };
  const std::string ru = "Журнал";    // two bytes a letter
  const std::string zh = "日志记录";  // three
  for (const auto& c :
       {Case{"abcdef", 4, "cdef"}, Case{"abc", 5, "abc"}, Case{"abc", 3, "abc"}, Case{ru, 3, "нал"},
        Case{zh, 2, "记录"}, Case{"a" + zh, 4, zh}, Case{"x😀y", 2, "😀y"}, Case{"abc", 0, ""},
        // a stray continuation byte is no character to keep
        Case{"\x80\x80", 5, ""}}) {
    SCOPED_TRACE(c.text + " to " + std::to_string(c.keep));
    EXPECT_EQ(DebugManager::KeepLastCharacters(c.text, c.keep), c.kept);
  }
}

TEST(DebugOverlay, TheLogMirrorsMessagesUpToItsCapAndShowsErrorsAloneWhenAsked) {
  test::TempDir data;
  Launch run(data, true);
  auto* overlay = run.Overlay(2);
  ASSERT_NE(overlay, nullptr);
  // 6000 characters of Russian and Chinese: the last 5000 stay, each whole.
  overlay->ClearLogButton();
  const std::string line = "Журнал日志";  // 6 characters, "\n" before it makes 7
  for (int i = 0; i < 6000 / 7 + 1; ++i) hr::Log::Warning(line);
  hr::Log::Debug("plain line");
  EXPECT_TRUE(overlay->myLog.ends_with("\nplain line"));
  EXPECT_TRUE(overlay->myErrorLog.ends_with("\n" + line)) << "debug lines are not errors";
  run->Step();
  auto chars = [](const std::string& s) { return Utf8::Decode(s).size(); };
  EXPECT_EQ(chars(overlay->myLog), 5000u);
  EXPECT_EQ(chars(overlay->myErrorLog), 5000u);
  EXPECT_EQ(Utf8::Encode(Utf8::Decode(overlay->myLog)), overlay->myLog) << "whole characters";
  EXPECT_EQ(TextOf(overlay->consoleLog), overlay->myLog);

  overlay->OnLogLevelValueChanged(true);
  hr::Log::Error("an error");
  EXPECT_TRUE(overlay->myErrorLog.ends_with("\nan error"));
  run->Step();
  EXPECT_EQ(TextOf(overlay->consoleLog), overlay->myErrorLog);

  overlay->PauseLogButton();
  EXPECT_EQ(Label("PauseLogButton"), LanguageController::TextOf("Unpause"));
  hr::Log::Error("while paused");
  run->Step();
  EXPECT_EQ(overlay->myLog.find("while paused"), std::string::npos);
  overlay->PauseLogButton();
  EXPECT_EQ(Label("PauseLogButton"), LanguageController::TextOf("Pause"));

  overlay->CopyCurrentLog();
  EXPECT_EQ(run->game().services().clipboard->GetText(), overlay->myErrorLog);
  overlay->ClearLogButton();
  EXPECT_EQ(overlay->myLog, "");
  EXPECT_EQ(TextOf(overlay->consoleLog), "");
}

// ---- buttons ----

TEST(DebugOverlay, PanelsOpenAndCloseWithTheirLabelsAndClosingHidesThemAll) {
  test::TempDir data;
  Launch run(data, true);
  auto* overlay = run.Overlay(2);
  ASSERT_NE(overlay, nullptr);
  run->Tap(test::GameHarness::ScreenCentre(*overlay->openButton));
  run->Step();
  ASSERT_TRUE(overlay->debugPanel->activeSelf());
  EXPECT_TRUE(overlay->closeButton->activeSelf());
  EXPECT_FALSE(overlay->openButton->activeSelf());
  struct Panel {
    const char* button;
    Handle<SceneObject> panel;
    bool* hidden;
    const char* show;
    const char* hide;
  };
  const Panel panels[] = {
      {"ShowRouteButton", overlay->chooseRoutePanel, &overlay->isRoutePanelHidden, "Show Route",
       "Hide Route"},
      {"ShowLogButton", overlay->logPanel, &overlay->isLogPanelHidden, "Show Log", "Hide Log"},
      {"ShowInfoButton", overlay->infoPanel, &overlay->isInfoPanelHidden, "Show Info",
       "Hide Info"}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.button);
    EXPECT_EQ(Label(p.button), LanguageController::TextOf(p.show));
    run->Tap(test::GameHarness::ScreenCentre(*InPanel(p.button)));
    run->Step();
    EXPECT_TRUE(p.panel->activeSelf());
    EXPECT_FALSE(*p.hidden);
    EXPECT_EQ(Label(p.button), LanguageController::TextOf(p.hide));
  }
  // The route panel shut again by its button; then closing the overlay shuts the other two.
  overlay->HideOrShowRoutePanel();
  EXPECT_FALSE(overlay->chooseRoutePanel->activeSelf());
  EXPECT_EQ(Label("ShowRouteButton"), LanguageController::TextOf("Show Route"));
  overlay->CloseOrOpenDebugPanelButton(false);
  EXPECT_FALSE(overlay->debugPanel->activeSelf());
  EXPECT_FALSE(overlay->closeButton->activeSelf());
  EXPECT_TRUE(overlay->openButton->activeSelf());
  for (const auto& p : panels) {
    SCOPED_TRACE(p.button);
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_TRUE(*p.hidden);
    EXPECT_EQ(Label(p.button), LanguageController::TextOf(p.show));
  }
  // The information refreshes every 100 frames, unless stopped.
  overlay->CloseOrOpenDebugPanelButton(true);
  overlay->HideOrShowInfoPanel();
  run->Step(101);
  EXPECT_EQ(TextOf(overlay->locationNameText), run->sceneName());
  // 100 frames of 1/45 s, the rate truncated.
  EXPECT_TRUE(TextOf(overlay->fpsText) == "FPS: 44" || TextOf(overlay->fpsText) == "FPS: 45")
      << TextOf(overlay->fpsText);
  EXPECT_EQ(TextOf(overlay->adsPluginVersionText), "Admob");
  EXPECT_EQ(TextOf(overlay->passCountText), "") << "no location";
  overlay->StopCollectInfoButton();
  EXPECT_EQ(Label("StopCollectInfoButton"), LanguageController::TextOf("Start Collect Info"));
  overlay->locationNameText->GetComponent<Text>()->text = "stale";
  run->Step(101);
  EXPECT_EQ(TextOf(overlay->locationNameText), "stale");
  overlay->StopCollectInfoButton();
  EXPECT_EQ(Label("StopCollectInfoButton"), LanguageController::TextOf("Stop Collect Info"));
}

TEST(DebugOverlay, SwitchesSetTheControllersModesAndCoinsAddAHundred) {
  test::TempDir data;
  Launch run(data, true);
  auto* overlay = run.Overlay(2);
  ASSERT_NE(overlay, nullptr);
  auto* app = AppController::Instance.get();
  // Set-up takes the first two from the controller.
  app->isTestDialogMode = true;
  app->showAllItemsMode = true;
  overlay->Init();
  EXPECT_TRUE(overlay->testDialogMode->GetComponent<Toggle>()->isOn);
  EXPECT_TRUE(overlay->showAllItemsMode->GetComponent<Toggle>()->isOn);
  struct Switch {
    Handle<SceneObject> toggle;
    bool* mode;
  };
  for (auto s : {Switch{overlay->testDialogMode, &app->isTestDialogMode},
                 Switch{overlay->showAllItemsMode, &app->showAllItemsMode},
                 Switch{overlay->noAdsMode, &app->isNoAdsMode}}) {
    SCOPED_TRACE(s.toggle->name());
    auto* toggle = s.toggle->GetComponent<Toggle>();
    for (bool on : {true, false, true}) {
      toggle->SetIsOn(on);
      EXPECT_EQ(*s.mode, on);
    }
  }
  EXPECT_TRUE(LanguageController::TextOf("Show Log").ends_with("@"));

  int before = app->CoinsCount();
  overlay->AddCoinsButton();
  overlay->AddCoinsButton();
  EXPECT_EQ(app->CoinsCount(), before + 200);
  run->Step();
  EXPECT_EQ(run->game().prefs().GetInt("coinsCount"), before + 200);

  overlay->StopDebuggingButton();
  run->Step();
  EXPECT_FALSE(DebugManager::Instance);
  EXPECT_EQ(SceneObject::Find("DebugCanvas"), nullptr);
}

// ---- jumps ----

TEST(DebugOverlay, OnlyAWholePassFromOneUpIsStored) {
  struct Case {
    const char* typed;
    std::optional<int> stored;
  };
  for (auto c : {Case{"1", 0}, Case{"3", 2}, Case{" 12 ", 11}, Case{"+4", 3}, Case{"0", {}},
                 Case{"-2", {}}, Case{"2.5", {}}, Case{"x", {}}, Case{"99999999999", {}}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(DebugManager::PassFromText(c.typed), c.stored);
  }
}

// From the map: a step button goes to its step, a location button to its location's first
// step; with a pass typed, the location is entered on that pass.
TEST(DebugOverlay, JumpsGoToAStepOrALocationsFirstStepOnTheRoute) {
  test::TempDir data;
  Launch run(data, true);
  auto* overlay = run.Overlay(2);
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(run->ToTheMap());
  auto* app = AppController::Instance.get();
  auto& prefs = run->game().prefs();

  TypePass(*overlay, "0");
  Jump("garden");
  run->Step(Frames(2));
  EXPECT_EQ(run->sceneName(), "MainMenu") << "no jump";
  EXPECT_FALSE(prefs.HasKey("FindGameGarden"));
  EXPECT_EQ(overlay->passIndexInput->GetComponent<InputField>()->text, "0");

  TypePass(*overlay, "3");
  Jump("garden");
  EXPECT_EQ(prefs.GetInt("FindGameGarden"), 2);
  EXPECT_EQ(overlay->passIndexInput->GetComponent<InputField>()->text, "");
  ASSERT_TRUE(run->StepUntilScene("Garden", 900));
  EXPECT_EQ(app->CurrentStep(), "garden");
  run->Step(101);
  EXPECT_EQ(TextOf(overlay->passCountText), LanguageController::TextOf("Pass:") + " 3");
  EXPECT_EQ(TextOf(overlay->routeStepText), "garden");

  TypePass(*overlay, "2");
  Jump("Kitchen");
  EXPECT_EQ(prefs.GetInt("FindGameKitchen"), 1);
  ASSERT_TRUE(run->StepUntilScene("Kitchen", 900));
  EXPECT_EQ(app->CurrentStep(), "kitchen");
}

// Off the route a location is loaded by its name and the step stays; without a route the same,
// and a step name leads nowhere.
TEST(DebugOverlay, JumpsOffTheRouteOrWithoutOneLoadTheLocationAndLeaveTheStep) {
  test::TempDir data;
  Launch run(data, true, {}, {}, true);
  ASSERT_NE(run.Overlay(2), nullptr);
  ASSERT_TRUE(run->ToTheMap());
  auto* app = AppController::Instance.get();
  const std::string step = app->CurrentStep();
  std::erase_if(app->route, [](const Route& r) { return r.location == "Harbour"; });
  Jump("Harbour");
  ASSERT_TRUE(run->StepUntilScene("Harbour", 900));
  EXPECT_EQ(app->CurrentStep(), step);
  EXPECT_EQ(app->GetRouteByStep("harbour"), nullptr);

  app->hasRoute = false;
  Jump("Library");
  // Leaving the Harbour offers the hint bonus first; said no to, the jump goes on.
  const std::string no = "DialogCanvas/InstantHintBonusDialog/Panel/NoButton";
  for (int i = 0; i < Frames(2) && !SceneObject::Find(no); ++i) run->Step();
  run->Step(Frames(1));
  ASSERT_TRUE(run->Tap(no));
  ASSERT_TRUE(run->StepUntilScene("Library", 900));
  EXPECT_EQ(app->currentStep, step);
  EXPECT_EQ(run->game().prefs().GetString("routeStep"), step);
  Jump("garden");
  run->Step(Frames(2));
  EXPECT_EQ(run->sceneName(), "Library");
  EXPECT_TRUE(run->log().Contains("LoadRouteScript : no step or location 'garden'"));
}

// As a developer goes: the overlay opened over the map, its route panel shown, a step's button
// tapped with a pass typed; the location runs on that pass, and the data folder keeps both.
TEST(DebugOverlay, EndToEndATapOnAStepsButtonEntersItsLocationOnTheTypedPass) {
  test::TempDir data;
  {
    Launch run(data, true);
    auto* overlay = run.Overlay(2);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(run->ToTheMap());
    auto tap = [&](SceneObject* o) {
      ASSERT_NE(o, nullptr);
      ASSERT_TRUE(o->activeInHierarchy()) << o->name();
      run->Tap(test::GameHarness::ScreenCentre(*o));
      run->Step();
    };
    tap(overlay->openButton.get());
    tap(InPanel("ShowRouteButton"));
    tap(InPanel("PassInput"));
    ASSERT_TRUE(overlay->passIndexInput->GetComponent<InputField>()->isFocused());
    run->game().input().Push(TextInputEvent{"2"});
    run->Step();
    tap(InPanel("ChooseRoutePanel/library"));
    ASSERT_TRUE(run->StepUntilScene("Library", 900));
    EXPECT_EQ(AppController::Instance->CurrentStep(), "library");
    EXPECT_EQ(run->game().prefs().GetInt("FindGameLibrary"), 1);
    ASSERT_TRUE(run->PassZoomTutorial());
    ASSERT_TRUE(run->PassIntroScript());
    run->Step(101);
    EXPECT_EQ(TextOf(overlay->passCountText), LanguageController::TextOf("Pass:") + " 2");
    EXPECT_EQ(DebugManager::Instance.get(), overlay) << "the same overlay in the location";
  }
  // Kept in the data folder, as the program itself reads it back.
  auto r = test::RunProgram({"--data-dir", data.path().string(), "--print-prefs"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto saved = nlohmann::json::parse(r.out, nullptr, false);
  EXPECT_EQ(saved["routeStep"]["value"], "library");
  EXPECT_EQ(saved["FindGameLibrary"]["value"], 1);
}

// ---- finding everything ----

TEST(DebugOverlay, FindAllEndsEveryKindOfLocation) {
  struct Place {
    const char* location;
    const char* step;
  };
  for (auto p : {Place{"Attic", "attic"}, Place{"Kitchen", "kitchen"}, Place{"Garden", "garden"},
                 Place{"Harbour", "harbour"}}) {
    SCOPED_TRACE(p.location);
    test::TempDir data;
    Launch run(data, true);
    auto* overlay = run.Overlay(2);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(run->JumpToLocation(p.location, p.step));
    ASSERT_TRUE(run->PassIntroScript());
    for (int i = 0; i < 200; ++i) {
      auto* find = GameLogicFind::Instance.get();
      auto* puzzle = GameLogicPuzzle::Instance.get();
      if ((find && find->logicInitialized) || (puzzle && !puzzle->allActiveItems.empty())) break;
      run->Step();
    }
    run->Step(Frames(1));
    overlay->PickUpAllItemsButton();
    bool ended = false;
    for (int i = 0; i < Frames(12) && !ended; ++i) {
      run->Step();
      ended = EndScreenController::Instance.get() != nullptr;
    }
    EXPECT_TRUE(ended) << "the end screen is up";
  }
}

}  // namespace
}  // namespace hr
