#include <gtest/gtest.h>

#include "core/AppController.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "tests/core/KeyInputFixture.h"

namespace hr {
namespace {

using Calls = std::vector<std::string>;

// EnterScene needs the name and the index together, so they are kept as a pair that cannot be
// mixed up.
struct Scene {
  const char* name;
  int index;
};
constexpr Scene kStart{"PreMenu", 0}, kMap{"MainMenu", 1}, kLocation{"Attic", 2};

class KeyRoutingTest : public ::testing::Test {
 protected:
  // Opens a dialog of that name in the scene, then presses and lets go of the key.
  Calls KeyOn(Scene scene, const std::string& dialogName, Key key) {
    k.EnterScene(scene.name, scene.index);
    auto* dialog = k.Dialog(dialogName);
    k.keys().ActivateDialog(dialog);
    // Throws away anything recorded while the scene loaded and the dialog opened, leaving only the
    // effect of the key.
    k.TakeCalls();
    k.Release(key);
    // Kept for the two checks below, which look at the dialog of the latest KeyOn.
    last = dialog;
    return k.TakeCalls();
  }
  // A destroyed dialog counts as hidden here. A test that cares about the difference also asks
  // LastDestroyedAfterClose.
  bool LastHiddenAfterClose() {
    // The handle is made before the frames run, so it reads as null if the object is destroyed
    // meanwhile, where the raw pointer would dangle.
    Handle<SceneObject> h(last);
    // Closing may take more than one frame, so the check waits for eight.
    k.Step(8);
    return !h.get() || !h->activeSelf();
  }
  bool LastDestroyedAfterClose() {
    Handle<SceneObject> h(last);
    k.Step(8);
    return !h.get();
  }
  test::KeyRun k;
  SceneObject* last = nullptr;
};

TEST_F(KeyRoutingTest, BackReachesEachNamedDialog) {
  struct Case {
    Scene scene;
    const char* dialog;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {kLocation, "InfoPanel", {"InfoPanel.NextBubble"}},
      {kStart, "InfoPanel", {"InfoPanel.NextBubble"}},
      {kLocation, "LootboxPanel", {"EndScreen.NextLootbox"}},
      {kLocation, "EndScreen", {}},
      {kStart, "LaunchCrossPromoPanel", {"LaunchCrossPromoPanel.ContinueButton"}},
      {kLocation, "Shop", {"Shop.CloseDialog"}},
      {kLocation, "RateDialog", {"Analytics.RateLater"}},
      {kLocation, "LastDialog", {"LastDialog.CloseButton"}},
      {kLocation, "SuggestDialog", {"SuggestDialog.ButtonCancelPressed"}},
      {kLocation, "InstantHintBonusDialog", {"InstantHintBonusDialog.CloseButton"}},
      {kLocation, "PhotoHintBonusDialog", {"PhotoHintBonusDialog.CloseButton"}},
      {kMap, "BunchPanel", {"BunchPanel.CloseBunch"}},
      {kMap, "BunchPanel(Clone)", {"BunchPanel(Clone).CloseBunch"}},
      {kMap, "Shop", {"Shop.CloseDialog"}},
      {kMap, "PhotoHintBonusDialog", {"PhotoHintBonusDialog.CloseButton"}},
      {kMap, "InfoPanel", {}},  // the generic close on the map
      {kMap, "RateDialog", {}},
  };
  for (const auto& c : cases) {
    // Names the scene and dialog in a failure message, since the cases share one EXPECT line.
    SCOPED_TRACE(std::string(c.scene.name) + " " + c.dialog);
    EXPECT_EQ(KeyOn(c.scene, c.dialog, Key::Escape), c.calls);
  }
}

TEST_F(KeyRoutingTest, BackClosesWhatHasNoRowOfItsOwn) {
  // The recorded event alone would not show that the dialog also closes, so its state and the
  // manager's are checked as well.
  EXPECT_EQ(KeyOn(kLocation, "RateDialog", Key::Escape), Calls{"Analytics.RateLater"});
  EXPECT_TRUE(LastHiddenAfterClose());
  EXPECT_FALSE(k.keys().isDialogOpened());
  // An object called "Dialog" is destroyed on close, while "SomePanel" below is only hidden and
  // can be shown again.
  KeyOn(kLocation, "Dialog", Key::Escape);
  EXPECT_TRUE(LastDestroyedAfterClose());
  KeyOn(kLocation, "SomePanel", Key::Escape);
  EXPECT_TRUE(LastHiddenAfterClose());
  // Runs after the hidden check, so sixteen frames have passed in total and the object must still
  // exist.
  EXPECT_FALSE(LastDestroyedAfterClose());
  // A row for the start screen only passes on to the generic close elsewhere.
  EXPECT_EQ(KeyOn(kLocation, "LaunchCrossPromoPanel", Key::Escape), Calls{});
  EXPECT_TRUE(LastHiddenAfterClose());
  KeyOn(kMap, "InfoPanel", Key::Escape);
  EXPECT_TRUE(LastHiddenAfterClose());
}

TEST_F(KeyRoutingTest, BackOnTheEndScreenWaitsForTheLootboxes) {
  // With lootboxFinished still false, back does nothing and the end screen stays the active
  // dialog, so the second Escape meets the same dialog with only the flag changed.
  EXPECT_EQ(KeyOn(kLocation, "EndScreen", Key::Escape), Calls{});
  k.instances().lootboxFinished = true;
  k.Release(Key::Escape);
  EXPECT_EQ(k.TakeCalls(), Calls{"Panel.OpenMainMenu"});
}

TEST_F(KeyRoutingTest, TheBonusDialogSaysNoOnTheEndScreenAndThanksElsewhere) {
  k.EnterScene(kLocation.name, kLocation.index);
  // A bare object with this name is enough to change the answer: without it, the same dialog in
  // the same scene gets CloseButton, as the table of back cases expects.
  SceneObject::Create("EndScreen");
  auto* bonus = k.Dialog("InstantHintBonusDialog");
  k.keys().ActivateDialog(bonus);
  k.Release(Key::Escape);
  EXPECT_EQ(k.TakeCalls(), Calls{"InstantHintBonusDialog.NoButton"});
}

TEST_F(KeyRoutingTest, TheGalleryClosesThroughItsCloseButton) {
  k.EnterScene(kMap.name, kMap.index);
  auto* gallery = SceneObject::Create("NewCrossPromoPanel", nullptr, true);
  k.Dialog("CloseButton", false, gallery)->SetActive(true);
  k.keys().ActivateDialog(gallery);
  k.Release(Key::Escape);
  EXPECT_EQ(k.TakeCalls(), Calls{"CloseButton.PressCloseButton"});
}

// Three presses on one open tutorial walk down the choices: an active next button wins, then the
// close button once next is hidden, then nothing once close cannot be clicked.
TEST_F(KeyRoutingTest, TheZoomTutorialAnswersUnderBothNames) {
  for (const char* name : {"ZoomInfo", "ZoomInfoPanel"}) {
    SCOPED_TRACE(name);
    k.EnterScene(kLocation.name, kLocation.index);
    auto* tutorial = k.Dialog(name);
    auto* fake = tutorial->GetComponent<test::FakeDialog>();
    auto button = [tutorial](const char* n) {
      auto* b = SceneObject::Create(n, tutorial, true);
      // A real Button component is needed, because the last step switches off its interactable
      // flag.
      b->AddComponent<Button>();
      return b;
    };
    fake->nextButton = button("Next");
    fake->closeButton = button("Close");
    k.keys().ActivateDialog(tutorial);
    k.Release(Key::Escape);
    EXPECT_EQ(k.TakeCalls(), Calls{std::string(name) + ".NextButton"});
    fake->nextButton->SetActive(false);
    k.Release(Key::Escape);
    EXPECT_EQ(k.TakeCalls(), Calls{std::string(name) + ".CloseButton"});
    // The close button stays visible here, so what is tested is the interactable flag and not the
    // active state.
    fake->closeButton->GetComponent<Button>()->interactable = false;
    k.Release(Key::Escape);
    EXPECT_EQ(k.TakeCalls(), Calls{});
  }
}

TEST_F(KeyRoutingTest, ConfirmReachesEachNamedDialog) {
  struct Case {
    Scene scene;
    const char* dialog;
    Calls calls;
  };
  // Return takes the accepting action where Escape declines: RateDialog gives Rate here and
  // RateLater there. Shop has nothing to confirm, so Return records no call.
  const std::vector<Case> cases = {
      {kLocation, "RateDialog", {"RateDialog.Rate"}},
      {kLocation, "SuggestDialog", {"SuggestDialog.ButtonOkPressed"}},
      {kLocation, "LastDialog", {"LastDialog.DownloadButton"}},
      {kMap, "InstantHintBonusDialog", {"InstantHintBonusDialog.DownloadButton"}},
      {kMap, "PhotoHintBonusDialog", {"PhotoHintBonusDialog.DownloadButton"}},
      {kMap, "ConfirmResetDialog", {"ConfirmResetDialog.ClearPlayerPrefs(ConfirmResetDialog)"}},
      {kMap, "ConfirmExitDialog", {"ConfirmExitDialog.ExitButton"}},
      {kLocation, "ConfirmDialog", {"Panel.OpenMainMenu"}},
      {kLocation, "InfoPanel", {"InfoPanel.NextBubble"}},
      {kLocation, "LootboxPanel", {"EndScreen.NextLootbox"}},
      {kLocation, "Shop", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene.name) + " " + c.dialog);
    EXPECT_EQ(KeyOn(c.scene, c.dialog, Key::Return), c.calls);
  }
  // The plain "Dialog" is destroyed by Return just as it is by Escape.
  KeyOn(kLocation, "Dialog", Key::Return);
  EXPECT_TRUE(LastDestroyedAfterClose());
}

TEST_F(KeyRoutingTest, KeysWithoutADialogActOnTheScene) {
  k.EnterScene(kLocation.name, kLocation.index);
  k.Release(Key::Escape);
  EXPECT_EQ(k.TakeCalls(), Calls{"Panel.Menu"});

  // Escape on the start screen only starts the next load, while the confirm keys also skip the
  // story, in that order.
  k.EnterScene(kStart.name, kStart.index);
  SceneObject::Create("AnimationPanel")->AddComponent<test::FakeDialog>();
  k.Release(Key::Escape);
  EXPECT_EQ(k.TakeCalls(), Calls{"Premenu.StartLoadNextScene"});
  for (Key key : {Key::Return, Key::Space, Key::LeftControl}) {
    k.Release(key);
    // The extra parentheses keep the comma inside the braces from being read as another macro
    // argument.
    EXPECT_EQ(k.TakeCalls(), (Calls{"Premenu.StartLoadNextScene", "AnimationPanel.SkipStory"}));
  }

  // The map: Return plays, back asks whether to leave, back again closes that question.
  k.EnterScene(kMap.name, kMap.index);
  SceneObject::Create("PlayButton")->AddComponent<test::FakeDialog>();
  k.Release(Key::Return);
  EXPECT_EQ(k.TakeCalls(), Calls{"PlayButton.PlayButton"});
  auto* canvas = SceneObject::Create("DialogCanvas", nullptr, true);
  auto* exit = k.Dialog("ConfirmExitDialog", false, canvas);
  // The routing gets the exit question from this component. Without it the Escape below would have
  // no panel to open.
  canvas->AddComponent<test::FakeMenuHolder>()->exitPanel = exit;
  k.Release(Key::Escape);
  EXPECT_EQ(k.keys().currentActiveDialog.get(), exit);
  k.Release(Key::Return);
  EXPECT_EQ(k.TakeCalls(), Calls{"ConfirmExitDialog.ExitButton"});
  k.Release(Key::Escape);
  // The manager lets go of the dialog at once, but the object may take some frames to turn
  // inactive, so that is checked after the wait.
  EXPECT_FALSE(k.keys().isDialogOpened());
  k.Step(8);
  EXPECT_FALSE(exit->activeSelf());
}

// An info panel is open as well, so this shows that a running story outranks a dialog: Escape
// would otherwise give InfoPanel.NextBubble.
TEST_F(KeyRoutingTest, WhileAStoryScriptPlaysEveryKeyOnlyAdvancesIt) {
  k.EnterScene(kLocation.name, kLocation.index);
  auto* info = k.Dialog("InfoPanel");
  k.keys().ActivateDialog(info);
  AppController::Instance->prescriptInProgress = true;
  for (Key key : {Key::Escape, Key::Return, Key::Space, Key::LeftControl}) {
    k.Release(key);
    EXPECT_EQ(k.TakeCalls(), Calls{"Story.MoveToNextKeypoint"}) << ToString(key);
  }
  // Gamepad rows such as X are silent while a dialog is open, so the panel has to go before they
  // can be tested.
  k.keys().DeactivateDialog(info, false);
  k.ReleasePad(GamepadButton::B);
  EXPECT_EQ(k.TakeCalls(), Calls{"Story.MoveToNextKeypoint"}) << "no gamepad row that frame";
  // Unlike the keys above, X still gives the hint while the story flag is set.
  k.ReleasePad(GamepadButton::X);
  EXPECT_EQ(k.TakeCalls(), Calls{"Panel.HintButton"});
}

TEST_F(KeyRoutingTest, GamepadButtonsOfALocation) {
  k.EnterScene(kLocation.name, kLocation.index);
  auto& panel = k.instances();
  struct Case {
    GamepadButton button;
    Calls calls;
  };
  // The cases run in one scene and build on each other. Y does nothing here because there is no
  // Scope object yet; creating one below is all it takes to make Y respond.
  for (auto c :
       {Case{GamepadButton::Start, {"Panel.Menu"}}, Case{GamepadButton::X, {"Panel.HintButton"}},
        Case{GamepadButton::Y, {}}, Case{GamepadButton::B, {"Panel.Menu"}}}) {
    k.ReleasePad(c.button);
    EXPECT_EQ(k.TakeCalls(), c.calls) << ToString(c.button);
  }
  SceneObject::Create("Scope");
  k.ReleasePad(GamepadButton::Y);
  EXPECT_EQ(k.TakeCalls(), Calls{"Panel.OnButtonClickScope"});
  // With the drawer open, B opens the menu from the back check and again from its own row.
  panel.drawerOpen = true;
  k.ReleasePad(GamepadButton::B);
  EXPECT_EQ(k.TakeCalls(), (Calls{"Panel.Menu", "Panel.Menu"}));
  // The drawer is still open from the step above, so Start is blocked with both flags set.
  panel.scrollMoving = true;
  k.ReleasePad(GamepadButton::Start);
  EXPECT_EQ(k.TakeCalls(), Calls{});
  panel.scrollMoving = false;

  AppController::Instance->gamepadButtonsBlocked = true;
  // Calls from the three presses gather in one list, so a single empty comparison covers them all.
  // B is not among them.
  for (auto b : {GamepadButton::Start, GamepadButton::X, GamepadButton::Y}) k.ReleasePad(b);
  EXPECT_EQ(k.TakeCalls(), Calls{});
  AppController::Instance->gamepadButtonsBlocked = false;

  // The block is lifted again by now, so the silence below comes from the open dialog alone.
  k.keys().ActivateDialog(k.Dialog("Pause"));
  for (auto b : {GamepadButton::Start, GamepadButton::X, GamepadButton::Y}) k.ReleasePad(b);
  EXPECT_EQ(k.TakeCalls(), Calls{});
}

TEST_F(KeyRoutingTest, ADialogWithoutItsComponentIsLoggedAndSkipped) {
  k.EnterScene(kLocation.name, kLocation.index);
  // Made directly instead of through Dialog, so the object has the name the routing looks for but
  // no component to receive the call.
  auto* bare = SceneObject::Create("Shop", nullptr, true);
  k.keys().ActivateDialog(bare);
  LogCapture log;
  k.Release(Key::Escape);
  EXPECT_TRUE(log.Contains("KeyInputManager : routing stopped: \"Shop\" has no ShopPanelManager"));
  // The failed lookup must not fall through to the generic close: the object stays visible and
  // remains the open dialog, which is why X is ignored next.
  EXPECT_TRUE(bare->activeSelf());
  k.ReleasePad(GamepadButton::X);
  EXPECT_EQ(k.TakeCalls(), Calls{}) << "a dialog is still open";
}

}  // namespace
}  // namespace hr
