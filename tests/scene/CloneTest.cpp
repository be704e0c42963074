/*
 * Copies object trees with SceneObject::Instantiate and checks names, transforms, component fields
 * and references on the result. The fixture loads a tree whose references point to the object
 * itself, to a child, to a component elsewhere in the tree and to an object outside it. Linker's
 * Fields table names both what the scene text fills in and what a copy carries over.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// Counts Awake calls over all Linkers. It is global because the scene creates the components, not
// the test.
int gAwakes = 0;

class Linker : public Component {
 public:
  int number = 0;
  std::string text;
  std::vector<int> list;
  Handle<SceneObject> self, child, outside;
  Handle<Linker> peer;
  // Not passed to the visitor below, so a copy starts with the default 0.
  int notInTable = 0;
  void Fields(FieldVisitor& f) override {
    f("number", number);
    f("text", text);
    f("list", list);
    f("self", self);
    f("child", child);
    f("outside", outside);
    f("peer", peer);
  }
  void Awake() override { ++gAwakes; }
};
REGISTER_COMPONENT(Linker);

class CloneTest : public ::testing::Test {
 protected:
  CloneTest() {
    fx.LoadJson(R"({"objects": [
      {"name": "Outside", "components": [{"type": "Linker"}]},
      {"name": "Original", "position": [1, 2, 0], "rotation": 30, "tag": "Item", "components": [
         {"type": "Linker", "number": 7, "text": "hi", "list": [1, 2], "self": "Original",
          "child": "Original/Kid", "outside": "Outside", "peer": "Original/Kid"}],
       "children": [
         {"name": "Kid", "active": false, "components": [{"type": "Linker", "enabled": false,
          "self": "Original/Kid", "peer": "Original"}]},
         {"name": "Panel", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [-10, -20]}}]}]})");
    original = SceneObject::Find("Original");
    // Loading woke the Linkers of Outside and Original, so the count starts again here and later
    // holds the wakes of copies alone.
    gAwakes = 0;
  }
  test::SceneFixture fx;
  SceneObject* original = nullptr;
};

TEST_F(CloneTest, CopiesTheTreeItsFieldsAndPointsInnerReferencesAtTheCopies) {
  // Differs from the default, without which finding 0 on the copy would prove nothing.
  original->GetComponent<Linker>()->notInTable = 5;
  auto* copy = SceneObject::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Original(Clone)");
  EXPECT_EQ(copy->tag(), "Item");
  EXPECT_EQ(copy->transform().localPosition().x, 1);
  EXPECT_EQ(copy->transform().localRotation(), 30);
  auto* kid = copy->FindChild("Kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_FALSE(kid->activeSelf());
  ASSERT_NE(copy->FindChild("Panel"), nullptr);
  EXPECT_EQ(copy->FindChild("Panel")->rect()->sizeDelta, (Vec2{-10, -20}));
  EXPECT_EQ(copy->FindChild("Panel")->rect()->anchorMax, (Vec2{1, 1}));

  auto* l = copy->GetComponent<Linker>();
  auto* kl = kid->GetComponent<Linker>();
  ASSERT_NE(kl, nullptr);
  EXPECT_EQ(l->number, 7);
  EXPECT_EQ(l->text, "hi");
  EXPECT_EQ(l->list, (std::vector<int>{1, 2}));
  EXPECT_EQ(l->notInTable, 0);  // only what the table names is copied
  EXPECT_EQ(l->self.get(), copy);
  EXPECT_EQ(l->child.get(), kid);
  EXPECT_EQ(l->peer.get(), kl);
  // Outside is not part of the copied tree, so the reference stays where it pointed.
  EXPECT_EQ(l->outside.get(), SceneObject::Find("Outside"));
  EXPECT_EQ(kl->self.get(), kid);
  EXPECT_FALSE(kl->enabled());
  EXPECT_EQ(gAwakes, 1);  // the inactive kid wakes when shown

  // The original is untouched.
  auto* ol = original->GetComponent<Linker>();
  EXPECT_EQ(ol->self.get(), original);
  EXPECT_EQ(ol->child.get(), original->FindChild("Kid"));
}

TEST_F(CloneTest, CopiesUnderAParentAndRefusesADyingOriginal) {
  auto* holder = SceneObject::Create("Holder");
  // Kid alone is copied: its self reference lies inside the copied part and is remapped, while
  // peer points up to Original and is not.
  auto* copy = SceneObject::Instantiate(*original->FindChild("Kid"), holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_EQ(copy->name(), "Kid(Clone)");
  // A reference out of the copied part stays on the original object.
  EXPECT_EQ(copy->GetComponent<Linker>()->peer.get(), original->GetComponent<Linker>());
  EXPECT_EQ(copy->GetComponent<Linker>()->self.get(), copy);

  LogCapture log;
  // Destruction waits for the end of the frame, so original can still be dereferenced below and is
  // refused for its state.
  original->Destroy();
  EXPECT_EQ(SceneObject::Instantiate(*original), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be copied while being destroyed"));
}

}  // namespace
}  // namespace hr
