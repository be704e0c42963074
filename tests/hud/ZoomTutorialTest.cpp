#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/Game.h"
#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "hud/GameButtonsPanel.h"
#include "hud/ZoomInfoManager.h"
#include "platform/base/FileText.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/support/TempDir.h"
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

// The demo with the Attic's zoom tutorial carried by the Market, as a panorama scene's dialog is
// made: its next button shown and its close button hidden until the panorama page.
std::filesystem::path MarketWithZoomTutorial(const test::TempDir& content) {
  std::filesystem::copy(test::GameHarness::DemoContent(), content.path(),
                        std::filesystem::copy_options::recursive);
  auto read = [&](const char* scene) {
    return nlohmann::json::parse(*ReadFileText(content / "Scenes" / scene));
  };
  nlohmann::json attic = read("Attic.json"), market = read("Market.json");
  nlohmann::json dialog;
  for (auto& o : attic["objects"])
    if (o.value("name", "") == "DialogCanvas")
      for (auto& c : o["children"])
        if (c.value("name", "") == "ZoomInfoPanel") dialog = c;
  for (auto& c : dialog["children"][0]["children"]) {
    if (c["name"] == "NextButton") c["active"] = true;
    if (c["name"] == "CloseButton") c["active"] = false;
  }
  for (auto& o : market["objects"])
    if (o.value("name", "") == "DialogCanvas") o["children"].push_back(dialog);
  content.Write("Scenes/Market.json", market.dump(1));
  return content.path();
}

// With the panorama page switched on, a panorama scene turns the page instead of closing: by the
// wheel or a back key after the first second, or by itself after 5 s; the page then shows the
// scroll picture and text, and closes by the same means 4.5 s later. A scene other than the
// tutorial scenes shows its dialog on every visit.
TEST(ZoomTutorial, APanoramaSceneTurnsToItsScrollPageWhenThatPageIsSwitchedOn) {
  test::TempDir content;
  const auto root = MarketWithZoomTutorial(content);
  struct PageOn {
    PageOn() { GameSettings::showPanoramaScrollTutorial = true; }
    ~PageOn() { GameSettings::showPanoramaScrollTutorial = before; }
    bool before = GameSettings::showPanoramaScrollTutorial;
  } on;
  enum class How { Wheel, BackKey, Timer };
  const std::pair<How, const char*> cases[] = {
      {How::Wheel, "wheel"}, {How::BackKey, "Escape"}, {How::Timer, "by itself"}};
  for (auto [how, label] : cases) {
    SCOPED_TRACE(label);
    test::GameHarness h(root);
    h.closesZoomTutorial = false;
    ASSERT_TRUE(h.ok() && h.JumpToLocation("Market", "market") && h.PassIntroScript());
    h.Step(2);
    auto* panel = SceneObject::Find("ZoomInfoPanel");
    Handle<ZoomInfoManager> zoom(panel ? panel->GetComponent<ZoomInfoManager>() : nullptr);
    ASSERT_TRUE(zoom.get());
    ASSERT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
    auto seconds = [&](float s) {
      const float until = Time::unscaledTime() + s;
      while (Time::unscaledTime() < until) h.Step();
    };
    auto press = [&](Key key) {
      h.game().input().Push(KeyEvent{key, true});
      h.Step();
      h.game().input().Push(KeyEvent{key, false});
      h.Step();
    };
    auto* next = zoom->nextButton->GetComponent<Button>();
    auto* close = zoom->closeButton->GetComponent<Button>();
    // The next button answers a second after opening; the page's clock is read from there.
    EXPECT_FALSE(next->interactable);
    for (int i = 0; i < 90 && !next->interactable; ++i) h.Step();
    ASSERT_TRUE(next->interactable);
    EXPECT_TRUE(zoom->readyToClose);
    seconds(0.6f);
    EXPECT_FALSE(close->interactable) << "the first page has no close to ready";
    EXPECT_FALSE(zoom->scrollImage->activeSelf());
    switch (how) {
      case How::Wheel: h.game().input().Push(MouseWheelEvent{{0, 1}}); break;
      case How::BackKey: press(Key::Escape); break;
      case How::Timer:
        seconds(3.2f);
        EXPECT_TRUE(zoom->nextButton->activeSelf()) << "still on the first page before 5 s";
        break;
    }
    const float from = Time::unscaledTime();
    while (zoom->nextButton->activeSelf() && Time::unscaledTime() < from + 0.5f) h.Step();
    ASSERT_FALSE(zoom->nextButton->activeSelf()) << "on to the panorama page";
    EXPECT_FALSE(zoom->isClosing);
    EXPECT_FALSE(zoom->zoomImage->activeSelf());
    EXPECT_TRUE(zoom->scrollImage->activeSelf());
    EXPECT_TRUE(zoom->closeButton->activeSelf());
    const auto* picture = zoom->scrollImage->GetComponent<UIImage>()->sprite.get();
    // The wheel is a mouse's; before it the run counts as touch.
    EXPECT_EQ(picture, how == How::Wheel ? zoom->mouseScroll.get() : zoom->touchScroll.get());
    EXPECT_EQ(zoom->zoomText->GetComponent<Text>()->text,
              "This is a 360 panorama, you can scroll it");
    EXPECT_FALSE(zoom->readyToClose);
    h.game().input().Push(MouseWheelEvent{{0, 1}});
    seconds(0.3f);
    EXPECT_FALSE(zoom->isClosing) << "the wheel no longer counts";
    seconds(0.3f);
    EXPECT_TRUE(close->interactable);
    if (how == How::BackKey) {
      press(Key::Escape);
      EXPECT_TRUE(zoom->isClosing);
    } else {
      seconds(3.7f);
      ASSERT_TRUE(zoom.get());
      EXPECT_FALSE(zoom->isClosing);
      seconds(0.4f);
      EXPECT_TRUE(!zoom.get() || zoom->isClosing) << "closed by itself 4.5 s into the page";
    }
    seconds(0.6f);
    EXPECT_FALSE(zoom.get());
    EXPECT_FALSE(HelpFunctions::isGamePaused());
    if (how != How::Timer) continue;
    // Not a tutorial scene: the next visit shows it again.
    Handle<GameButtonsPanel> old(GameButtonsPanel::Instance.get());
    AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex("Market"), false, "", true);
    for (int i = 0; i < 600 && (old.get() || !GameButtonsPanel::Instance.get()); ++i) h.Step();
    ASSERT_TRUE(h.PassIntroScript());
    h.Step(2);
    panel = SceneObject::Find("ZoomInfoPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
  }
}

}  // namespace
}  // namespace hr
