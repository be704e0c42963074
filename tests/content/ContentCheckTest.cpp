/*
 * Loads the demo's real scenes and templates and compares them with the XML catalogues they have
 * to agree with. The fixture makes its own Resources the current one for the length of a test, and
 * tests that walk the scenes read the build list first. They rely on its order: PreMenu, MainMenu
 * (the map), the locations, and LoadScreen last. Each scene is loaded and stepped once before its
 * objects are examined.
 */
#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>
#include <set>

#include "app/Game.h"
#include "core/AppController.h"
#include "hud/GameButtonsPanel.h"
#include "meta/ChooseModePanel.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/StandItemController.h"
#include "meta/StandRowManager.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Every scene and template of the demo loads without an unknown component, a field that does not
// exist, a dangling reference or a missing picture.
class ContentCheck : public ::testing::Test {
 protected:
  ContentCheck() {
    // The overlay is added only when a generated folder is found; otherwise the content folder
    // serves alone.
    if (auto gen = Game::FindGeneratedDir(); !gen.empty()) resources.AddOverlayRoot(gen);
    Resources::SetCurrent(&resources);
  }
  // The body of a destructor runs before the members are destroyed, so the global pointer is
  // cleared while `resources` still exists.
  ~ContentCheck() override { Resources::SetCurrent(nullptr); }
  std::filesystem::path content = test::SourceDir() / "content";
  // Members are initialised in the order they are declared: `content` has to come before this one,
  // and both before `fx`, which takes the address of `resources`.
  Resources resources{content};
  test::SceneFixture fx{content, &resources};
};

TEST_F(ContentCheck, EverySceneOfTheBuildListLoadsCleanly) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  ASSERT_GE(fx.scenes.sceneCountInBuildSettings(), 4);
  EXPECT_EQ(fx.scenes.buildList().front(), "PreMenu");
  EXPECT_EQ(fx.scenes.buildList()[1], "MainMenu");
  EXPECT_EQ(fx.scenes.buildList().back(), "LoadScreen");
  for (int i = 0; i < fx.scenes.sceneCountInBuildSettings(); ++i) {
    // A new capture for each scene, so that an error is reported under the scene that logged it.
    LogCapture log;
    // A location is entered as the level to load; the loading screen only ever on the way
    // somewhere: here the first location.
    if (auto* app = AppController::Instance.get(); app && i >= 2)
      app->levelToLoad = i + 1 == fx.scenes.sceneCountInBuildSettings() ? 2 : i;
    // In a list of five scenes, 2 and 3 were set as their own level to load and 4, the loading
    // screen, was given 2. For 0 and 1 the field is left alone.
    fx.scenes.LoadScene(i);
    fx.Step();
    EXPECT_EQ(fx.scenes.GetActiveScene().buildIndex, i);
    for (auto& m : log.messages())
      EXPECT_NE(m.level, LogLevel::Error) << fx.scenes.buildList()[size_t(i)] << ": " << m.text;
  }
}

TEST_F(ContentCheck, EveryTemplateInstantiatesCleanly) {
  fx.scenes.LoadEmptyScene("Check");
  auto* parent = SceneObject::Create("DialogCanvas", nullptr, true);
  int count = 0;
  for (auto& entry : std::filesystem::directory_iterator(content / "Templates")) {
    if (entry.path().extension() != ".json") continue;
    LogCapture log;
    auto name = entry.path().stem().string();
    EXPECT_NE(fx.scenes.loader().Instantiate(name, parent), nullptr) << name;
    for (auto& m : log.messages()) EXPECT_NE(m.level, LogLevel::Error) << name << ": " << m.text;
    ++count;
  }
  // Without this, a folder with no templates would pass, as the loop would check nothing.
  EXPECT_GT(count, 0);
}

