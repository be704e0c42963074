/*
 * Covers the path from a fresh start to a running ad service: the remote settings arrive, consent
 * is asked for if it is switched on, the player answers, and the service is initialised at most
 * once. Each test builds a services run on its own disk, adjusts settings or failures before
 * Start, and then steps frames. Recorded calls show what was requested, while the manager's flags
 * show what has completed. The answer is kept in a file, which is how a second run on the same
 * disk knows it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/KeyRouteTargets.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "services/ADsManager.h"
#include "tests/gameservices/ServicesFixture.h"

namespace hr {
namespace {

using test::ServicesRun;

// This is 2700 steps, a minute at 45 frames a second, long enough to show that nothing starts
// late.
constexpr int kAMinute = 45 * 60;

// True once the service has answered, which can be frames after the Initialize call was recorded.
bool ServiceStarted(ServicesRun& s) { return s.ads().admobInitialized; }

// Each answer is kept for the next start: an agreement starts the service there without asking,
// a refusal asks nothing either and starts nothing.
TEST(ConsentFlow, TheFirstStartAsksAndTheAnswerIsKeptForTheNext) {
  struct Case {
    const char* button;
    bool starts;
  };
  for (auto c : {Case{"ConsentAgreeButton", true}, Case{"ConsentDeclineButton", false}}) {
    SCOPED_TRACE(c.button);
    // Each answer gets a new disk; otherwise the second case would find the first one's answer and
    // show no form.
    test::Disk disk;
    {
      // The inner scope ends this run before the next one begins, so the answer can reach the
      // later run through the disk alone.
      ServicesRun first(disk);
      first.Start();
      ASSERT_TRUE(first.StepUntil([] { return ServicesRun::Dialog() != nullptr; }));
      first.Step(90);  // the form waits for the player
      EXPECT_EQ(first.Calls("Initialize"), 0);
      ServicesRun::Tap(c.button);
      first.Step(5);
      EXPECT_EQ(ServicesRun::Dialog(), nullptr);
      EXPECT_EQ(ServiceStarted(first), c.starts);
      EXPECT_EQ(first.Calls("Initialize"), c.starts ? 1 : 0);
      EXPECT_EQ(first.consent().storedAnswer(), c.starts);
      // Stepping on after the answer shows that nothing repeats the start.
      first.Step(90);
      EXPECT_EQ(first.Calls("Initialize"), c.starts ? 1 : 0);
    }
    EXPECT_TRUE(std::filesystem::exists(disk.services() / "consent.json"));
    ServicesRun later(disk);
    later.Start();
    later.Step(90);
    EXPECT_EQ(ServicesRun::Dialog(), nullptr);
    EXPECT_EQ(later.Calls("Initialize"), c.starts ? 1 : 0);
    EXPECT_EQ(ServiceStarted(later), c.starts);
  }
}

TEST(ConsentFlow, AStartedServiceGetsTheMusicVolume) {
  test::Disk disk;
  // The volume has to be in preferences before the run, since the service is given it when it
  // starts.
  disk.prefs.SetFloat("MusicVolume", 0.25f);
  ServicesRun s(disk);
  s.Start();
  ASSERT_TRUE(s.StepUntil([] { return ServicesRun::Dialog() != nullptr; }));
  ServicesRun::Tap("ConsentAgreeButton");
  s.Step(5);
  ASSERT_TRUE(ServiceStarted(s));
  EXPECT_FLOAT_EQ(s.adsService().applicationVolume(), 0.25f);
}

TEST(ConsentFlow, WithoutTheConsentSwitchNothingIsAskedAndTheServiceStartsAfterTheDelay) {
  test::Disk disk;
  ServicesRun s(disk, R"({"showAdmobConsent": "false", "admobInitDelay": "2"})");
  s.Start();
  // The delay is 2 seconds: at 1.5 nothing has been called, and at 2.5 the service has been
  // started once.
  s.StepSeconds(1.5f);
  EXPECT_EQ(s.Calls("Initialize"), 0);
  s.StepSeconds(1.0f);
  EXPECT_EQ(s.Calls("Initialize"), 1);
  s.Step(kAMinute);
  EXPECT_EQ(s.Calls("Initialize"), 1);
  EXPECT_TRUE(s.consent().calls().empty());
  EXPECT_EQ(ServicesRun::Dialog(), nullptr);
}

// A second start asked while the first is under way, or after it has answered, starts nothing.
TEST(ConsentFlow, TheServiceIsStartedOnceHoweverOftenItIsAsked) {
  test::Disk disk;
  // A delay of 60 seconds keeps the automatic start out of the way, so the calls below are the
  // ones counted.
  ServicesRun s(disk, R"({"showAdmobConsent": "false", "admobInitDelay": "60"})");
  s.Start();
  s.Step();
  s.ads().InitMobileAds();
  // This second request comes in the same frame, before the first has been answered, so the flag
  // for a completed start could not stop it.
  s.ads().InitMobileAds();
  EXPECT_EQ(s.Calls("Initialize"), 1);
  s.Step(5);
  ASSERT_TRUE(ServiceStarted(s));
  s.ads().InitMobileAds();
  s.Step(5);
  EXPECT_EQ(s.Calls("Initialize"), 1);
}

TEST(ConsentFlow, ADeviceWithTooLittleMemoryStartsNothing) {
  test::Disk disk;
  ServicesRun s(disk, R"({"adsLimitRam": "2000000000"})");
  s.Start();
  // The whole minute must pass without a consent request either: a device below the limit is
  // turned away before the player is asked.
  s.Step(kAMinute);
  EXPECT_TRUE(s.ads().adsOff);
  EXPECT_FALSE(ServiceStarted(s));
  EXPECT_EQ(s.Calls("Initialize"), 0);
  EXPECT_TRUE(s.consent().calls().empty());
  EXPECT_EQ(ServicesRun::Dialog(), nullptr);
}

TEST(ConsentFlow, ARemoteConfigurationThatNeverComesHoldsTheStartForSixSeconds) {
  test::Disk disk;
  ServicesRun s(disk);
  s.run.remote().SetMode(LocalRemoteConfig::Mode::Never);
  s.Start();
  // The two steps bracket the six-second limit: nothing is asked by 5.8 seconds, and by 6.2 the
  // flow has gone on without the configuration.
  s.StepSeconds(5.8f);
  EXPECT_TRUE(s.consent().calls().empty());
  s.StepSeconds(0.4f);
  ASSERT_FALSE(s.consent().calls().empty());
  EXPECT_EQ(s.consent().calls().front(), "RequestConsentInfoUpdate");
}

TEST(ConsentFlow, AFailedUpdateIsLoggedAndTheServiceStartsAnyway) {
  test::Disk disk;
  ServicesRun s(disk);
  s.consent().SetUpdateError("offline");
  // The capture must exist before Start to catch the error logged on the way.
  LogCapture log;
  s.Start();
  ASSERT_TRUE(s.StepUntil([&] { return ServiceStarted(s); }));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Admob: offline"));
  EXPECT_EQ(ServicesRun::Dialog(), nullptr);
}

TEST(ConsentFlow, OnlyAWholeListedIdInAnyCaseMakesATestDevice) {
  struct Case {
    const char* id;
    const char* list;
    bool test;
  };
  // The id "123,DEF" occurs in the list as text but spans two entries, so a plain substring search
  // would wrongly accept it. Case and surrounding spaces are ignored, as with " def456 ", while an
  // empty or blank id matches nothing, not even an empty or blank entry.
  for (auto c : {Case{"ABC123", "ABC123,DEF456", true}, Case{"DEF456", "ABC123,DEF456", true},
                 Case{"ABC", "ABC123,DEF456", false}, Case{"123,DEF", "ABC123,DEF456", false},
                 Case{"", "ABC123,,DEF456", false}, Case{"", "", false}, Case{"ABC123", "", false},
                 Case{"abc123", "ABC123,DEF456", true}, Case{"DEF456", "ABC123, def456 ", true},
                 Case{" ", "ABC123, ,DEF456", false}, Case{"ABC12", "ABC123,DEF456", false}}) {
    SCOPED_TRACE(std::string(c.id) + " in " + c.list);
    EXPECT_EQ(ADsManager::IsTestDevice(c.id, c.list), c.test);
  }
  // The settings keep the empty entry between the commas, whereas IsTestDevice never matches one.
  auto settings = ADsManager::DebugSettings("A,,B");
  EXPECT_EQ(settings.geography, DebugGeography::EEA);
  EXPECT_EQ(settings.testDeviceIds, (std::vector<std::string>{"A", "", "B"}));
}

// The map menu's holder with its privacy button.
class PrivacyHolder : public Component, public keys::MainMenuObjectHolder {
 public:
  SceneObject* confirmExitPanelObject() const override { return nullptr; }
  SceneObject* privacyButtonObject() const override { return button; }
  // Set by the test and owned by the scene; it stays null until then.
  SceneObject* button = nullptr;
};
REGISTER_COMPONENT(PrivacyHolder);

TEST(ConsentFlow, ThePrivacyButtonFollowsTheServiceAndItsFormChangesTheAnswer) {
  test::Disk disk;
  ServicesRun s(disk);
  s.Start();
  ASSERT_TRUE(s.StepUntil([] { return ServicesRun::Dialog() != nullptr; }));
  ServicesRun::Tap("ConsentAgreeButton");
  s.Step(5);
  auto* canvas = SceneObject::Find("DialogCanvas");
  auto* holder = canvas->AddComponent<PrivacyHolder>();
  holder->button = SceneObject::Create("PrivacyButton", canvas);
  // Hidden first, so that finding it active afterwards proves the update showed it.
  holder->button->SetActive(false);
  s.ads().UpdatePrivacyButton(holder->button);
  EXPECT_TRUE(holder->button->activeSelf());

  // The form opens on request although an answer is already stored, and the new answer replaces
  // the old one.
  s.ads().ShowPrivacyOptionsForm();
  ASSERT_TRUE(s.StepUntil([] { return ServicesRun::Dialog() != nullptr; }));
  ServicesRun::Tap("ConsentDeclineButton");
  s.Step(5);
  EXPECT_EQ(s.consent().storedAnswer(), false);
  EXPECT_TRUE(holder->button->activeSelf());

  // The button is not passed in here, yet the reset must hide it as well as delete the stored
  // answer.
  s.ads().ResetConsentInformation();
  EXPECT_FALSE(holder->button->activeSelf());
  EXPECT_FALSE(std::filesystem::exists(disk.services() / "consent.json"));
}

}  // namespace
}  // namespace hr
