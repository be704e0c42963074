#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/base/Background.h"
#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneLoadJob.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

class SliceProbe : public Component {
 public:
  Handle<SceneObject> target;
  SpriteRef sprite;
  int count = 0;
  void Fields(FieldVisitor& f) override {
    f("target", target);
    f("sprite", sprite);
    f("count", count);
  }
};
REGISTER_COMPONENT(SliceProbe);

void Dump(const SceneObject& o, std::string& out) {
  out += o.path() + (o.activeSelf() ? "" : " (off)");
  for (auto& c : o.components()) {
    out += " " + c->typeName();
    if (auto* p = dynamic_cast<SliceProbe*>(c.get()))
      out += "(" + std::to_string(p->count) + " -> " + (p->target ? p->target->path() : "none") +
             (p->sprite ? ", picture" : "") + ")";
  }
  out += "\n";
  for (int i = 0; i < o.childCount(); ++i) Dump(*o.GetChild(i), out);
}

std::string Dump(const std::vector<std::unique_ptr<SceneObject>>& roots) {
  std::string out;
  for (auto& r : roots) Dump(*r, out);
  return out;
}

Image Dot() { return Image(4, 4, {200, 10, 10, 255}); }

class SceneSlicesTest : public ::testing::Test {
 protected:
  SceneSlicesTest() {
    dir.Write("Templates/Badge.json", R"({"name": "Badge", "components": [
      {"type": "SliceProbe", "target": "Icon", "sprite": "Images/Ui/dot"}],
      "children": [{"name": "Icon"}]})");
    dir.Write("Scenes/BuildList.json", R"({"scenes": ["Start", "Big"]})");
    dir.Write("Scenes/Start.json", R"({"objects": [{"name": "StartRoot"}]})");
    dir.Write("Scenes/Big.json", kScene);
    Resources::SavePng(Dot(), dir.path() / "Resources/Images/Ui/dot.png");
  }
  static constexpr const char* kScene = R"({"objects": [
    {"name": "A", "children": [
      {"name": "B", "active": false, "components": [{"type": "SliceProbe", "count": 1, "target": "C/D"}],
       "children": [{"name": "B1"}, {"name": "B2", "children": [{"name": "B21"}]}]},
      {"name": "Placed", "template": "Badge", "components": [{"type": "SliceProbe", "count": 5}],
       "children": [{"name": "Extra"}]}]},
    {"name": "C", "children": [{"name": "D", "components": [{"type": "SliceProbe", "target": "A/B/B2/B21"}]}]},
    {"name": "E", "components": [{"type": "SliceProbe", "target": "Nowhere"}]}]})";
  test::TempDir dir;
  Resources resources{dir.path()};
  test::SceneFixture fx{dir.path(), &resources};
};

// Built one object per slice (every deadline already passed), a scene comes out exactly as
// when built at once: order, fields, template instances and references.
TEST_F(SceneSlicesTest, ASceneBuiltOneObjectPerSliceEqualsTheSceneBuiltAtOnce) {
  auto doc = nlohmann::json::parse(kScene);
  LogCapture log;
  SceneLoader& loader = fx.scenes.loader();
  std::string atOnce = Dump(loader.BuildScene(doc, "Big.json"));
  auto slices = loader.BeginSlices(std::make_shared<nlohmann::json>(doc), "Big.json");
  const size_t total = SceneLoader::CountObjects(doc);
  EXPECT_EQ(total, 10u);
  float last = 0;
  size_t calls = 1;
  while (
      !loader.BuildSlice(*slices, SliceBudget(std::chrono::steady_clock::time_point::min(), 0))) {
    EXPECT_GT(SceneLoader::SliceProgress(*slices), last);
    last = SceneLoader::SliceProgress(*slices);
    ++calls;
  }
  EXPECT_EQ(calls, total);
  EXPECT_EQ(Dump(loader.TakeRoots(*slices)), atOnce);
  EXPECT_NE(atOnce.find("A/B (off) SliceProbe(1 -> C/D)"), std::string::npos) << atOnce;
  EXPECT_NE(atOnce.find(
                "A/Placed SliceProbe(5 -> A/Placed/Icon, picture)\nA/Placed/Icon\nA/Placed/Extra"),
            std::string::npos)
      << atOnce;
  EXPECT_NE(atOnce.find("C/D SliceProbe(0 -> A/B/B2/B21)"), std::string::npos) << atOnce;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "dangling reference 'Nowhere'"));
}

