/*
 * Feeds malformed scene, template and build-list JSON to the scene loader and checks that each
 * fault is logged with its place while the rest still loads. The fixture writes templates to a
 * temporary folder; each test then loads a scene, looks objects up by name and searches a
 * LogCapture, which has to exist before the load it observes. A component with fields of many
 * value types receives the bad values, and its initialisers are the defaults expected back. The
 * last two tests cover build indices and a background load that another load replaces.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

enum class Mood { calm, angry };

class Typed : public Component {
 public:
  // The numeric defaults are non-zero, so a field wrongly cleared to zero differs from one that
  // was left alone.
  int count = 1;
  int16_t small = 2;
  uint8_t byte = 3;
  unsigned positive = 4;
  float speed = 5;
  Mood mood = Mood::calm;
  Vec2 offset{6, 6};
  Color tint;
  // Each key is both the JSON name of the field and the tail of its log prefix, as in
  // "Typed.count", so renaming one breaks the expected messages.
  void Fields(FieldVisitor& f) override {
    f("count", count);
    f("small", small);
    f("byte", byte);
    f("positive", positive);
    f("speed", speed);
    f("mood", mood);
    f("offset", offset);
    f("tint", tint);
  }
};
REGISTER_COMPONENT(Typed);

class ThrowingFields : public Component {
 public:
  // Throws an int, which a handler for std::exception would miss; the load only survives if the
  // loader catches exceptions of any type.
  void Fields(FieldVisitor&) override { throw 42; }
};
REGISTER_COMPONENT(ThrowingFields);

}  // namespace
}  // namespace hr
// Stands at global scope, so Mood needs its qualified name; hr::Mood still reaches into the
// unnamed namespace. The names follow the enumerators' order: calm is 0, angry is 1.
HR_ENUM_NAMES(hr::Mood, "calm", "angry");

namespace hr {
namespace {

class SceneFileTypesTest : public ::testing::Test {
 protected:
  // Loop1 and Loop2 name each other through a child, while Self names itself on its own root
  // record. NotObject and List are valid JSON of the wrong shape, so they get past the parser and
  // fail when read as an object record.
  SceneFileTypesTest() {
    dir.Write("Templates/Loop1.json", R"({"name": "L1", "children": [{"template": "Loop2"}]})");
    dir.Write("Templates/Loop2.json", R"({"name": "L2", "children": [{"template": "Loop1"}]})");
    dir.Write("Templates/Self.json", R"({"name": "S", "template": "Self"})");
    dir.Write("Templates/Plain.json", R"({"name": "Plain", "children": [{"name": "Kid"}]})");
    dir.Write("Templates/NotObject.json", R"({"object": 5})");
    dir.Write("Templates/List.json", R"([1, 2])");
  }
  // Loads one object record (followed by a good one) and returns the log.
  void LoadOne(const std::string& record) {
    // The record is pasted in as raw text, so it must be one complete JSON value. "After" comes
    // behind it in the list and is built only if the loader carries on past the bad record.
    fx.scenes.LoadSceneFromJson("T", 0, R"({"objects": [)" + record + R"(, {"name": "After"}]})",
                                "Scenes/T.json");
  }
  // Declared first because the two members below take its path when they are constructed; being
  // destroyed last, the folder also outlives them.
  test::TempDir dir;
  Resources resources{dir.path()};
  test::SceneFixture fx{dir.path(), &resources};
};

// Wrong JSON types anywhere in a record: logged with file, object and field; the rest loads.
TEST_F(SceneFileTypesTest, WrongTypesAreLoggedAndNeverThrow) {
  struct Case {
    const char* record;
    const char* logged;
  };
  // The expected texts are fragments; the first shows the whole form of file, object, field and
  // complaint. A record without a usable name appears as '?', or as 'A/?' under a parent. 1e300 is
  // valid JSON but beyond the range of a float, so it counts as a wrong value.
  const Case cases[] = {
      {R"({"name": 5})", "Scenes/T.json: object '?': name: expected text"},
      {R"({"name": ["x"], "children": [{"name": "C"}]})", "name: expected text"},
      {R"({"name": "A", "tag": 3})", "object 'A': tag: expected text"},
      {R"({"name": "A", "active": "yes"})", "object 'A': active: expected true or false"},
      {R"({"name": "A", "components": [{"type": 5}]})",
       "object 'A': components[0].type: expected a component type name"},
      {R"({"name": "A", "components": [7]})", "object 'A': components[0]: expected a record"},
      {R"({"name": "A", "components": {"type": "Typed"}})", "components: expected a list"},
      {R"({"name": "A", "template": 5})", "object 'A': template: expected a template name"},
      {R"({"name": "A", "template": null})", "object 'A': template: expected a template name"},
      {R"({"name": "A", "children": [{"name": 5, "template": 6}]})",
       "template: expected a template name"},
      {R"({"name": "A", "children": "B"})", "object 'A': children: expected a list"},
      {R"({"name": "A", "children": [3]})", "object 'A/?': expected an object record"},
      {R"({"name": "A", "rect": 5})", "object 'A': rect: expected a record"},
      {R"({"name": "A", "position": [1e300, 0]})", "object 'A': position: expected numbers"},
      {R"({"name": "A", "template": "NotObject"})", "expected an object record"},
      {R"({"name": "A", "template": "List"})", "expected an object record"},
      {R"({"name": "A", "components": [{"type": "ThrowingFields"}]})",
       "ThrowingFields: fields threw"},
      {R"({"name": "A", "components": [{"type": "Typed", "enabled": "no"}]})",
       "Typed.enabled: expected true or false"},
      {R"({"name": "A", "components": [{"type": "Typed", "tint": [1e300, 0, 0]}]})",
       "Typed.tint: expected a colour"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each record keeps a message from an earlier case from satisfying this
    // one.
    LogCapture log;
    EXPECT_NO_THROW(LoadOne(c.record)) << c.record;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.record << " should log " << c.logged;
    EXPECT_NE(SceneObject::Find("After"), nullptr) << c.record;
  }
}

TEST_F(SceneFileTypesTest, WholeNumbersOutsideTheirTypeAreLoggedAndKeepTheDefault) {
  struct Case {
    const char* field;
    const char* value;
  };
  // Many of these would turn into plausible values if simply cast: 256 becomes 0 in a byte, 40000
  // becomes -25536 in 16 bits, 4294967297 is 2^32 + 1 and would truncate to 1, which is
  // Mood::angry, and 18446744073709551615 would become -1 as an int.
  const Case cases[] = {
      {"count", "3000000000"},
      {"count", "-2147483649"},
      {"count", "1e20"},
      {"small", "40000"},
      {"byte", "256"},
      {"byte", "-1"},
      {"positive", "-5"},
      {"mood", "4294967297"},
      {"mood", "-1"},
      {"speed", "1e300"},
      {"count", "18446744073709551615"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The value is pasted as text, so the parser sees the number just as written. The first case
    // yields {"type": "Typed", "count": 3000000000} as the component.
    LoadOne(std::string(R"({"name": "A", "components": [{"type": "Typed", ")") + c.field +
            "\": " + c.value + "}]}");
    auto* t = SceneObject::Find("A")->GetComponent<Typed>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Typed.") + c.field + ": out of range"))
        << c.field << " = " << c.value;
    // Reads back the neighbours along with the bad field, since one refused value must not disturb
    // the others.
    EXPECT_EQ(t->count, 1);
    EXPECT_EQ(t->small, 2);
    EXPECT_EQ(t->byte, 3);
    EXPECT_EQ(t->positive, 4u);
    EXPECT_EQ(t->speed, 5);
    EXPECT_EQ(t->mood, Mood::calm);
  }
  // The limits themselves are accepted: -32768 and 255 load, while the loop above refused 40000
  // and 256.
  LogCapture log;
  LoadOne(R"({"name": "A", "components": [{"type": "Typed", "count": -2147483648, "small": -32768,
              "byte": 255, "positive": 4294967295, "mood": 1}]})");
  auto* t = SceneObject::Find("A")->GetComponent<Typed>();
  EXPECT_EQ(t->count, -2147483648);
  EXPECT_EQ(t->small, -32768);
  EXPECT_EQ(t->byte, 255);
  EXPECT_EQ(t->positive, 4294967295u);
  EXPECT_EQ(t->mood, Mood::angry);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "out of range"));
}

TEST_F(SceneFileTypesTest, TemplateCyclesAreReportedAsCyclesAndBuildOnlyOnce) {
  LogCapture log;
  LoadOne(R"({"name": "A", "template": "Loop1"})");
  // A's template Loop1 has a child using Loop2, whose child asks for Loop1 again. The third step
  // closes the ring, and the message lists the chain in that order.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template cycle: Loop1 -> Loop2 -> Loop1"));
  auto* a = SceneObject::Find("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->childCount(), 1);  // Loop2 once
  auto* loop2 = a->GetChild(0);
  EXPECT_EQ(loop2->name(), "L2");
  ASSERT_EQ(loop2->childCount(), 1);  // the refused record is a plain object
  // No children here means Loop1 was not expanded a second time.
  EXPECT_EQ(loop2->GetChild(0)->childCount(), 0);
  log.Clear();
  LoadOne(R"({"name": "B", "template": "Self"})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template cycle: Self -> Self"));
  EXPECT_NE(SceneObject::Find("B"), nullptr);
  // The same template twice side by side is no cycle.
  log.Clear();
  // A cycle is a template met again inside its own expansion; here the first Plain is finished
  // before the second begins.
  LoadOne(R"({"name": "C", "children": [{"template": "Plain"}, {"template": "Plain"}]})");
  EXPECT_FALSE(log.Contains("cycle"));
  EXPECT_EQ(SceneObject::Find("C")->childCount(), 2);
  log.Clear();
  // Instantiating directly, without a scene record around it, meets the same cycle check and still
  // returns the object.
  EXPECT_EQ(fx.scenes.loader().Instantiate("Self", nullptr)->name(), "S");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template cycle: Self -> Self"));
}

TEST_F(SceneFileTypesTest, BuildListKeepsTheSlotOfABadEntry) {
  // Entry 1 is a number and entry 3 an empty name. Both keep their slots, because dropping entry 1
  // would move C from index 2 to 1 and every later build index would point at the wrong scene.
  dir.Write("Scenes/BuildList.json", R"({"scenes": ["A", 5, "C", ""]})");
  dir.Write("Scenes/C.json", R"({"objects": [{"name": "CRoot"}]})");
  LogCapture log;
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "BuildList.json error: scenes[1]: expected a scene name"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "BuildList.json error: scenes[3]: expected a scene name"));
  EXPECT_EQ(fx.scenes.sceneCountInBuildSettings(), 4);
  EXPECT_EQ(fx.scenes.BuildIndexOf("C"), 2);
  // The unusable slots are not found by an empty name, even though slot 3 was written as one.
  EXPECT_EQ(fx.scenes.BuildIndexOf(""), -1);
  EXPECT_EQ(fx.scenes.BuildIndexOf("A"), 0);
  log.Clear();
  // Index 1 is within the count of 4 but holds no scene, so the load is refused with its own
  // message.
  EXPECT_FALSE(fx.scenes.LoadScene(1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 1 has no scene"));
  EXPECT_TRUE(fx.scenes.LoadScene(2));
  fx.Step();
  EXPECT_EQ(fx.scenes.GetActiveScene(), (SceneInfo{"C", 2}));
}

TEST_F(SceneFileTypesTest, ABackgroundLoadReplacedByAnotherSaysItEnded) {
  dir.Write("Scenes/BuildList.json", R"({"scenes": ["A", "B", "C"]})");
  for (auto name : {"A", "B", "C"})
    dir.Write(std::string("Scenes/") + name + ".json",
              std::string(R"({"objects": [{"name": ")") + name + R"(Root"}]})");
  ASSERT_TRUE(fx.scenes.LoadBuildList());
  auto first = fx.scenes.LoadSceneAsync("A");
  ASSERT_TRUE(first);
  // Holds the first load back from activating, so it is still pending after the step and there is
  // something to replace.
  first->allowSceneActivation = false;
  fx.Step();
  LogCapture log;
  auto second = fx.scenes.LoadSceneAsync("B");
  // The replaced operation ends inside the LoadSceneAsync call, before another frame runs, so code
  // waiting on isDone is released at once.
  EXPECT_TRUE(first->isDone);
  EXPECT_TRUE(first->cancelled);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "background load of 'A' replaced by 'B'"));
  fx.scenes.LoadScene("C");  // an at-once load replaces a background one too
  EXPECT_TRUE(second->isDone);
  EXPECT_TRUE(second->cancelled);
  fx.Step();
  EXPECT_EQ(fx.scenes.GetActiveScene().name, "C");
  // Being replaced is reported through cancelled alone; failed stays false, so callers can tell
  // the two endings apart.
  EXPECT_FALSE(first->failed);
}

}  // namespace
}  // namespace hr
