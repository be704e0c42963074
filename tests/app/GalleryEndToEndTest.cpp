/*
 * Plays the demo once in English and once in Japanese, with a new game harness for each language.
 * The map's corner button must be hidden at first and shown after visits to the Attic and the
 * Library. From there the test taps the button, checks the panel against the data of its filler
 * and its carousel, saves a picture, closes the panel and looks for the map's canvases again. The
 * steps build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LanguageController.h"
#include "meta/CoverFlowScroll.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "services/SetupGalleryManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// A path that finds nothing counts as not shown, the same as an inactive object. The later check
// that the corner button is shown is what proves its path right.
bool Shown(const char* path) {
  auto* o = SceneObject::Find(path);
  return o && o->activeInHierarchy();
}

// One data folder: the map hides the gallery until the player has reached the second location,
// then its corner button opens the built-in list as a carousel, titled in the player's language.
TEST(GalleryEndToEnd, AfterTwoLocationsTheMapOpensTheGalleryInTheLanguage) {
  for (std::string code : {"en", "ja"}) {
    SCOPED_TRACE(code);
    test::GameHarness h({}, {"--lang", code, "--window", "960x540"});
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.StepUntilScene("MainMenu"));
    h.Step(2);
    EXPECT_FALSE(Shown("MenuCanvas/CornerButton"));
    ASSERT_TRUE(h.EnterLocation("Attic"));
    auto* app = AppController::Instance.get();
    app->MoveToLevel(1, false, "", true);
    ASSERT_TRUE(h.JumpToLocation("Library", app->CurrentStep()));
    app->MoveToLevel(1, false, "", true);
    ASSERT_TRUE(h.StepUntilScene("MainMenu"));
    h.Step(2);
    ASSERT_TRUE(Shown("MenuCanvas/CornerButton"));

    // A second tap while it opens is the same opening.
    const int opened = h.log().Count("Log Event OpenGallery ");
    ASSERT_TRUE(h.Tap("MenuCanvas/CornerButton"));
    h.Step();
    // The result is not asserted, since the opening gallery may already cover the button; what
    // counts is the number of log lines below.
    h.Tap("MenuCanvas/CornerButton");
    h.Step(45);
    EXPECT_EQ(h.log().Count("Log Event OpenGallery "), opened + 1);
    auto* panel = SceneObject::Find("NewCrossPromoPanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), panel);
    // The open gallery hides the three canvases of the map, and closing it must bring back all
    // three.
    for (auto* canvas : {"MapCanvas", "MenuCanvas", "DialogCanvas"}) EXPECT_FALSE(Shown(canvas));

    // The built-in list's games of a priority above 0, this one left out, each a prepared item.
    auto* view = panel->FindChild("SelectLevelScrollView");
    auto* filler = view->GetComponent<SetupGalleryManager>();
    auto* carousel = view->GetComponent<CoverFlowScroll>();
    EXPECT_EQ(filler->galleryGameIDs.size(), 10u);
    EXPECT_EQ(carousel->buttonCount(), 10);
    auto& ids = filler->galleryGameIDs;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), GameSettings::currentGameBundleID), 0);
    auto* title = panel->FindChild("TopText")->GetComponent<Text>();
    const auto& centred = ids.at(size_t(carousel->minDistanceButtonIndex));
    EXPECT_EQ(title->text, LanguageController::TextOf(HelpFunctions::GetCurrentGameName(centred)));
    // This holds for English too: a lookup that fell back to showing its own key would fail here.
    EXPECT_NE(title->text, HelpFunctions::GetCurrentGameName(centred)) << "untranslated";

    auto file = test::BinaryDir() / "screenshots" / ("gallery-" + code + ".png");
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(Resources::SavePng(h.game().renderer()->ReadPixels({0, 0, 960, 540}), file));

    ASSERT_TRUE(h.Tap("NewCrossPromoPanel/CloseButton"));
    h.Step(45);
    EXPECT_FALSE(panel->activeInHierarchy());
    for (auto* canvas : {"MapCanvas", "MenuCanvas", "DialogCanvas"}) EXPECT_TRUE(Shown(canvas));
    EXPECT_EQ(KeyInputManager::Instance->currentActiveDialog.get(), nullptr);
  }
}

}  // namespace
}  // namespace hr