// The worker reads the templates and decodes the pictures a scene names before the game thread
// builds it: with both files gone once the scene is built, activation still has them.
TEST_F(SceneSlicesTest, BackgroundLoadReadsTemplatesAndPicturesOnTheWorker) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  fx.scenes.LoadScene("Start");
  fx.Step();
  auto op = fx.scenes.LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  float last = 0;
  for (int i = 0; i < 2000 && op->progress < 0.9f; ++i) {
    fx.Step();
    EXPECT_GE(op->progress, last);
    last = op->progress;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker reads
  }
  ASSERT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_NE(SceneObject::Find("StartRoot"), nullptr);  // the old scene runs until activation
  std::filesystem::remove(dir.path() / "Templates/Badge.json");
  std::filesystem::remove(dir.path() / "Resources/Images/Ui/dot.png");
  op->allowSceneActivation = true;
  fx.Step();
  ASSERT_TRUE(op->isDone);
  auto* placed = SceneObject::Find("A/Placed");
  ASSERT_NE(placed, nullptr);
  auto* probe = placed->GetComponent<SliceProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 5);
  EXPECT_TRUE(probe->sprite);
  EXPECT_EQ(probe->target.get(), placed->FindChild("Icon"));
  // A template instantiated later comes from the same read-ahead copy.
  EXPECT_NE(fx.scenes.loader().Instantiate("Badge", nullptr), nullptr);
}

// Headless, a background load waits for its worker and builds a fixed number of objects a frame,
// so the frame it ends in follows from its size alone, however long the worker's decode takes.
// A window's load polls and builds by time, and comes out the same.
TEST_F(SceneSlicesTest, HeadlessABackgroundLoadEndsAtAFrameFixedByItsSize) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  Resources::SavePng(Image(1200, 1200, {10, 200, 10, 255}),
                     dir.path() / "Resources/Images/Ui/big.png");
  const size_t step = Background::kHeadlessSliceSteps;
  for (size_t objects : {size_t(1), step, step + 1, 3 * step - 7}) {
    for (bool headless : {true, false}) {
      SCOPED_TRACE(std::to_string(objects) + (headless ? " headless" : " window"));
      auto list = nlohmann::json::array();
      list.push_back({{"name", "Pic"},
                      {"components", {{{"type", "SliceProbe"}, {"sprite", "Images/Ui/big"}}}}});
      for (size_t i = 1; i < objects; ++i) list.push_back({{"name", "O" + std::to_string(i)}});
      dir.Write("Scenes/Big.json", nlohmann::json{{"objects", list}}.dump());
      resources.ClearCache();  // the worker decodes the big picture every time
      fx.scenes.LoadScene("Start");
      fx.Step();
      Background::SetWaitsForWork(headless);
      auto op = fx.scenes.LoadSceneAsync("Big");
      ASSERT_TRUE(op);
      int frames = 0;
      for (; frames < 5000 && !op->isDone; ++frames) {
        fx.Step();
        if (!headless) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // it decodes
      }
      Background::SetWaitsForWork(true);
      ASSERT_TRUE(op->isDone);
      // A frame per slice, and the frame after the last one activates.
      if (headless) EXPECT_EQ(size_t(frames), (objects + step - 1) / step + 1);
      EXPECT_EQ(fx.scenes.GetActiveScene().name, "Big");
      auto* pic = SceneObject::Find("Pic");
      ASSERT_NE(pic, nullptr);
      EXPECT_TRUE(pic->GetComponent<SliceProbe>()->sprite);
      EXPECT_EQ(fx.scenes.activeScene().roots().size(), objects);
    }
  }
}