// Shelf items: a name is one achievement wherever it shows (the map's item and its end-screen twin
// share the saved key), and a timed item's limit is one of its location's shelf timeouts.
TEST_F(ContentCheck, ShelfItemsHaveOneNameEachAndTimedLimitsFromTheStand) {
  pugi::xml_document stand;
  ASSERT_TRUE(stand.load_file((content / "Resources/Images/Map/stand.xml").c_str()));
  // Location and timeout are kept as a pair, so a limit that only another location offers does not
  // count.
  std::set<std::pair<std::string, int>> timeouts;
  for (auto& r : stand.select_nodes("//reward[@timeout]"))
    timeouts.emplace(r.node().attribute("location").value(),
                     r.node().attribute("timeout").as_int());
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  std::map<std::string, std::string> seen;  // item name -> what it is
  int timed = 0;
  // Starts at the map and stops before the loading screen: a list of five scenes gives 1, 2 and 3.
  for (int i = 1; i + 1 < fx.scenes.sceneCountInBuildSettings(); ++i) {
    fx.scenes.LoadScene(i);
    fx.Step();
    for (auto* item : SceneObject::FindObjectsOfType<StandItemController>(true)) {
      auto* row = item->gameObject().GetComponentInParent<StandRowManager>();
      ASSERT_NE(row, nullptr) << item->gameObject().path();
      // Location, type, time and lootbox joined in one string, which stands for the achievement
      // when names are compared.
      std::string what = row->levelName + "/" + std::to_string(int(item->currentType)) + "/" +
                         std::to_string(item->time) + "/" + item->lootbox.LootboxID;
      // emplace leaves an existing entry as it is, so `at` holds the description first seen under
      // this name, and a twin in a later scene has to match it.
      auto [at, fresh] = seen.emplace(item->gameObject().name(), what);
      EXPECT_EQ(at->second, what) << item->gameObject().path();
      if (item->currentType != StandItemType::Timer) continue;
      ++timed;
      EXPECT_TRUE(timeouts.contains({row->levelName, item->time})) << item->gameObject().path();
    }
  }
  std::set<std::string> kinds;
  // The reverse check: insert fails when two names share one description, so an achievement cannot
  // go by two names either.
  for (auto& [name, what] : seen) EXPECT_TRUE(kinds.insert(what).second) << name;
  EXPECT_GE(seen.size(), 18u);
  EXPECT_GT(timed, 0);
}

// The play-mode chooser shows a location's picture by its catalogue index: the map's chooser and
// the one in every location's panel hold one picture of each location, in catalogue order.
TEST_F(ContentCheck, EveryModeChooserHasOnePicturePerCatalogueLocation) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  const auto& scenes = fx.scenes.buildList();
  // The three entries that are not locations are PreMenu, MainMenu and LoadScreen.
  const size_t locations = scenes.size() - 3;
  int choosers = 0;
  for (size_t i = 1; i + 1 < scenes.size(); ++i) {
    fx.scenes.LoadScene(int(i));
    fx.Step();
    // Stays null when the scene has neither holder, and the comparison below then fails, since a
    // chooser that was found is never null.
    SceneObject* expected = nullptr;
    if (auto* canvas = SceneObject::Find("DialogCanvas"); canvas && i == 1)
      expected = canvas->GetComponent<MainMenuObjectHolder>()->modePanel.get();
    else if (auto* panel = GameButtonsPanel::Instance.get())
      expected = panel->modePanel.get();
    auto found = SceneObject::FindObjectsOfType<ChooseModePanel>(true);
    ASSERT_EQ(found.size(), 1u) << scenes[i];
    EXPECT_EQ(&found[0]->gameObject(), expected) << scenes[i] << ": not the holder's mode panel";
    ++choosers;
    const auto& pictures = found[0]->locationImages;
    ASSERT_EQ(pictures.size(), locations) << scenes[i];
    for (size_t k = 0; k < locations; ++k) {
      EXPECT_TRUE(pictures[k]) << scenes[i] << ": " << pictures[k].path;
      // Locations start at the third entry of the build list, so picture 0 belongs to scenes[2],
      // and its path has to contain that scene's name.
      EXPECT_NE(pictures[k].path.find(scenes[k + 2]), std::string::npos)
          << scenes[i] << ": picture " << k << " is " << pictures[k].path;
    }
  }
  // One chooser for each location and one for the map: five scenes hold two locations and so three
  // choosers.
  EXPECT_EQ(choosers, int(locations) + 1);
}

// Rebuilds the list from gamemap.xml, with the two menus in front and the loading screen behind,
// and wants an exact match. A location's build index is therefore its catalogue index plus 2,
// which the picture check above also relies on.
TEST_F(ContentCheck, TheBuildListHoldsTheCatalogueLocationsInCatalogueOrder) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  pugi::xml_document catalogue;
  ASSERT_TRUE(catalogue.load_file((content / "Resources/Images/Map/gamemap.xml").c_str()));
  std::vector<std::string> expected = {"PreMenu", "MainMenu"};
  for (auto& n : catalogue.select_nodes("//location"))
    expected.emplace_back(n.node().attribute("name").value());
  expected.emplace_back("LoadScreen");
  EXPECT_EQ(fx.scenes.buildList(), expected);
  // Only locations need both a level description and a scene file here, so the menus and the
  // loading screen are skipped.
  for (size_t i = 2; i + 1 < expected.size(); ++i) {
    EXPECT_TRUE(std::filesystem::exists(content / "Resources/Levels" / (expected[i] + ".xml")))
        << expected[i] << " has no description";
    EXPECT_TRUE(std::filesystem::exists(content / "Scenes" / (expected[i] + ".json")))
        << expected[i] << " has no scene";
  }
}

}  // namespace
}  // namespace hr
