/*
 * Exercises the coin counter, the store link and the rate dialog on a running AppController. The
 * fixture writes the remote settings, catalogue and dialog template to disk before the controller
 * starts, then adds a key manager and an event recorder to the controller's object. Tests enter a
 * location by loading a small scene, ask the controller to check for the dialog, and answer it
 * through its methods or the Escape key. The outcome is read from preferences, recorded events and
 * recorded links.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AppController.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "platform/base/FileText.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/ui/Text.h"
#include "services/RatePanelManager.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

using Store = GameSettings::AndroidSubPlatform;

// An unreadable template gives an empty string here, so the failure shows later, when the dialog
// does not open.
std::string DemoTemplate(const std::string& name) {
  return ReadFileText(std::filesystem::path(HR_SOURCE_DIR) / "content/Templates" / name)
      .value_or("");
}

// The controller with the dialog stack and analytics, the demo's rate dialog template, and the
// locations A and B to end.
class CoinsAndRate : public ::testing::Test {
 protected:
  // Locations are listed by their place in the catalogue, counted from 1: the setting "1" means A,
  // which these tests load at scene index 2, while B at index 3 is location 2.
  CoinsAndRate() {
    disk.WriteRemote(R"({"feature_ScenesWithRateDialog": "1"})");
    disk.WriteCatalogue({"A", "B"});
    disk.WriteContent("Templates/RateDialog.json", DemoTemplate("RateDialog.json"));
    Input::SetCurrent(&input);
    // Key events pushed by a test wait until this hook applies them in the next frame.
    run.fx.loop.onInput = [this] {
      input.BeginFrame();
      input.ApplyPending();
    };
    run.StartController(R"("rateDialogPrefab": "RateDialog")");
    SceneObject::Find("AppController")->AddComponent<KeyInputManager>();
    events = SceneObject::Find("AppController")->AddComponent<test::EventRecorder>();
    run.Step(3);
    // The switch is static and would leak into other tests, so its old value is kept and restored.
    // With it off, a yes goes to the store link, which these tests can count.
    keepReview = GameSettings::useInAppReview;
    GameSettings::useInAppReview = false;
  }
  // The hook captures this fixture and Input holds a pointer to a member, so both are cleared
  // before the members are destroyed.
  ~CoinsAndRate() override {
    GameSettings::useInAppReview = keepReview;
    run.fx.loop.onInput = nullptr;
    Input::SetCurrent(nullptr);
  }
  // Press and release go into separate frames, so the key is up again before the next case presses
  // it.
  void Escape() {
    input.Push(KeyEvent{Key::Escape, true});
    run.Step();
    input.Push(KeyEvent{Key::Escape, false});
    run.Step();
  }

  AppController& app() { return *AppController::Instance; }
  // The text in more is spliced in right after the canvas object, so it must begin with a comma to
  // keep the JSON valid.
  void Enter(const std::string& name, int index, const std::string& more = {}) {
    run.fx.LoadJson(R"({"objects": [{"name": "DialogCanvas", "rect": {}})" + more + "]}", name,
                    index);
    run.Step();
  }
  // The dialog after the end of location A, or null when it did not open.
  RatePanelManager* EndA() {
    Enter("A", 2);
    app().CheckRateDialog();
    auto* dialog = SceneObject::Find("RateDialog");
    return dialog ? dialog->GetComponent<RatePanelManager>() : nullptr;
  }
  // The run's opener records links, and its list grows for the whole test, so callers compare
  // sizes before and after.
  const std::vector<std::string>& opened() {
    return static_cast<RecordingUrlOpener&>(*run.services->urlOpener).opened();
  }
  std::string TextIn(const Handle<SceneObject>& o) {
    return o->GetComponentInChildren<Text>(true)->text;
  }

  test::Disk disk;
  Input input;
  test::CoreRun run{disk};
  // The scene object made in the constructor owns the recorder; this is just a way to reach it.
  test::EventRecorder* events = nullptr;
  bool keepReview = true;
};

TEST_F(CoinsAndRate, TheMapsCoinCounterPutsItselfAwayAndTheCountIsStillStored) {
  run.fx.LoadJson(R"({"objects": [{"name": "CoinsPanel",
      "components": [{"type": "CoinsPanelManager"}],
      "children": [{"name": "Count", "components": [{"type": "Text", "text": "0"}]}]}]})",
                  "MainMenu", 1);
  auto* panel = SceneObject::Find("CoinsPanel");
  ASSERT_NE(panel, nullptr);
  run.Step();
  EXPECT_FALSE(panel->activeSelf());
  // The count goes to preferences even though the hidden panel's text stays at 0.
  app().CoinsCount(40);
  EXPECT_EQ(disk.prefs.GetInt("coinsCount"), 40);
  auto* count = panel->FindChild("Count")->GetComponent<Text>();
  EXPECT_EQ(count->text, "0");
  panel->SetActive(true);  // kept up by something else: it follows the count
  app().CoinsCount(-3);
  EXPECT_EQ(count->text, "-3");
  // This scene has no coin panel, so setting the count must work without one.
  Enter("A", 2);  // no counter at all
  app().CoinsCount(7);
  EXPECT_EQ(app().CoinsCount(), 7);
}

TEST_F(CoinsAndRate, TheStoreLinkFollowsTheBuildsStore) {
  struct Case {
    Store store;
    const char* link;
  } cases[] = {
      {Store::GooglePlay, "market://details?id=com.hiddenroute.game"},
      {Store::SamsungGalaxyApps, "samsungapps://ProductDetail/com.hiddenroute.game"},
      {Store::Amazon, "amzn://apps/android?p=com.hiddenroute.game"},
      {Store::AmazonUnderground, "amzn://apps/android?p=com.hiddenroute.game"},
      {static_cast<Store>(9), nullptr},
  };
  for (const auto& c : cases) {
    app().subPlatform = c.store;
    auto link = HelpFunctions::GetRateURL();
    // With value_or a missing link fails the comparison and does not read an empty optional.
    if (c.link)
      EXPECT_EQ(link.value_or("none"), c.link);
    else
      EXPECT_FALSE(link.has_value());
  }
}

TEST_F(CoinsAndRate, TheDialogOpensWithItsTextsAtAListedLocationUntilThePlayerRates) {
  Enter("B", 3);
  app().CheckRateDialog();
  EXPECT_EQ(SceneObject::Find("RateDialog"), nullptr);  // location 2: not listed
  auto* rate = EndA();
  ASSERT_NE(rate, nullptr);
  // The open dialog must be registered with the key manager, since that is how Escape reaches it.
  EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), &rate->gameObject());
  EXPECT_EQ(TextIn(rate->TextRate), "RateText");
  EXPECT_EQ(TextIn(rate->ButtonRate), "YesRate");
  EXPECT_EQ(TextIn(rate->ButtonRateLater), "btnLater");
  EXPECT_FALSE(disk.prefs.HasKey("showRateOnLevel0"));  // it opens again next time

  // The stored rating is what stops the dialog: the same location A, which opened it a moment ago,
  // now leaves it closed.
  app().PlayerRatedGame(1);
  Enter("A", 2);
  app().CheckRateDialog();
  EXPECT_EQ(SceneObject::Find("RateDialog"), nullptr);
}

TEST_F(CoinsAndRate, YesLaterAndBackCloseTheDialogAndOnlyAYesWithALinkRates) {
  enum class Answer { YesWithLink, YesWithoutLink, Later, Back };
  struct Case {
    Answer answer;
    bool rated;
    const char* event;
  } cases[] = {{Answer::YesWithLink, true, "Rate"},
               {Answer::YesWithoutLink, false, nullptr},
               {Answer::Later, false, "RateLater"},
               {Answer::Back, false, "RateLater"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // The first case leaves the rating at 1, which would keep the dialog from opening in the
    // following ones.
    app().PlayerRatedGame(0);
    events->events.clear();
    const size_t openedBefore = opened().size();
    // The unknown store has no link, so the same yes button must neither count as a rating nor log
    // an event.
    app().subPlatform =
        c.answer == Answer::YesWithoutLink ? static_cast<Store>(9) : Store::GooglePlay;
    auto* rate = EndA();
    ASSERT_NE(rate, nullptr);
    auto* dialog = &rate->gameObject();
    switch (c.answer) {
      case Answer::YesWithLink:
      case Answer::YesWithoutLink: rate->Rate(); break;
      case Answer::Later: rate->CloseDialog(); break;
      case Answer::Back: Escape(); break;
    }
    // Closing takes some frames. The dialog object is still there afterwards, merely inactive, so
    // the pointer can be read.
    run.Step(45);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
    EXPECT_EQ(app().PlayerRatedGame(), c.rated ? 1 : 0);
    // The null check comes first because building a std::string from a null pointer is undefined.
    EXPECT_EQ(events->Count("Rate"), c.event && std::string(c.event) == "Rate" ? 1 : 0);
    EXPECT_EQ(events->Count("RateLater"), c.event && std::string(c.event) == "RateLater" ? 1 : 0);
    EXPECT_EQ(opened().size(), openedBefore + (c.rated ? 1 : 0));
    if (c.rated) EXPECT_EQ(opened().back(), "market://details?id=com.hiddenroute.game");
  }
}

}  // namespace
}  // namespace hr
