/*
 * Tests how asset packs are registered, looked up and put in loading order. Each test loads a
 * small JSON scene through the fixture, so the registry under test is the component that the scene
 * loader built, and AssetBundleQueue::Build then works out pack names from it. The bundle switch
 * is a global setting, so a test that needs the registry holds a BundlesOn before it loads the
 * scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AssetBundleQueue.h"
#include "core/GameAssetManager.h"
#include "core/GameSettings.h"
#include "core/HelpFunctions.h"
#include "core/LoadingSceneTransition.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

class FakeBundle : public AssetBundle {
 public:
  explicit FakeBundle(std::string name) : name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  std::vector<std::string> GetAllAssetNames() const override { return {}; }
  std::vector<std::string> GetAllScenePaths() const override { return {}; }
  // Keeps the argument as well as the fact: 0 means not unloaded, 1 unloaded without the loaded
  // objects, 2 unloaded together with them.
  void Unload(bool all) override { unloaded = all ? 2 : 1; }
  int unloaded = 0;

 private:
  std::string name_;
};

// Bundles on for one test; this build ships with them off.
struct BundlesOn {
  // The reset sits in a destructor because a failed ASSERT leaves the test early, and later tests
  // expect bundles to be off.
  BundlesOn() { GameSettings::useAssetBundles = true; }
  ~BundlesOn() { GameSettings::useAssetBundles = false; }
};

// Packs "pA".."pD" install with the game, "pE" and "pF" come on demand; folder X is in pack pX.
constexpr const char* kRegistry = R"({"objects": [{"name": "AssetBundles", "components": [
    {"type": "GameAssetManager", "foldersList": ["A", "B", "C", "D", "E", "F"],
     "installtimeAssetPackNameList": ["scenes", "pA", "pB", "pC", "pD"],
     "ondemandAssetPackNameList": ["scenes_ondemand", "pE", "pF"],
     "discreteAssetPackName": "pB"}]}]})";

class AssetPackTest : public ::testing::Test {
 protected:
  GameAssetManager* Registry(const char* json = kRegistry) {
    run.fx.LoadJson(json, "PreMenu", 0);
    auto* o = SceneObject::Find("AssetBundles");
    return o ? o->GetComponent<GameAssetManager>() : nullptr;
  }
  test::Disk disk;
  test::CoreRun run{disk};
};

TEST_F(AssetPackTest, WithBundlesOffTheLoaderAndRegistryRemoveThemselves) {
  disk.WriteContent("Resources/Images/Map/note.txt", "built in");
  run.fx.LoadJson(R"({"objects": [{"name": "AssetBundles", "components": [
      {"type": "GameAssetManager"}, {"type": "LoadingSceneTransition"}]}]})",
                  "PreMenu", 0);
  run.Step();
  EXPECT_EQ(SceneObject::Find("AssetBundles"), nullptr);
  EXPECT_FALSE(LoadingSceneTransition::Instance);
  auto text = HelpFunctions::LoadAsset<std::string>("Images/Map/note");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "built in");
}

TEST_F(AssetPackTest, TheRegistryMapsFoldersToPacksAndKeepsTheFirstOfEachName) {
  BundlesOn on;
  auto* r = Registry();
  ASSERT_NE(r, nullptr);
  // Eight names go in and six come out: the scene packs at the head of both lists are left out,
  // and the on-demand packs follow the install-time ones.
  EXPECT_EQ(r->allAssetPackNameList,
            (std::vector<std::string>{"pA", "pB", "pC", "pD", "pE", "pF"}));
  // Folders and packs are paired by position in the joined list: C is third in both, and F, the
  // sixth, reaches into the on-demand part.
  EXPECT_EQ(r->FoldersToAssetPackNames().at("C"), "pC");
  EXPECT_EQ(r->FoldersToAssetPackNames().at("F"), "pF");
  EXPECT_EQ(r->GetAssetPackNameList(), r->installtimeAssetPackNameList);
  EXPECT_FALSE(r->IsSingleAssetBundleAssetPack("pB"));
  EXPECT_TRUE(r->IsSingleAssetBundleAssetPack("pA"));

  auto first = std::make_shared<FakeBundle>("pA");
  r->AddAssetBundle("pA", first);
  r->AddAssetBundle("pA", std::make_shared<FakeBundle>("pA again"));
  EXPECT_EQ(r->GetAssetBundleForName("pA"), first);
  EXPECT_EQ(r->GetAssetBundleForName("pB"), nullptr);
  r->AddAssetBundleSize("pA", 12.5f);
  r->AddAssetBundleSize("pA", 99);
  EXPECT_EQ(r->AssetBundleSizes().at("pA"), 12.5f);

  auto text = std::make_shared<const std::string>("<level/>");
  r->AddAsset("assets/levels/attic.xml", text);
  r->AddAsset("assets/levels/attic.xml", std::make_shared<const std::string>("other"));
  // A string is offered for the picture's path before the sprite is. It must neither block the
  // sprite, as a first entry otherwise would, nor come back from GetAsset.
  r->AddAsset("assets/images/a/key.png", std::make_shared<const std::string>("not a picture"));
  auto picture = std::make_shared<Sprite>();
  r->AddAsset("assets/images/a/key.png", picture);
  EXPECT_EQ(r->GetAsset("assets/levels/attic.xml"), text);
  EXPECT_EQ(r->GetSpriteAsset("assets/images/a/key.png"), picture);
  EXPECT_EQ(r->GetAsset("assets/images/a/key.png"), nullptr);
  EXPECT_TRUE(r->AssetsContain("assets/images/a/key.png"));
  EXPECT_FALSE(r->AssetsContain("assets/nothing"));
  r->ClearObjectAsset();
  EXPECT_FALSE(r->AssetsContain("assets/levels/attic.xml"));
  EXPECT_EQ(r->GetAssetBundleForName("pA"), first) << "bundles stay for the run";
  r->ClearBundleAssets();
  // The test's own shared_ptr keeps the bundle alive after the registry drops it, so the mark can
  // still be read.
  EXPECT_EQ(first->unloaded, 2) << "unloaded with what was loaded from it";
  EXPECT_TRUE(r->AssetBundles().empty());
}

TEST_F(AssetPackTest, AShortFolderListIsLoggedAndMapsWhatItHas) {
  BundlesOn on;
  LogCapture log;
  auto* r = Registry(R"({"objects": [{"name": "AssetBundles", "components": [
      {"type": "GameAssetManager", "foldersList": ["A"],
       "installtimeAssetPackNameList": ["scenes", "pA", "pB"]}]}]})");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FoldersToAssetPackNames().size(), 1u);
  // Three names are listed but the message counts 2 packs, since the scenes pack takes no folder.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "2 asset packs but only 1 folders"));
}

TEST_F(AssetPackTest, PacksAreQueuedFirstSceneRouteThenTheRestAndOnDemandOnlyWithConsent) {
  BundlesOn on;
  auto* r = Registry();
  ASSERT_NE(r, nullptr);
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    // In order: whether this is the first start, the folder of the scene to open, the folders
    // still ahead on the route, and consent to on-demand packs.
    AssetBundleQueue::Request request;
    Names registered;
    Names queue;
  };
  // The route visits A B C E D F; the game stands at its third step.
  const Names fromStep3 = {"C", "E", "D", "F"};
  // On a first start with route C E D F and no consent, the scenes pack leads, pC and pD follow in
  // route order, E and F are passed over as on-demand, and pA and pB close in list order. Consent
  // puts pE and pF at their route places; scenes_ondemand then comes last, or first if the opening
  // scene itself is on demand. Later runs leave out registered packs and start with the wanted
  // folder's pack.
  const Case cases[] = {
      {"first start", {true, "C", fromStep3, false}, {}, {"scenes", "pC", "pD", "pA", "pB"}},
      {"first start with consent",
       {true, "C", fromStep3, true},
       {},
       {"scenes", "pC", "pE", "pD", "pF", "pA", "pB", "scenes_ondemand"}},
      {"first scene on demand",
       {true, "E", {"E", "F", "A"}, false},
       {},
       {"scenes", "pA", "pB", "pC", "pD"}},
      {"first scene on demand with consent",
       {true, "E", {"E", "F", "A"}, true},
       {},
       {"scenes_ondemand", "pE", "scenes", "pF", "pA", "pB", "pC", "pD"}},
      {"later run", {false, "D", {}, false}, {"scenes", "pC"}, {"pD", "pA", "pB"}},
      {"later run with consent",
       {false, "D", {}, true},
       {"scenes", "pC"},
       {"scenes_ondemand", "pD", "pA", "pB", "pE", "pF"}},
      {"later run, all there", {false, "C", {}, false}, {"scenes", "pA", "pB", "pC", "pD"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one registry, so bundles left from the case before would count as already
    // loaded and shorten this queue.
    r->ClearBundleAssets();
    for (const auto& name : c.registered)
      r->AddAssetBundle(name, std::make_shared<FakeBundle>(name));
    EXPECT_EQ(AssetBundleQueue::Build(*r, c.request), c.queue);
  }
}

TEST_F(AssetPackTest, EmptyPackListsAreSaidAndQueueNothing) {
  BundlesOn on;
  LogCapture log;
  auto* r = Registry(R"({"objects": [{"name": "AssetBundles", "components": [
      {"type": "GameAssetManager"}]}]})");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(AssetBundleQueue::Build(*r, {true, "A", {"A"}, false}).empty());
  EXPECT_TRUE(AssetBundleQueue::Build(*r, {false, "A", {}, true}) ==
              std::vector<std::string>{"scenes_ondemand"});
  // Both calls report the empty install-time list; the on-demand messages split, a skip without
  // consent and an empty list with it.
  EXPECT_EQ(log.Count("InstallTimeList empty"), 2);
  EXPECT_EQ(log.Count("Skip OnDemandList"), 1);
  EXPECT_EQ(log.Count("OnDemandList empty"), 1);
}

}  // namespace
}  // namespace hr
