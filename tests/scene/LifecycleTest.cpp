/*
 * Drives scenes frame by frame and checks the order of lifecycle hooks, lookups, reparenting,
 * deferred destruction and scene changes. Recorder components append each hook with their label to
 * a shared list, which tests compare with an expected sequence. The list is reached through
 * gCalls, set for the length of each test. Creation hooks of active objects run during the load,
 * Start and Update in the following Step, and an object destroyed by hand goes when that frame
 * ends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// Points at the calls list of the running test and is null between tests, when hooks record
// nothing.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Component {
 public:
  std::string label;
  void Fields(FieldVisitor& f) override { f("label", label); }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  // Logs the first frame alone, so expected sequences do not depend on how many frames were
  // stepped.
  void Update() override {
    if (!updated_) Log("Update");
    updated_ = true;
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) {
    if (gCalls) gCalls->push_back(std::string(what) + ":" + label);
  }
  bool updated_ = false;
};
REGISTER_COMPONENT(Recorder);

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  // Members are destroyed after TearDown, so hooks that run while the scene is taken down find a
  // null pointer and leave the list alone.
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  test::SceneFixture fx;
};

const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "a"}],
   "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "h"}]}]},
  {"name": "B", "components": [{"type": "Recorder", "label": "b"}]}
]})";

TEST_F(LifecycleTest, SceneLoadRunsCreationThenLoadedEventThenFirstFrame) {
  auto sub = fx.scenes.sceneLoaded.Subscribe(
      [this](const SceneInfo& s) { calls.push_back("loaded:" + s.name); });
  fx.LoadJson(kScene);
  fx.Step();
  // Each object gets Awake and OnEnable together before the next object's turn, while Start runs
  // for both objects before either Update. Hidden is inactive and appears nowhere.
  std::vector<std::string> expected = {"Awake:a",    "OnEnable:a",  "Awake:b",
                                       "OnEnable:b", "loaded:Test", "Start:a",
                                       "Start:b",    "Update:a",    "Update:b"};
  EXPECT_EQ(calls, expected);

  calls.clear();
  // The first activation runs Awake and OnEnable inside the call, without a Step.
  SceneObject::Find("A")->FindChild("Hidden")->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Awake:h", "OnEnable:h"}));
  fx.Step();
  EXPECT_EQ(calls.back(), "Update:h");
}

TEST_F(LifecycleTest, DeactivationDisablesAndDestroyIsDeferredToFrameEnd) {
  fx.LoadJson(kScene);
  fx.Step();
  auto* a = SceneObject::Find("A");
  // Unlike a raw pointer, the handle can be asked after the frame whether the component still
  // exists.
  Handle<Recorder> rec = a->GetComponent<Recorder>();
  calls.clear();
  a->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnDisable:a"}));  // the hidden child never woke
  EXPECT_EQ(SceneObject::Find("A"), nullptr);                   // find sees active objects only
  a->SetActive(true);
  a->Destroy();
  EXPECT_TRUE(rec);  // still there until the frame ends
  fx.Step();
  EXPECT_FALSE(rec);
  EXPECT_EQ(calls.back(), "OnDestroy:a");
}

TEST_F(LifecycleTest, FindsByNamePathAndTagAndLooksUpComponents) {
  fx.LoadJson(R"({"objects": [
    {"name": "Canvas", "children": [
      {"name": "Panel", "tag": "Items", "children": [{"name": "Button", "components": [{"type": "Recorder"}]}]},
      {"name": "Off", "active": false, "children": [{"name": "Button"}]}]}]})");
  auto* button = SceneObject::Find("Canvas/Panel/Button");
  ASSERT_NE(button, nullptr);
  // Without a leading slash a path may start below the roots.
  EXPECT_EQ(SceneObject::Find("Panel/Button"), button);
  EXPECT_EQ(SceneObject::Find("/Panel/Button"), nullptr);  // anchored: Panel is no root
  EXPECT_EQ(SceneObject::Find("Off/Button"), nullptr);
  EXPECT_NE(SceneObject::Find("Canvas")->FindChild("Off/Button"),
            nullptr);  // child lookup sees inactive
  EXPECT_EQ(SceneObject::FindWithTag("Items")->name(), "Panel");
  auto* canvas = SceneObject::Find("Canvas");
  EXPECT_NE(canvas->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(button->GetComponentInParent<Recorder>(), button->GetComponent<Recorder>());
  EXPECT_EQ(button->path(), "Canvas/Panel/Button");
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
  fx.LoadJson(
      R"({"objects": [{"name": "P", "children": [{"name": "x"}, {"name": "y"}, {"name": "z"}]},
                                {"name": "Q", "position": [10, 0, 0]}]})");
  auto* p = SceneObject::Find("P");
  auto* x = p->FindChild("x");
  x->SetAsLastSibling();
  EXPECT_EQ(x->siblingIndex(), 2);
  EXPECT_EQ(p->GetChild(0)->name(), "y");
  // The world position is kept across the move below: Q stands at x 10, so world 5 becomes local 5
  // - 10 = -5.
  x->transform().setPosition({5, 5, 0});
  x->SetParent(SceneObject::Find("Q"));
  EXPECT_FLOAT_EQ(x->transform().position().x, 5);
  EXPECT_FLOAT_EQ(x->transform().localPosition().x, -5);
}

// The state an object reads from its parents follows every change above it, however it came.
TEST_F(LifecycleTest, ActiveAndDestroyedStateFollowEveryChangeAbove) {
  fx.LoadJson(R"({"objects": [
    {"name": "P", "children": [{"name": "C", "children": [
      {"name": "G", "components": [{"type": "Recorder"}]}]}]},
    {"name": "Q", "children": [{"name": "Shut", "active": false}]},
    {"name": "Off", "active": false, "children": [{"name": "Deep"}]}]})");
  fx.Step();
  auto* p = SceneObject::Find("P");
  auto* c = SceneObject::Find("P/C");
  auto* g = SceneObject::Find("P/C/G");
  auto* q = SceneObject::Find("Q");
  // Find skips inactive objects, so Off is fetched as the last root of the scene.
  auto* off = SceneObject::Find("Q")->scene()->roots().back();
  Handle<Recorder> rec = g->GetComponent<Recorder>();
  EXPECT_FALSE(off->FindChild("Deep")->activeInHierarchy());  // built under an inactive root
  EXPECT_FALSE(SceneObject::Create("Made", off)->activeInHierarchy());
  // Q itself is active; its copy is inactive because of where it is placed.
  EXPECT_FALSE(SceneObject::Instantiate(*q, off->FindChild("Deep"))->activeInHierarchy());
  EXPECT_FALSE(SceneObject::Instantiate(*q)->FindChild("Shut")->activeInHierarchy());

  struct Row {
    const char* step;
    std::function<void()> change;
    bool active, destroyed;
  };
  // The rows build on each other and must stay in this order: g starts at P/C/G with everything
  // above it active, and each row changes the state the previous one left. The two flags are
  // followed apart, because an object under a parent being destroyed still reads as active.
  const Row rows[] = {
      {"grandparent hidden", [&] { p->SetActive(false); }, false, false},
      {"moved out from under it", [&] { g->SetParent(q); }, true, false},
      {"moved back under it", [&] { g->SetParent(c); }, false, false},
      {"grandparent shown", [&] { p->SetActive(true); }, true, false},
      {"parent hidden then shown", [&] { c->SetActive(false), c->SetActive(true); }, true, false},
      {"moved to be a root", [&] { g->SetParent(nullptr); }, true, false},
      {"moved under an object being destroyed", [&] { c->Destroy(), g->SetParent(c); }, true, true},
      {"moved out again", [&] { g->SetParent(q); }, true, false},
      {"its new parent destroyed", [&] { q->Destroy(); }, true, true},
  };
  for (const auto& row : rows) {
    row.change();
    EXPECT_EQ(g->activeInHierarchy(), row.active) << row.step;
    EXPECT_EQ(g->destroyed(), row.destroyed) << row.step;
    EXPECT_EQ(rec->isActiveAndEnabled(), row.active && !row.destroyed) << row.step;
  }
  // q was destroyed with g beneath it, so the end of the frame takes g's Recorder too.
  fx.Step();
  EXPECT_FALSE(rec);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoadsAndOthersAreDestroyed) {
  fx.LoadJson(kScene);
  fx.Step();
  SceneObject::Find("A")->DontDestroyOnLoad();
  Handle<SceneObject> b = SceneObject::Find("B");
  calls.clear();
  // This load replaces the scene within the call, with no Step, so b is gone on the next line. The
  // kept A gets no hook calls from it, not even OnDisable.
  fx.LoadJson(R"({"objects": []})", "Next", 1);
  EXPECT_FALSE(b);
  EXPECT_NE(SceneObject::Find("A"), nullptr);
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"Next", 1}));
  EXPECT_EQ(calls, (std::vector<std::string>{"OnDisable:b", "OnDestroy:b"}));
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("bad frame"); }
  };
  LogCapture log;
  fx.LoadJson(kScene);
  SceneObject::Find("B")->AddComponent<Thrower>();
  // An exception that escaped the hook would end the test here. The second frame shows that
  // stepping goes on after the first throw.
  fx.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad frame"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Update:b"), calls.end());
}

}  // namespace
}  // namespace hr
