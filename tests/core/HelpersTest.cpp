/*
 * Checks the static helpers for texts, stored features, screen geometry, assets, picture files and
 * shuffling. The fixture writes a catalogue of five locations and starts the controller, so the
 * helpers find a running AppController; tests place and read stored values through disk.prefs. The
 * last two tests do without the fixture, because one must store a value before the controller
 * starts and the other needs a preferences database of its own. A test that changes the static
 * screen size sets it back at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <pugixml.hpp>

#include "core/AppController.h"
#include "core/BrelPlayer.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class HelpersTest : public ::testing::Test {
 protected:
  HelpersTest() {
    // Written before the controller starts, so that the catalogue is there when it looks for its
    // locations.
    disk.WriteCatalogue({"Attic", "Library", "Garden", "Bridge", "Kitchen"});
    run.StartController();
  }
  // Declared before `run`, which is built on it, and therefore destroyed after it.
  test::Disk disk;
  test::CoreRun run{disk};
};

TEST_F(HelpersTest, DoubleHashesMarkColouredSpans) {
  EXPECT_EQ(HelpFunctions::GetText("Find ##three## keys and ##one## cup", "#FF0000"),
            "Find <color=#FF0000>three</color> keys and <color=#FF0000>one</color> cup");
  // A marker without a partner is removed and colours nothing; the spaces on both sides of it
  // stay, hence two in a row.
  EXPECT_EQ(HelpFunctions::GetText("a lone ## marker", "red"), "a lone  marker");
  // The first two markers form a pair, so the third is the lone one and is dropped.
  EXPECT_EQ(HelpFunctions::GetText("##a## then ##", "red"), "<color=red>a</color> then ");
  EXPECT_EQ(HelpFunctions::GetText("plain", "red"), "plain");
}

TEST_F(HelpersTest, ThePreviewHintCounterShowsPlusNumberOrInfinity) {
  EXPECT_EQ(HelpFunctions::GetScopeString(0), "+");
  // Negative numbers show a plus like 0 does, except -1, which asks for the player's own count.
  EXPECT_EQ(HelpFunctions::GetScopeString(-3), "+");
  EXPECT_EQ(HelpFunctions::GetScopeString(1), "1");
  EXPECT_EQ(HelpFunctions::GetScopeString(998), "998");
  // 999 is the count that stands for unlimited hints; the bytes are the infinity sign in UTF-8.
  EXPECT_EQ(HelpFunctions::GetScopeString(999), "\xE2\x88\x9E");
  EXPECT_EQ(HelpFunctions::GetScopeString(-1), "3");  // the player's own count, first read
}

TEST_F(HelpersTest, ThePlayersPreviewHintsStartAtThreeOrUnlimitedWithTheGoldMaster) {
  auto* player = AppController::Instance->BrelPlayer();
  // The first read finds nothing stored, so it gives 3 and also writes it, as the next line
  // checks.
  EXPECT_EQ(player->FeaturePreviewHint(), 3);
  EXPECT_EQ(disk.prefs.GetInt("PreviewHint"), 3);
  disk.prefs.SetInt("PreviewHint", 7);
  EXPECT_EQ(player->FeaturePreviewHint(), 3);  // cached

  // A new player has no cached count. The stored 7 must go too, or it would be read in place of
  // the starting value.
  BrelPlayer fresh;
  disk.prefs.DeleteKey("PreviewHint");
  disk.prefs.SetInt("haveGoldMasterIAP", 1);
  EXPECT_TRUE(BrelPlayer::HaveGoldMasterIAP());
  EXPECT_EQ(fresh.FeaturePreviewHint(), 999);
  EXPECT_FALSE(BrelPlayer::GetFeature(BrelPlayer::FeatureId_UnlockNoAds));
  // Any stored number other than 0 counts as owned, negative ones included.
  for (int stored : {1, 2, -1}) {
    disk.prefs.SetInt("UnlockNoAds", stored);
    EXPECT_TRUE(BrelPlayer::GetFeature(BrelPlayer::FeatureId_UnlockNoAds)) << stored;
  }
  disk.prefs.SetInt("UnlockNoAds", 0);
  EXPECT_FALSE(BrelPlayer::GetFeature(BrelPlayer::FeatureId_UnlockNoAds));
}

TEST_F(HelpersTest, TheMasterPackOfferComesFirstInOneLocationThenInTheOther) {
  // ShowMasterSpecial takes no argument and goes by the scene that is running, so each question
  // first loads the scene.
  auto at = [this](int sceneIndex) {
    run.LoadScene(HelpFunctions::GetSceneName(sceneIndex), sceneIndex);
    return HelpFunctions::ShowMasterSpecial();
  };
  // Locations are numbered from 1: location 2 is scene index 3.
  EXPECT_TRUE(at(3));
  EXPECT_FALSE(at(6));
  // The stored number moves the offer on: with nothing stored it shows at scene index 3, with 1 at
  // index 6, which is location 5, and with 2 no longer there either.
  disk.prefs.SetInt("isMasterPackSpecialShown", 1);
  EXPECT_FALSE(at(3));
  EXPECT_TRUE(at(6));
  disk.prefs.SetInt("isMasterPackSpecialShown", 2);
  EXPECT_FALSE(at(6));
}

// The first point is 3 left of the rectangle and 4 above it, so the distance is the root of 9 +
// 16, which is 5. Points inside or on a corner give 0, and a point outside on one axis only gives
// the plain gap, such as 12 - 10 = 2.
TEST_F(HelpersTest, DistancesToARectangle) {
  // left 0, right 10, top 10, bottom 0
  EXPECT_FLOAT_EQ(HelpFunctions::DistanceFromPointToRect({-3, 14}, 0, 10, 10, 0), 5.0f);
  EXPECT_FLOAT_EQ(HelpFunctions::DistanceFromPointToRect({5, 5}, 0, 10, 10, 0), 0.0f);
  EXPECT_FLOAT_EQ(HelpFunctions::DistanceFromPointToRect({10, 0}, 0, 10, 10, 0), 0.0f);
  EXPECT_FLOAT_EQ(HelpFunctions::DistanceFromPointToRect({12, 5}, 0, 10, 10, 0), 2.0f);
  EXPECT_FLOAT_EQ(HelpFunctions::DistanceFromPointToRect({5, -4}, 0, 10, 10, 0), 4.0f);
}

TEST_F(HelpersTest, ThePlayAreaLeavesOutTheHudStripAndTheMargins) {
  EXPECT_FALSE(HelpFunctions::IsPlayArea({200, 150}));  // no camera to see through
  Canvas::SetScreenSize({400, 300});
  auto* camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  camera->transform().setPosition({7, -3, 0});  // where the camera looks does not matter
  // Screen points, y down on a 400x300 screen: the bottom 15% starts at y 255.
  struct Case {
    Vec2 screen;
    bool inside;
  };
  // 256 and 252 lie on either side of the strip's edge at 300 * 0.85 = 255; the last three points
  // fall in the left, right and top margins.
  for (auto [screen, inside] :
       {Case{{200, 270}, false}, Case{{200, 256}, false}, Case{{200, 252}, true},
        Case{{200, 150}, true}, Case{{4, 150}, false}, Case{{396, 150}, false},
        Case{{200, 3}, false}})
    EXPECT_EQ(HelpFunctions::IsPlayArea(screen), inside) << screen.x << "," << screen.y;
  // The screen's own value decides once there is one: a taller panel leaves the lower half out.
  auto* screen = SceneObject::Create("Screen")->AddComponent<GUIParameters>();
  // With 0.5 the strip starts at 300 * 0.5 = 150, so y 140 is inside and y 160, which would have
  // passed before, is not.
  screen->minZoom = 0.5f;
  EXPECT_TRUE(HelpFunctions::IsPlayArea({200, 140}));
  EXPECT_FALSE(HelpFunctions::IsPlayArea({200, 160}));
  // The screen size is static and would otherwise reach the next test.
  Canvas::SetScreenSize({0, 0});
}

TEST_F(HelpersTest, AssetPathsLoseTheirExtensionsBeforeTheLookup) {
  disk.WriteContent("Resources/Images/Attic/gameplay.xml", "<rules><rule id='1'/></rules>");
  auto doc = HelpFunctions::LoadAsset<pugi::xml_document>("Images/Attic/gameplay.xml");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->child("rules").child("rule"));
  EXPECT_TRUE(HelpFunctions::CheckForExist("Images/Attic/gameplay.xml"));
  // There is no such picture: the extension is dropped before the lookup, so the xml file of the
  // same name answers.
  EXPECT_TRUE(HelpFunctions::CheckForExist("Images/Attic/gameplay.png"));
  EXPECT_FALSE(HelpFunctions::CheckForExist("Images/Attic/missing.xml"));
  // Captures from before the failing load, to show that a missing asset gives an empty result
  // without a log line.
  LogCapture log;
  EXPECT_FALSE(HelpFunctions::LoadAsset<std::string>("Images/Attic/missing.xml"));
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(HelpersTest, CatalogueVariablesReplaceHashReferences) {
  disk.WriteContent("Resources/Images/Map/gamemap.xml",
                    "<gamemap><vars markedTextColor='#FFD54F'/><location name='Attic'/></gamemap>");
  // The variables are taken from the file by this call, so it has to be repeated after the file is
  // rewritten below.
  AppController::Instance->FillLevelsData();
  EXPECT_EQ(HelpFunctions::GetVarFromGamemap("#markedTextColor"), "#FFD54F");
  // Extra hashes at either end are ignored in the lookup.
  EXPECT_EQ(HelpFunctions::GetVarFromGamemap("##markedTextColor#"), "#FFD54F");
  // An unknown name comes back as it was given, hash included.
  EXPECT_EQ(HelpFunctions::GetVarFromGamemap("#unknown"), "#unknown");
  EXPECT_EQ(HelpFunctions::GetVarFromGamemap("plain"), "plain");

  // Only the first vars element counts.
  disk.WriteContent("Resources/Images/Map/gamemap.xml",
                    "<gamemap><vars a='first'/><vars a='second' b='later'/>"
                    "<location name='Attic'/></gamemap>");
  AppController::Instance->FillLevelsData();
  EXPECT_EQ(HelpFunctions::GetVarFromGamemap("#a"), "first");
  // b stands only in the second vars element, so it counts as unknown.
  EXPECT_EQ(HelpFunctions::GetVarFromGamemap("#b"), "#b");
}

TEST_F(HelpersTest, AContourPaintsEveryPixelAboveTheThreshold) {
  Image img(2, 1);
  img.at(0, 0) = {10, 20, 30, 200};
  img.at(1, 0) = {10, 20, 30, 100};
  // The threshold is a fraction of full alpha. 100 / 255 is exactly the alpha of the second pixel,
  // which tests the border case, while the first pixel with 200 is clearly above.
  auto contour = HelpFunctions::GenerateContour(img, 100.f / 255, Color{1, 0, 0, 0.3f});
  ASSERT_TRUE(contour && contour->valid());
  // A painted pixel takes the red of the given colour but full alpha, neither the colour's 0.3 nor
  // the picture's own 200.
  EXPECT_EQ(contour->texture->at(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(contour->texture->at(1, 0).a, 0);  // at the threshold: not above it
  EXPECT_EQ(contour->pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(HelpersTest, PictureFilesAreWrittenWholeOrNotAtAll) {
  auto file = disk.persistent() / "pictures" / "a";
  EXPECT_TRUE(HelpFunctions::SaveImageToLocalStorage(file, "bytes"));
  EXPECT_EQ(HelpFunctions::LoadImageFromPath(file), "bytes");
  EXPECT_EQ(HelpFunctions::LoadImageFromPath(disk.persistent() / "none"), std::nullopt);

  test::Disk other;
  // A plain file stands where the path needs a folder, so the folder cannot be created and the
  // save has to fail.
  other.dir.Write("blocker", "a file where a folder should be");
  LogCapture log;
  EXPECT_FALSE(HelpFunctions::SaveImageToLocalStorage(other.dir / "blocker/sub/pic", "bytes"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: "));
  // In this system's own spelling, so the line can be pasted into a shell.
  auto shown = (other.dir / "blocker/sub/pic").make_preferred().string();
  EXPECT_TRUE(log.Contains("Failed To Save Data to: " + shown));
}

TEST_F(HelpersTest, PictureNamesOfObjectsAndTheirShadows) {
  // The sprite is named by its whole path; the expected names below are only the last part of it.
  auto picture = [](const char* name) {
    auto s = Sprite::FromImage(std::make_shared<Image>(1, 1), std::string("Images/Attic/") + name);
    return s;
  };
  auto* items = SceneObject::Create("Items", nullptr, true);
  auto* cup = SceneObject::Create("Cup", items, true);
  cup->AddComponent<UIImage>()->SetSprite(picture("cup"));
  auto* cup2 = SceneObject::Create("Cup2", items, true);
  cup2->AddComponent<UIImage>()->SetSprite(picture("cup"));
  auto* plain = SceneObject::Create("Plain", items, true);
  plain->AddComponent<UIImage>();
  for (auto name : {"cup_screen", "cup_screening", "cup_shading", "key_screen", "cup_other"})
    SceneObject::Create(name, items, true);

  EXPECT_EQ(HelpFunctions::GetSpriteName(cup), "cup");
  EXPECT_EQ(HelpFunctions::GetSpriteName(plain), "");
  // Keeps the order and the duplicate, and skips the object without a picture.
  EXPECT_EQ(HelpFunctions::GetElementsImageNames({cup, plain, cup2}),
            (std::vector<std::string>{"cup", "cup"}));
  std::vector<std::string> names{"key"};
  // Here the second cup adds nothing, and the name already in the list stays in front.
  HelpFunctions::AddUniqueObjectImageNamesToList(names, {cup, plain, cup2});
  EXPECT_EQ(names, (std::vector<std::string>{"key", "cup"}));

  // Shadows are found among the object's siblings. cup_screening is hidden as well, so a name may
  // go on after the suffix; a shadow of another picture and a sibling with another suffix stay
  // visible.
  HelpFunctions::DeactivateShadows(cup);
  EXPECT_FALSE(items->FindChild("cup_screen")->activeSelf());
  EXPECT_FALSE(items->FindChild("cup_screening")->activeSelf());
  EXPECT_FALSE(items->FindChild("cup_shading")->activeSelf());
  EXPECT_TRUE(items->FindChild("key_screen")->activeSelf());
  EXPECT_TRUE(items->FindChild("cup_other")->activeSelf());
}

TEST_F(HelpersTest, TheShuffleDrawsEveryOrderAlike) {
  // A fixed seed gives the same draws on each run, so the counts below cannot fail by chance from
  // one run to the next.
  Random::Seed(7);
  std::map<std::vector<int>, int> seen;
  const int rounds = 6000;
  for (int r = 0; r < rounds; ++r) {
    std::vector<int> list{0, 1, 2};
    HelpFunctions::RandomizeList(list);
    ++seen[list];
  }
  EXPECT_EQ(seen.size(), 6u);
  // Three items have 6 orders, so each should come up about 1000 times, give or take 100. That is
  // tight enough to notice the common mistake of swapping each item with any of the three: its 27
  // equal paths would give some orders about 889 rounds and others about 1111.
  for (const auto& [order, n] : seen)
    EXPECT_NEAR(n, rounds / 6, rounds / 60) << order[0] << order[1];
}

TEST_F(HelpersTest, TheMenuIsSceneOneOrTheSceneNamedMainMenu) {
  // Either the index or the name is enough: the second row has only the index right, the third
  // only the name.
  struct Case {
    const char* name;
    int index;
    bool menu;
  } cases[] = {{"MainMenu", 1, true},
               {"Elsewhere", 1, true},
               {"MainMenu", 5, true},
               {"Attic", 2, false},
               {"PreMenu", 0, false}};
  for (const auto& c : cases) {
    run.LoadScene(c.name, c.index);
    EXPECT_EQ(HelpFunctions::IsMenu(), c.menu) << c.name << " " << c.index;
  }
}

TEST_F(HelpersTest, ThePoolSizeOfALocationIsStoredUnderItsName) {
  HelpFunctions::SetMaxPlayedItemsCountForLevel("Attic", 17);
  EXPECT_EQ(disk.prefs.GetInt("MaxPlayedItemsCount_Attic"), 17);
}

TEST(Helpers, AdvertisingStaysOffUpToTheMemoryLimit) {
  struct Case {
    int above;  // the limit minus the device's memory, in megabytes
    bool off;
  } cases[] = {{-1, false}, {0, true}, {1, true}};
  for (const auto& c : cases) {
    test::Disk disk;
    test::CoreRun run(disk);
    // The cases are set relative to this machine's memory, so they hold on any device: advertising
    // is off when the memory is at or below the limit, and on when it is one megabyte above.
    const int memory = Engine::services->device->systemMemoryMB();
    disk.prefs.SetString("adsLimitRam", std::to_string(memory + c.above));
    // With the remote answer put off, the stored limit is the one the check goes by.
    run.remote().SetMode(LocalRemoteConfig::Mode::Late, 60.0f);
    run.StartController();
    EXPECT_EQ(HelpFunctions::CheckAdsOff(), c.off) << c.above;
  }
}

// The first count of preview hints is saved at once, not with the frame's other changes.
TEST(Helpers, TheFirstPreviewHintCountIsSavedAtOnce) {
  test::TempDir dir;
  SqlitePreferences store(dir / "preferences.db");
  // Only a plain pointer to the local store is kept here, so it must be cleared again before the
  // test ends.
  Engine::prefs = &store;
  BrelPlayer player;
  EXPECT_EQ(player.FeaturePreviewHint(), 3);
  // A second connection sees only what has reached the database, and no frame has been stepped;
  // had the count not been saved yet, this would read the default of -1.
  SqlitePreferences reader(dir / "preferences.db", SqlitePreferences::Access::ReadOnly);
  EXPECT_EQ(reader.GetInt("PreviewHint", -1), 3);
  Engine::prefs = nullptr;
}

}  // namespace
}  // namespace hr
