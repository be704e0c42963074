#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/base/FileText.h"
#include "platform/scene/SceneObject.h"
#include "services/ADsManager.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

ADsManager* Ads() {
  auto* controller = SceneObject::Find("AppController");
  return controller ? controller->GetComponent<ADsManager>() : nullptr;
}

// The demo game from an empty data folder: the form covers the game until the player taps it,
// stays up across the change to the map, and the tap starts the service and is kept on disk.
TEST(ConsentInGame, TheFormStaysUpUntilTappedAndTheAnswerIsKept) {
  auto args = test::GameHarness::AskForConsent();
  args.insert(args.end(), {"--window", "640x360"});
  test::GameHarness h({}, args);
  ASSERT_TRUE(h.ok());
  int frames = 0;
  while (!SceneObject::Find("ConsentDialog") && frames < 300) h.Step(), ++frames;
  auto* dialog = SceneObject::Find("ConsentDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
  h.Step(10);
  ASSERT_EQ(SceneObject::Find("ConsentDialog"), dialog);
  ASSERT_NE(Ads(), nullptr);
  EXPECT_FALSE(Ads()->admobInitialized);
  // The form is on top: a tap on the first location under it does not reach the button.
  auto* first = SceneObject::Find("SelectLevels/Level1Button");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(h.Tap(*first));
  h.Step(30);
  EXPECT_EQ(h.sceneName(), "MainMenu");

  auto* agree = SceneObject::Find("ConsentDialog/Panel/ConsentAgreeButton");
  ASSERT_NE(agree, nullptr);
  ASSERT_TRUE(h.Tap(*agree));
  h.Step(5);
  EXPECT_EQ(SceneObject::Find("ConsentDialog"), nullptr);
  EXPECT_TRUE(Ads()->admobInitialized);
  auto stored = ReadFileText(h.dataDir() / "consent.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ(nlohmann::json::parse(*stored)["answer"], "agreed");

  // Now the map takes the tap, and the location's start is in the report file.
  ASSERT_TRUE(h.Tap(*first));
  ASSERT_TRUE(h.StepUntilScene("Attic", 600));
  h.Step(5);
  auto starts = [](const std::vector<std::string>& crumbs) {
    return std::count_if(crumbs.begin(), crumbs.end(), [](const std::string& crumb) {
      return crumb.rfind("Log Event EventLevelStart", 0) == 0 &&
             crumb.find("{LevelName, Attic") != std::string::npos &&
             crumb.find("{LevelIndex, 2}\n{PassCount, 0}\n") != std::string::npos;
    });
  };
  EXPECT_EQ(starts(h.CrashBreadcrumbs([&](const auto& crumbs) { return starts(crumbs) > 0; })), 1);
}

}  // namespace
}  // namespace hr
