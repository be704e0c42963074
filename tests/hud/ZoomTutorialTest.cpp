#include <gtest/gtest.h>

#include <algorithm>

#include "app/Game.h"
#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "hud/ZoomInfoManager.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The first location on a first run: the zoom tutorial is the open dialog once its intro ends.
struct FirstAttic {
  FirstAttic() {
    h.closesZoomTutorial = false;
    ok = h.ok() && h.EnterLocation("Attic") && h.PassIntroScript();
    h.Step(2);
    auto* panel = SceneObject::Find("ZoomInfoPanel");
    zoom = panel ? panel->GetComponent<ZoomInfoManager>() : nullptr;
    dialogs = KeyInputManager::Instance.get();
    ok = ok && zoom && dialogs;
  }
  void Seconds(float s) {
    float until = Time::unscaledTime() + s;
    while (Time::unscaledTime() < until) h.Step();
  }
  void Wheel() { h.game().input().Push(MouseWheelEvent{{0, 1}}); }
  bool panelGone() const { return SceneObject::Find("ZoomInfoPanel") == nullptr; }
  long closeTriggers() const {
    auto& log = animator->triggerLog();
    return std::count(log.begin(), log.end(), "closeZoomInfoPanel");
  }

  test::GameHarness h;
  bool ok = false;
  ZoomInfoManager* zoom = nullptr;
  KeyInputManager* dialogs = nullptr;
  Animator* animator = nullptr;
};

TEST(ZoomTutorial, OpensAfterTheIntroPausesTheRoomAndClosesOnceByWheelTimerOrButtons) {
  enum class How { Wheel, Timer, ButtonTwice, BackKey };
  const std::pair<How, const char*> cases[] = {{How::Wheel, "wheel after the first second"},
                                               {How::Timer, "by itself"},
                                               {How::ButtonTwice, "close pressed twice"},
                                               {How::BackKey, "Escape"}};
  for (auto [how, label] : cases) {
    SCOPED_TRACE(label);
    FirstAttic t;
    ASSERT_TRUE(t.ok);
    t.animator = t.zoom->GetComponent<Animator>();
    ASSERT_TRUE(t.animator);
    SceneObject* panel = &t.zoom->gameObject();
    EXPECT_EQ(t.dialogs->currentActiveDialog.get(), panel);
    EXPECT_TRUE(HelpFunctions::isGamePaused());
    EXPECT_TRUE(t.zoom->GetComponent<UIImage>()->enabled());
    // A headless run is touch until a mouse event comes.
    ASSERT_TRUE(t.zoom->touchZoom);
    EXPECT_EQ(t.zoom->zoomImage->GetComponent<UIImage>()->sprite.get(), t.zoom->touchZoom.get());

    // The wheel in the first second is not yet heard.
    t.Wheel();
    t.Seconds(0.5f);
    EXPECT_FALSE(t.panelGone());
    EXPECT_FALSE(t.zoom->isClosing);
    auto* close = t.zoom->closeButton->GetComponent<Button>();
    EXPECT_FALSE(close->interactable) << "the close button waits 1.5 s";

    switch (how) {
      case How::Wheel:
        t.Seconds(0.7f);
        t.Wheel();
        t.h.Step(2);
        EXPECT_TRUE(t.zoom->isClosing);
        break;
      case How::Timer: {
        t.Seconds(3.9f);
        EXPECT_FALSE(t.zoom->isClosing) << "still open before 5 s";
        float from = Time::unscaledTime();
        while (!t.zoom->isClosing && Time::unscaledTime() < from + 1) t.h.Step();
        EXPECT_TRUE(t.zoom->isClosing);
        EXPECT_LT(Time::unscaledTime() - from, 0.7f);
        break;
      }
      case How::ButtonTwice:
        t.Seconds(1.2f);
        EXPECT_TRUE(close->interactable);
        t.zoom->CloseButton();
        t.zoom->CloseButton();
        break;
      case How::BackKey:
        t.Seconds(1.2f);
        t.h.game().input().Push(KeyEvent{Key::Escape, true});
        t.h.Step();
        t.h.game().input().Push(KeyEvent{Key::Escape, false});
        t.h.Step();
        break;
    }
    ASSERT_TRUE(t.zoom->isClosing);
    EXPECT_EQ(t.closeTriggers(), 1);
    EXPECT_EQ(t.dialogs->queuedCloses(), 0u) << "one close asked";
    t.Seconds(0.5f);
    EXPECT_TRUE(t.panelGone());
    EXPECT_EQ(t.dialogs->currentActiveDialog.get(), nullptr);
    EXPECT_FALSE(HelpFunctions::isGamePaused());
    // Later wheels and timers find nothing more to close.
    t.Seconds(5);
  }
}

TEST(ZoomTutorial, ASecondVisitOfTheFirstLocationNeverShowsIt) {
  FirstAttic t;
  ASSERT_TRUE(t.ok);
  t.zoom->CloseButton();
  t.Seconds(0.5f);
  auto* app = AppController::Instance.get();
  app->MoveToLevel(GameSettings::firstTutorialLevel, false, "", true);
  t.h.Step(3);
  ASSERT_TRUE(t.h.StepUntilScene("Attic"));
  t.h.PassIntroScript();
  t.Seconds(1);
  EXPECT_EQ(SceneObject::Find("ZoomInfoPanel"), nullptr);
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
}

// A close asked for while the stack still hides another dialog is queued, not dropped: the
// tutorial goes and the room plays again.
TEST(ZoomTutorial, ACloseAskedWhileAnotherCloseRunsStillCloses) {
  FirstAttic t;
  ASSERT_TRUE(t.ok);
  SceneObject* other = SceneObject::Create("ConfirmDialog");
  t.dialogs->ActivateDialog(other);
  t.dialogs->DeactivateDialog(other, false);
  ASSERT_TRUE(t.dialogs->closeDialogInProcess);
  t.zoom->CloseButton();
  EXPECT_EQ(t.dialogs->queuedCloses(), 1u);
  t.Seconds(0.6f);
  EXPECT_TRUE(t.panelGone());
  EXPECT_FALSE(HelpFunctions::isGamePaused());
}

}  // namespace
}  // namespace hr
