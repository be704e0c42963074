/*
 * Writes a component's fields out as JSON text, compares it with the values the scene text gave,
 * and does the same for a copy. One Fields function per type serves reading, writing and copying,
 * so a field added to Tree also has to appear in the expected text. The second test puts wrong
 * values into nested lists and records and checks the place named in each message.
 */
#include <gtest/gtest.h>

#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/JsonFieldWriter.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

enum class Shade { pale, deep };

// A plain record, not a Component: it takes part through its own non-virtual Fields and can be
// nested in a list.
struct Leaf {
  std::string label;
  Shade shade = Shade::pale;
  Handle<SceneObject> at;
  std::vector<float> weights;
  void Fields(FieldVisitor& f) {
    f("label", label);
    f("shade", shade);
    f("at", at);
    f("weights", weights);
  }
};

class Tree : public Component {
 public:
  bool on = false;
  int8_t small = 0;
  unsigned big = 0;
  long long wide = 0;
  float speed = 0;
  Shade shade = Shade::pale;
  Color tint;
  Vec2 offset;
  Vec3 spot;
  Rect area;
  TemplateRef popup;
  SoundRef sound;
  std::vector<Leaf> leaves;
  std::vector<std::vector<int>> grid;
  Handle<Tree> peer;
  Handle<SceneObject> none;
  void Fields(FieldVisitor& f) override {
    f("on", on);
    f("small", small);
    f("big", big);
    f("wide", wide);
    f("speed", speed);
    f("shade", shade);
    f("tint", tint);
    f("offset", offset);
    f("spot", spot);
    f("area", area);
    f("popup", popup);
    f("sound", sound);
    f("leaves", leaves);
    f("grid", grid);
    f("peer", peer);
    f("none", none);
  }
};
REGISTER_COMPONENT(Tree);

}  // namespace
}  // namespace hr
// The names stand in enumerator order, so pale is 0 and deep is 1. The scene below gives one shade
// by name and one as 1, and both are written as deep.
HR_ENUM_NAMES(hr::Shade, "pale", "deep");

namespace hr {
namespace {

// The writer gathers values while Fields walks the table, so its result is read after the walk.
std::string Written(Component& c) {
  JsonFieldWriter w;
  c.Fields(w);
  return JsonText(w.result);
}

// What a component writes is what a scene file says, so a copy reads back the same values.
TEST(FieldWriteTest, WritesEveryKindAsASceneFileWouldAndCopiesReadItBack) {
  test::SceneFixture fx;
  fx.LoadJson(R"({"objects": [{"name": "Root", "children": [
    {"name": "A", "components": [{"type": "Tree", "on": true, "small": -5, "big": 4000000000,
      "wide": -9000000000, "speed": 0.1, "shade": "deep", "tint": "#FF000080", "offset": [1, 2],
      "spot": {"x": 3, "z": 4}, "area": [1, 2, 3, 4], "sound": "Sounds/Click",
      "leaves": [{"label": "x", "shade": 1, "at": "Root/B", "weights": [0.5, 2]}, {}],
      "grid": [[1], [], [2, 3]], "peer": "Root/B"}]},
    {"name": "B", "components": [{"type": "Tree"}]}]}]})");
  auto* a = SceneObject::Find("Root/A");
  auto* tree = a->GetComponent<Tree>();
  // Keys come out in alphabetical order, not table order. Input forms are evened out: spot given
  // as x 3 and z 4 becomes [3.0,0.0,4.0], and the empty leaf is written with its defaults. Speed
  // 0.1 is held as a float, and widening that to double gives 0.10000000149011612.
  const std::string expected =
      R"({"area":[1.0,2.0,3.0,4.0],"big":4000000000,"grid":[[1],[],[2,3]],)"
      R"("leaves":[{"at":"Root/B","label":"x","shade":"deep","weights":[0.5,2.0]},)"
      R"({"at":null,"label":"","shade":"pale","weights":[]}],"none":null,)"
      R"("offset":[1.0,2.0],"on":true,"peer":"Root/B","popup":"",)"
      R"("shade":"deep","small":-5,"sound":"Sounds/Click",)"
      R"("speed":0.10000000149011612,"spot":[3.0,0.0,4.0],"tint":"#FF000080",)"
      R"("wide":-9000000000})";
  EXPECT_EQ(Written(*tree), expected);

  // A value outside the names is written as its number.
  tree->shade = static_cast<Shade>(7);
  EXPECT_NE(Written(*tree).find(R"("shade":7)"), std::string::npos);
  tree->shade = Shade::deep;

  LogCapture log;
  auto* copy = SceneObject::Instantiate(*a);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Tree>();
  // The leaf's at and the tree's peer point to Root/B, outside the copied A, so the copy writes
  // the same paths.
  EXPECT_EQ(Written(*copied), expected);
  EXPECT_EQ(copied->leaves[0].at.get(), SceneObject::Find("Root/B"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// Places inside lists and records are named in the messages: index by index, key by key.
TEST(FieldWriteTest, BadValuesDeepInListsAndRecordsNameTheirPlace) {
  test::SceneFixture fx;
  LogCapture log;
  fx.LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "Tree",
    "leaves": [{}, {"label": 3, "extra": 1, "weights": [1, "x"]}, 5], "grid": [[1], [2, true]],
    "shade": "bright", "offset": 5}]}]})");
  for (auto fragment :
       {"object 'A': Tree.leaves[1].label: expected text", "Tree.leaves[1].extra: no such field",
        "Tree.leaves[1].weights[1]: expected a number", "Tree.leaves[2]: expected a record",
        "Tree.grid[1][1]: expected a whole number", "Tree.shade: unknown value 'bright'",
        "Tree.offset: expected a list of 2 numbers"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, fragment)) << fragment;
  auto* tree = SceneObject::Find("A")->GetComponent<Tree>();
  // A bad entry keeps its slot with a default value, so later indexes do not shift: 5 is no record
  // but still counts as the third leaf, [1, "x"] reads as {1, 0} and [2, true] as {2, 0}.
  ASSERT_EQ(tree->leaves.size(), 3u);
  EXPECT_EQ(tree->leaves[1].weights, (std::vector<float>{1, 0}));
  EXPECT_EQ(tree->grid, (std::vector<std::vector<int>>{{1}, {2, 0}}));
}

}  // namespace
}  // namespace hr
