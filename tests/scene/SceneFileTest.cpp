/*
 * Loads scenes and templates from JSON and checks how fields, references, overrides and errors
 * come out. Text handed over directly takes effect within the call, while scenes from the build
 * list are asked for first and appear in a later Step. Background loads read and parse on a worker
 * and report through the returned operation. A bad entry is logged and its neighbours still load,
 * and a build-list scene that cannot be read leaves the current scene in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

enum class ItemKind { passive, active, latent };

struct Reward {
  std::string type;
  int value = 0;
  void Fields(FieldVisitor& f) {
    f("type", type);
    f("value", value);
  }
};

// The defaults matter to the error tests: finding count at 0 after a bad value shows that the
// reader left the field alone.
class Probe : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string text;
  ItemKind kind = ItemKind::passive;
  Color color;
  Vec2 offset;
  std::vector<int> numbers;
  std::vector<Reward> rewards;
  Handle<SceneObject> target;
  Handle<Probe> peer;
  TemplateRef popup;
  void Fields(FieldVisitor& f) override {
    f("count", count);
    f("speed", speed);
    f("on", on);
    f("text", text);
    f("kind", kind);
    f("color", color);
    f("offset", offset);
    f("numbers", numbers);
    f("rewards", rewards);
    f("target", target);
    f("peer", peer);
    f("popup", popup);
  }
};
REGISTER_COMPONENT(Probe);

}  // namespace
}  // namespace hr
// The order gives the numbers: passive 0, active 1, latent 2. A scene may write either form, so
// "kind": 1 reads as active.
HR_ENUM_NAMES(hr::ItemKind, "passive", "active", "latent");

namespace hr {
namespace {

class SceneFileTest : public ::testing::Test {
 protected:
  // Writes four small scenes, each with one root named after it, such as AtticRoot, so a test can
  // tell which one is loaded. The members below are built before this body runs, so the files
  // appear after Resources and the fixture were given the folder. The build list is read when a
  // test calls LoadBuildList.
  SceneFileTest() {
    dir.Write("Templates/Popup.json",
              R"({"name": "Popup", "rect": {}, "components": [{"type": "Probe", "target": "Label"}],
                                          "children": [{"name": "Label"}]})");
    dir.Write("Scenes/BuildList.json",
              R"({"scenes": ["PreMenu", "MainMenu", "Attic", "LoadScreen"]})");
    for (auto name : {"PreMenu", "MainMenu", "Attic", "LoadScreen"})
      dir.Write(std::string("Scenes/") + name + ".json",
                std::string(R"({"objects": [{"name": ")") + name + R"(Root"}]})");
  }
  // Order matters: resources takes its path from dir and the fixture takes a pointer to resources.
  // Members are built in this order and destroyed in reverse.
  test::TempDir dir;
  Resources resources{dir.path()};
  test::SceneFixture fx{dir.path(), &resources};
};

TEST_F(SceneFileTest, FieldsOfEveryKindAreRead) {
  fx.LoadJson(R"({"objects": [
    {"name": "Root", "children": [
      {"name": "A", "components": [{"type": "Probe", "count": 3, "speed": 1.5, "on": true, "text": "hi",
        "kind": "latent", "color": "#FF000080", "offset": [1, 2], "numbers": [4, 5],
        "rewards": [{"type": "Energy", "value": 40}], "target": "Root/B", "peer": "Root/B", "popup": "Popup"}]},
      {"name": "B", "active": false, "components": [{"type": "Probe", "kind": 1}]}]}]})");
  auto* p = SceneObject::Find("Root/A")->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->kind, ItemKind::latent);
  // The last two digits of #FF000080 are hexadecimal 80, which is 128, so alpha is 128/255, about
  // 0.502.
  EXPECT_NEAR(p->color.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(p->offset, (Vec2{1, 2}));
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
  ASSERT_EQ(p->rewards.size(), 1u);
  EXPECT_EQ(p->rewards[0].value, 40);
  ASSERT_TRUE(p->target);  // references reach inactive objects
  EXPECT_EQ(p->target->name(), "B");
  // B is inactive, yet the component reference finds its Probe, whose kind was given as the number
  // 1.
  EXPECT_EQ(p->peer->kind, ItemKind::active);
  EXPECT_EQ(p->popup.name, "Popup");
}

// Among objects of one name the first is meant; roots of one name are each tried in turn.
TEST_F(SceneFileTest, ReferencesResolveByPathTakingTheFirstOfAName) {
  LogCapture log;
  fx.LoadJson(R"({"objects": [
    {"name": "Twin", "children": [{"name": "Only"}]},
    {"name": "Twin", "children": [{"name": "Kid", "tag": "second root"}]},
    {"name": "Root", "children": [
      {"name": "Same", "tag": "first", "children": [{"name": "Leaf", "tag": "deep"}]},
      {"name": "Same", "tag": "second", "children": [{"name": "Other"}]},
      {"name": "Refs", "children": [
        {"name": "a", "components": [{"type": "Probe", "target": "Root/Same"}]},
        {"name": "b", "components": [{"type": "Probe", "target": "/Root/Same/Leaf"}]},
        {"name": "c", "components": [{"type": "Probe", "target": "Twin/Kid"}]},
        {"name": "d", "components": [{"type": "Probe", "target": "Root"}]},
        {"name": "e", "components": [{"type": "Probe", "target": "Root/Same/Other"}]},
        {"name": "f", "components": [{"type": "Probe", "target": "Root//Same/"}]}]}]}]})");
  // c resolves because roots are tried in turn: the first Twin has no Kid, the second has. e does
  // not, because below a root the first Same is taken and not given up when it has no Other. f
  // shows that empty path parts are skipped. A null tag marks the reference that must stay empty.
  const std::pair<const char*, const char*> expected[] = {{"a", "first"},       {"b", "deep"},
                                                          {"c", "second root"}, {"d", ""},
                                                          {"e", nullptr},       {"f", "first"}};
  auto* refs = SceneObject::Find("Root/Refs");
  for (auto [name, tag] : expected) {
    auto* probe = refs->FindChild(name)->GetComponent<Probe>();
    if (!tag) {
      EXPECT_FALSE(probe->target) << name;
      continue;
    }
    ASSERT_TRUE(probe->target) << name;
    EXPECT_EQ(probe->target->tag(), tag) << name;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "dangling reference 'Root/Same/Other'"));
}

TEST_F(SceneFileTest, BadEntriesAreLoggedWithTheirPathAndTheRestLoads) {
  LogCapture log;
  // The last argument is the file name that messages carry; the text itself does not come from
  // disk.
  fx.scenes.LoadSceneFromJson("Bad", 0, R"({"objects": [
    {"name": "Root", "children": [
      {"name": "Item", "components": [
        {"type": "Probe", "count": "many", "speed": 2, "missing": 1, "rewards": [{"type": "A", "value": "x"}],
         "target": "Root/Nowhere", "popup": "NoSuchTemplate"},
        {"type": "NoSuchComponent"}]},
      {"name": "Next", "components": [{"type": "Probe", "count": 7}]}]}]})",
                              "Scenes/Bad.json");
  auto* item = SceneObject::Find("Root/Item")->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(item->speed, 2);  // good fields beside bad ones still load
  EXPECT_EQ(item->count, 0);
  EXPECT_EQ(SceneObject::Find("Root/Next")->GetComponent<Probe>()->count, 7);
  for (auto fragment :
       {"Scenes/Bad.json: object 'Root/Item': Probe.count: expected a whole number",
        "Probe.missing: no such field", "Probe.rewards[0].value: expected a whole number",
        "dangling reference 'Root/Nowhere'", "no template 'NoSuchTemplate'",
        "object 'Root/Item': NoSuchComponent: unknown component"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, fragment)) << fragment;
}

TEST_F(SceneFileTest, MalformedFileLoadsAnEmptySceneAndSaysWhy) {
  LogCapture log;
  // Text passed in directly still makes the named scene current when it cannot be parsed, unlike a
  // build-list scene, whose failure leaves the old one.
  fx.scenes.LoadSceneFromJson("Broken", 0, "{ not json", "Scenes/Broken.json");
  EXPECT_EQ(fx.scenes.GetActiveScene().name, "Broken");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "In: Scenes/Broken.json error: "));
}

TEST_F(SceneFileTest, TemplatesInstantiateUnderAParentWithTheirOwnReferences) {
  fx.LoadJson(R"({"objects": [{"name": "DialogCanvas", "rect": {}},
                               {"name": "Placed", "template": "Popup", "components": [{"type": "Probe", "count": 9}]}]})");
  auto* canvas = SceneObject::Find("DialogCanvas");
  auto* made = fx.scenes.loader().Instantiate("Popup", canvas);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), canvas);
  EXPECT_NE(made->rect(), nullptr);
  auto* probe = made->GetComponent<Probe>();
  // References inside a template are resolved within the new instance, so "Label" means this
  // object's own child although Placed has a Label too.
  EXPECT_EQ(probe->target.get(), made->FindChild("Label"));
  // A template placed in a scene file takes the file's overrides.
  auto* placed = SceneObject::Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetComponent<Probe>()->count, 9);
  // The file's Probe entry was merged into the template's Probe; adding a second component would
  // give 2.
  EXPECT_EQ(placed->GetComponents<Probe>().size(), 1u);
  LogCapture log;
  // PreMenu.json exists, yet a name that climbs out of the templates folder is answered as no
  // template.
  EXPECT_EQ(fx.scenes.loader().Instantiate("../Scenes/PreMenu", canvas), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no template"));
}

// A scene or template that places a template changes the template's own children by name and
// adds any other child; only the template's children are matched, not siblings of one name.
TEST_F(SceneFileTest, AnInstanceChangesTheTemplatesChildrenByNameAndAddsTheRest) {
  // Card places a Popup and changes that inner Popup's Label, so the override has to pass through
  // a nested template.
  dir.Write("Templates/Card.json", R"({"name": "Card", "children": [{"template": "Popup",
      "children": [{"name": "Label", "components": [{"type": "Probe", "count": 2}]}]}]})");
  fx.LoadJson(R"({"objects": [{"name": "Placed", "template": "Popup", "children": [
      {"name": "Label", "active": false, "components": [{"type": "Probe", "count": 4}]},
      {"name": "Extra"}, {"name": "Extra"}, {"template": "Popup"}]}]})");
  auto* placed = SceneObject::Find("Placed");
  ASSERT_NE(placed, nullptr);
  // Label comes from the template, and two Extras and a Popup are added. The second Extra is not
  // merged into the first, or the count would be 3.
  ASSERT_EQ(placed->childCount(), 4);
  auto* label = placed->GetChild(0);
  EXPECT_EQ(label->name(), "Label");
  EXPECT_FALSE(label->activeSelf());
  EXPECT_EQ(label->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(label->GetComponent<Probe>()->count, 4);
  EXPECT_EQ(placed->GetComponent<Probe>()->target.get(), label);
  EXPECT_EQ(placed->GetChild(1)->name(), "Extra");
  EXPECT_EQ(placed->GetChild(2)->name(), "Extra");
  EXPECT_EQ(placed->GetChild(3)->name(), "Popup");

  auto* card = fx.scenes.loader().Instantiate("Card", placed);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->childCount(), 1);
  auto* inner = card->GetChild(0);
  ASSERT_EQ(inner->childCount(), 1);
  EXPECT_EQ(inner->GetChild(0)->GetComponent<Probe>()->count, 2);
  EXPECT_EQ(fx.scenes.loader().errorCount(), 0);
}

// A scene change lets go of the pictures only the old scene drew, and tells the screen, whose GPU
// copies of them go too.
TEST_F(SceneFileTest, PicturesOnlyTheOldSceneUsedGoWithIt) {
  for (auto name : {"old", "kept"})
    ASSERT_TRUE(Resources::SavePng(Image(2, 2, {9, 9, 9, 255}),
                                   dir.path() / "Resources/Images" / (std::string(name) + ".png")));
  std::vector<const Image*> forgotten;
  fx.scenes.imagesGone = [&](std::span<const Image* const> gone) {
    forgotten.insert(forgotten.end(), gone.begin(), gone.end());
  };
  // Held through both loads below; a picture still in use outside the scene must survive the
  // change.
  auto kept = resources.LoadSprite("Images/kept");
  fx.LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "text": "x"}]}]})");
  // The shared pointer returned here dies with the statement, so the check below shows that
  // something else keeps the sprite alive until the scene changes. The raw image pointer taken
  // from it serves to compare addresses and must not be read after the next load.
  std::weak_ptr<Sprite> old = resources.LoadSprite("Images/old");
  ASSERT_FALSE(old.expired());
  const Image* oldImage = old.lock()->texture.get();
  fx.LoadJson(R"({"objects": []})", "Next", 1);
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(resources.LoadSprite("Images/kept"), kept);
  // Compares the whole list: kept is not reported, and old is reported once.
  EXPECT_EQ(forgotten, std::vector<const Image*>{oldImage});
}

TEST_F(SceneFileTest, BuildListLoadsByIndexAndNameAtFrameEnd) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  EXPECT_EQ(fx.scenes.sceneCountInBuildSettings(), 4);
  std::vector<SceneInfo> loaded;
  auto sub = fx.scenes.sceneLoaded.Subscribe([&](const SceneInfo& s) { loaded.push_back(s); });
  // Records the request; the scene changes when Step reaches the end of the frame.
  fx.scenes.LoadScene(2);
  EXPECT_TRUE(loaded.empty());
  fx.Step();
  EXPECT_EQ(loaded.back(), (SceneInfo{"Attic", 2}));
  EXPECT_NE(SceneObject::Find("AtticRoot"), nullptr);
  fx.scenes.LoadScene("LoadScreen");
  fx.Step();
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"LoadScreen", 3}));
  LogCapture log;
  EXPECT_FALSE(fx.scenes.LoadScene("Nowhere"));
  EXPECT_FALSE(fx.scenes.LoadScene(9));
}

TEST_F(SceneFileTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  auto op = fx.scenes.LoadSceneAsync("MainMenu");
  ASSERT_TRUE(op);
  // Cleared before the first Step, since the load could otherwise finish and switch scenes by
  // itself.
  op->allowSceneActivation = false;
  float last = -1;
  // At most 200 rounds with a pause of about a millisecond each, so a stuck worker fails the test
  // instead of hanging it. Starting last at -1 lets a first reading of 0 pass, and from then on
  // progress may not go back.
  for (int i = 0; i < 200 && op->progress < 0.9f; ++i) {
    fx.Step();
    EXPECT_GE(op->progress, last);
    last = op->progress;
    if (op->progress < 0.9f)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker parses
  }
  // Further frames change nothing while activation is held back: progress rests at 0.9 and the old
  // scene stays.
  fx.Step(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(fx.scenes.GetActiveScene().name, "MainMenu");
  op->allowSceneActivation = true;
  fx.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"MainMenu", 1}));
}

TEST_F(SceneFileTest, AMissingOrBrokenSceneFileIsAFailedLoadThatKeepsTheScene) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  // A known scene has to be current first, so that keeping it can be seen.
  fx.scenes.LoadScene("PreMenu");
  fx.Step();
  // One file is gone and the other breaks off in the middle. Both must end the same way, as a
  // failed load whose message names the file.
  std::filesystem::remove(dir.path() / "Scenes/MainMenu.json");
  dir.Write("Scenes/Attic.json", R"({"objects": [)");
  for (auto name : {"MainMenu", "Attic"}) {
    LogCapture log;
    auto op = fx.scenes.LoadSceneAsync(name);
    ASSERT_TRUE(op);
    // The worker needs real time, so the loop steps frames and sleeps until the operation ends,
    // for at most 200 rounds.
    for (int i = 0; i < 200 && !op->isDone; ++i) {
      fx.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker reads
    }
    EXPECT_TRUE(op->isDone) << name;
    EXPECT_TRUE(op->failed) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(name) + ".json error: ")) << name;
    EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"PreMenu", 0}));
    EXPECT_NE(SceneObject::Find("PreMenuRoot"), nullptr);
    // The failed load counts as finished, which leaves the way free for the next one in the loop.
    EXPECT_FALSE(fx.scenes.loadInProgress());
  }
  fx.scenes.LoadScene("Attic");  // at once: the same
  fx.Step();
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"PreMenu", 0}));
}

TEST_F(SceneFileTest, ABuildListNameThatLeavesTheScenesFolderIsRefusedAndNeverRead) {
  // The file exists and is well formed, so OutsideRoot stays missing because of the refusal and
  // not because of a failed read.
  dir.Write("Outside.json", R"({"objects": [{"name": "OutsideRoot"}]})");
  const std::string absolute = (dir.path() / "Outside").string();
  dir.Write("Scenes/BuildList.json",
            R"({"scenes": ["PreMenu", "../Outside", ")" + absolute + R"(", "Attic"]})");
  LogCapture log;
  // Refused entries are logged but do not fail the list as a whole.
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  EXPECT_EQ(fx.scenes.sceneCountInBuildSettings(), 4);  // the refused keep their slots
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes[1]"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes[2]"));
  fx.scenes.LoadScene("PreMenu");
  fx.Step();
  for (const std::string& name : {std::string("../Outside"), absolute}) {
    EXPECT_FALSE(fx.scenes.LoadScene(name)) << name;
    EXPECT_FALSE(fx.scenes.LoadSceneAsync(name)) << name;
  }
  // The slots of the refused names exist, but asking by index does not get round the refusal.
  for (int index : {1, 2}) EXPECT_FALSE(fx.scenes.LoadScene(index)) << index;
  fx.Step();
  EXPECT_EQ(SceneObject::Find("OutsideRoot"), nullptr);
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"PreMenu", 0}));
  // Attic is still index 3; had the refused names been dropped, it would have moved to 1.
  fx.scenes.LoadScene(3);
  fx.Step();
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"Attic", 3}));
}

}  // namespace
}  // namespace hr