// With a drawing renderer, a background load readies its pictures in frames of their own before
// it activates; a load whose pictures are all ready activates as soon as it is built.
TEST_F(SceneSlicesTest, ABackgroundLoadReadiesItsPicturesBeforeItActivates) {
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  for (int callsPerPicture : {3, 1}) {
    SCOPED_TRACE(callsPerPicture);
    fx.scenes.LoadScene("Start");
    fx.Step();
    int calls = 0;
    std::vector<const Image*> seen;
    fx.scenes.prepareImage = [&](const Image& image, auto, bool& didWork) {
      seen.push_back(&image);
      didWork = callsPerPicture > 1;
      return ++calls % callsPerPicture == 0;
    };
    auto op = fx.scenes.LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    int frames = 0;
    for (; frames < 2000 && op->progress < 0.9f; ++frames) {
      fx.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker reads
    }
    int after = 0;
    while (!op->isDone && after < 50) fx.Step(), ++after;
    ASSERT_TRUE(op->isDone);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front()->width, 4);  // the template's picture
    EXPECT_EQ(calls, callsPerPicture);
    // Three calls are three frames, and the frame that finished them does not activate too.
    EXPECT_EQ(after, callsPerPicture > 1 ? callsPerPicture + 1 : 1);
    fx.scenes.prepareImage = nullptr;
  }
}

// A template with pictures read in the background lands under its parent at a frame boundary;
// one whose parent died meanwhile is not built at all. Each caller is told what it got, once.
TEST_F(SceneSlicesTest, TemplatesInstantiatedInTheBackgroundWaitForTheirPictures) {
  fx.LoadJson(R"({"objects": [{"name": "Holder"}, {"name": "Doomed"}]})");
  auto* holder = SceneObject::Find("Holder");
  std::vector<SceneObject*> told, toldLost, toldMissing;
  auto op = fx.scenes.loader().InstantiateAsync("Badge", holder,
                                                [&](SceneObject* o) { told.push_back(o); });
  auto lost = fx.scenes.loader().InstantiateAsync("Badge", SceneObject::Find("Doomed"),
                                                  [&](SceneObject* o) { toldLost.push_back(o); });
  SceneObject::Find("Doomed")->Destroy();
  LogCapture log;
  for (int i = 0; i < 2000 && !(op->isDone && lost->isDone); ++i) {
    if (!op->isDone) EXPECT_FALSE(op->result);  // the two reads may end in either order
    fx.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker reads
  }
  ASSERT_TRUE(op->isDone);
  ASSERT_TRUE(op->result);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(op->result->parent(), holder);
  EXPECT_TRUE(op->result->GetComponent<SliceProbe>()->sprite);
  ASSERT_TRUE(lost->isDone);
  EXPECT_TRUE(lost->failed);
  EXPECT_FALSE(lost->result);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "its parent was destroyed"));
  EXPECT_EQ(told, std::vector<SceneObject*>{op->result.get()});
  EXPECT_EQ(toldLost, std::vector<SceneObject*>{nullptr});
  auto missing = fx.scenes.loader().InstantiateAsync(
      "../Scenes/Start", holder, [&](SceneObject* o) { toldMissing.push_back(o); });
  EXPECT_TRUE(missing->isDone && missing->failed);
  EXPECT_EQ(toldMissing, std::vector<SceneObject*>{nullptr});
  fx.Step(2);
  EXPECT_EQ(told.size() + toldLost.size() + toldMissing.size(), 3u);
}

TEST(SceneLoadJob, OnlyPathLikeStringsAreTakenForPictures) {
  struct Case {
    const char* text;
    bool path;
  };
  for (auto c : std::initializer_list<Case>{{"Images/Map/gamemap", true},
                                            {"Images/key.png", true},
                                            {"Attic", false},
                                            {"Find 3/5 items", false},
                                            {"../secret/x", false},
                                            {"/etc/passwd", false},
                                            {"https://h/x.png", false},
                                            {"a\\b/c", false},
                                            {"", false}})
    EXPECT_EQ(SceneLoadJob::LooksLikeResourcePath(c.text), c.path) << c.text;
}

}  // namespace
}  // namespace hr
