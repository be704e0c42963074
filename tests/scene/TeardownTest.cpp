/*
 * Checks what happens when component hooks destroy, move, create or throw while the engine is
 * walking the same objects. A test puts lambdas into a recording component, activates its object,
 * steps frames and compares the recorded calls with what should have run. Destroying marks an
 * object immediately, but the tests step a frame before they check that it has been freed. The
 * closing test throws from updates, sequences, listeners and posted work, and expects the others
 * to keep running.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/sequence/Wait.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// Each hook runs what the test put in it and notes that it ran.
class Hooks : public Component {
 public:
  std::string label;
  // May stay null, in which case the hooks still run but nothing is recorded.
  std::vector<std::string>* calls = nullptr;
  // Each function receives the component itself, so a test's lambda can act on it without
  // capturing a reference.
  std::function<void(Hooks&)> awake, onEnable, onDisable, onDestroy, update;
  void Awake() override { Run("Awake", awake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void Start() override { Note("Start"); }
  void Update() override { Run("Update", update); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  void Note(const char* what) {
    if (calls) calls->push_back(std::string(what) + ":" + label);
  }
  void Run(const char* what, const std::function<void(Hooks&)>& fn) {
    // Noted before the function runs, so a hook that throws is still counted; the exception test
    // relies on this for its six updates of 't'.
    Note(what);
    if (fn) fn(*this);
  }
};

class TeardownTest : public ::testing::Test {
 protected:
  TeardownTest() { fx.scenes.LoadEmptyScene("Test", 0); }
  // Made inactive so the test can set the hooks before Awake.
  Hooks& Make(const std::string& label, SceneObject* parent = nullptr) {
    auto* o = SceneObject::Create(label, parent);
    o->SetActive(false);
    auto* h = o->AddComponent<Hooks>();
    h->label = label;
    h->calls = &calls;
    return *h;
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // Declared before fx and so destroyed after it: hooks that run while the fixture is torn down
  // still have a list to write to.
  std::vector<std::string> calls;
  test::SceneFixture fx;
};

TEST_F(TeardownTest, DestroyMarksAtOnceAndAnObjectDestroyedInAwakeNeverStarts) {
  auto& h = Make("a");
  h.awake = [](Hooks& self) {
    self.gameObject().Destroy();
    self.gameObject().Destroy();  // a second call does nothing
  };
  h.gameObject().SetActive(true);
  EXPECT_TRUE(h.gameObject().destroyed());
  EXPECT_TRUE(h.destroyed());
  fx.Step(2);
  // Awake ran inside SetActive, and the object was already marked when it returned, so OnEnable,
  // Start and OnDisable are all absent.
  EXPECT_EQ(calls, (std::vector<std::string>{"Awake:a", "OnDestroy:a"}));

  auto& c = Make("c");
  c.gameObject().SetActive(true);
  auto* child = SceneObject::Create("child", &c.gameObject());
  // Destroying a component marks that component alone; its object lives on until it is destroyed
  // itself, which then marks the children too.
  c.Destroy();
  EXPECT_TRUE(c.destroyed());
  EXPECT_FALSE(c.gameObject().destroyed());
  c.gameObject().Destroy();
  EXPECT_TRUE(child->destroyed());  // goes with its parent
}

TEST_F(TeardownTest, ActivationWalksASnapshotOfChildren) {
  auto& parent = Make("p");
  auto* other = SceneObject::Create("other");
  auto& first = Make("first", &parent.gameObject());
  auto& second = Make("second", &parent.gameObject());
  first.gameObject().SetActive(true);
  second.gameObject().SetActive(true);
  // The first child leaves the list while it is being walked. Walking the live list by index would
  // skip one: "second" would slide from place 1 to 0 as the walk moved on to 1.
  first.awake = [other](Hooks& self) { self.gameObject().SetParent(other); };
  parent.gameObject().SetActive(true);
  EXPECT_EQ(Count("Awake:second"), 1);
  EXPECT_EQ(Count("Awake:first"), 1);
}

TEST_F(TeardownTest, ReactivatingFromOnDisableDuringDestroyDoesNotEnableAgain) {
  auto& h = Make("a");
  h.gameObject().SetActive(true);
  // Switching off and on again inside OnDisable would normally enable the component once more; on
  // a dying object it must trigger neither hook again, hence the counts of one.
  h.onDisable = [](Hooks& self) {
    self.gameObject().SetActive(false);
    self.gameObject().SetActive(true);
  };
  h.gameObject().Destroy();
  fx.Step();
  EXPECT_EQ(Count("OnEnable:a"), 1);
  EXPECT_EQ(Count("OnDisable:a"), 1);
  EXPECT_EQ(Count("OnDestroy:a"), 1);
}

// Objects made by a dying object's hooks are never left where the engine still calls them.
TEST_F(TeardownTest, ObjectsMadeDuringTeardownAreNeverCalledAfterTheyAreFreed) {
  // Leaves new things in three places: a child under the dying object, another component on it,
  // and a separate root object with a running sequence.
  auto spawn = [this](Hooks& self) {
    auto* kid = SceneObject::Create("kid", &self.gameObject());
    auto* k = kid->AddComponent<Hooks>();
    k->label = "kid";
    k->calls = &calls;
    self.gameObject().AddComponent<Hooks>()->calls = &calls;
    auto* root = SceneObject::Create("root");
    auto* r = root->AddComponent<Hooks>();
    r->label = "root";
    r->calls = &calls;
    // The lambda captures nothing because the closure is gone after this statement, while the
    // sequence it started is resumed later.
    r->StartSequence([]() -> Sequence { co_await Wait::Frame(); }());
  };
  // Path 0 spawns from OnDestroy and path 1 from OnDisable, both after a direct Destroy; path 2
  // spawns from OnDestroy while a scene load unloads the object.
  for (int path = 0; path < 3; ++path) {
    SCOPED_TRACE(path);
    calls.clear();
    fx.scenes.LoadEmptyScene("Test", 0);
    auto& h = Make("a");
    h.gameObject().SetActive(true);
    if (path == 0) h.onDestroy = spawn;
    if (path == 1) h.onDisable = spawn;
    if (path == 2) h.onDestroy = spawn;
    if (path < 2)
      h.gameObject().Destroy();
    else
      fx.scenes.LoadEmptyScene("Next", 1);  // the active scene unloads
    fx.Step(3);
    // Another load unloads whatever the hooks left behind, so a leftover entry for a freed object
    // would be touched here.
    fx.scenes.LoadEmptyScene("Last", 2);
    fx.Step(2);
    EXPECT_EQ(Count("Update:kid"), 0);
  }
}

// One frame's destroys are freed together: survivors keep their order, a child destroyed with
// its parent (before or after it) goes with it, and what a hook adds under a dying object too.
TEST_F(TeardownTest, AFramesDestroysFreeEveryDeadObjectAndKeepTheOrderOfTheRest) {
  auto* root = SceneObject::Create("root");
  std::vector<SceneObject*> kids;
  for (int i = 0; i < 8; ++i) kids.push_back(SceneObject::Create("k" + std::to_string(i), root));
  auto* inner = SceneObject::Create("inner", kids[2]);
  auto* deep = SceneObject::Create("deep", kids[5]);
  auto& spawner = Make("spawner", kids[6]);
  spawner.gameObject().SetActive(true);
  // Handles rather than raw pointers, because a handle can be tested after its object has been
  // freed.
  Handle<SceneObject> spawned;
  spawner.onDestroy = [&spawned](Hooks& self) {
    spawned = SceneObject::Create("spawned", &self.gameObject());
  };
  Handle<SceneObject> innerH(inner), deepH(deep), k0(kids[0]);
  fx.Step();
  inner->Destroy();  // a child first, then its parent
  kids[2]->Destroy();
  kids[5]->Destroy();  // a parent first, then its child
  deep->Destroy();
  kids[0]->Destroy();
  kids[7]->Destroy();
  kids[6]->Destroy();  // its hook adds a child under it
  fx.Step();
  std::vector<std::string> left;
  for (auto* c : root->children()) left.push_back(c->name());
  // Children 0, 2, 5, 6 and 7 of the eight were destroyed, which leaves 1, 3 and 4 in their
  // original order.
  EXPECT_EQ(left, (std::vector<std::string>{"k1", "k3", "k4"}));
  EXPECT_FALSE(innerH || deepH || k0 || spawned);
  EXPECT_EQ(Count("OnDestroy:spawner"), 1);
}

TEST_F(TeardownTest, ASceneLoadFromATeardownHookIsRefused) {
  auto& h = Make("a");
  h.gameObject().SetActive(true);
  h.onDestroy = [this](Hooks&) { fx.scenes.LoadEmptyScene("Inner", 5); };
  LogCapture log;
  h.Destroy();
  fx.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "while objects are being destroyed"));
  // The refused load changes nothing: the scene loaded by the fixture's constructor is still the
  // active one.
  EXPECT_EQ(fx.scenes.GetActiveScene().name, "Test");
}

// Exceptions of any type end the one call, sequence, condition or job they came from.
TEST_F(TeardownTest, AnyExceptionEndsOnlyItsOwnUnit) {
  LogCapture log;
  auto& thrower = Make("t");
  // The values thrown in this test are an int, a string, a double and a char. None derives from
  // std::exception, so each place needs a handler that catches everything.
  thrower.update = [](Hooks&) { throw 7; };
  auto& other = Make("o");
  thrower.gameObject().SetActive(true);
  other.gameObject().SetActive(true);
  other.StartSequence([]() -> Sequence {
    co_await Wait::Frame();
    throw std::string("odd");
  }());
  other.StartSequence([]() -> Sequence {
    // The first poll returns false and the second throws, so the exception comes from a later poll
    // and not from the first check.
    co_await Wait::Until([n = 0]() mutable -> bool {
      if (n++) throw 3.5;
      return false;
    });
  }());
  bool afterwards = false;
  // Both objects must outlive the scene load below, or there would be no updates left to count.
  thrower.gameObject().DontDestroyOnLoad();
  other.gameObject().DontDestroyOnLoad();
  auto sub = fx.scenes.sceneLoaded.Subscribe([](const SceneInfo&) { throw 'x'; });
  EXPECT_NO_THROW(fx.scenes.LoadEmptyScene("Again", 3));
  sub.Reset();
  // Posted ahead of the job that sets the flag, so the flag shows that the queue went on after the
  // throw.
  MainThread::Post([] { throw 1; });
  MainThread::Post([&] { afterwards = true; });
  fx.Step(6);  // the condition is polled every 0.1 s
  EXPECT_TRUE(afterwards);
  EXPECT_EQ(Count("Update:o"), 6);
  // Six steps give six updates: throwing ends that one call and does not switch the component off.
  EXPECT_EQ(Count("Update:t"), 6);
  EXPECT_EQ(other.runningSequences(), 0);
  for (auto fragment : {"Hooks.Update on 't' threw", "posted work threw", "listener threw",
                        "Sequence ended by an exception", "wait condition threw"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, fragment)) << fragment;
}

}  // namespace
}  // namespace hr
