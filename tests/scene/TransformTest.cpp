/*
 * Checks that a transform's world position, rotation and scale survive changes of parent, also
 * under mirrored parents, and that a child can outlive its scene. Rotation is read in two ways,
 * from rotation() and from the matrix, and the two readings must agree. Each test gets its own
 * fixture, whose constructor loads an empty scene before any object is made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  TransformTest() { fx.scenes.LoadEmptyScene("T"); }
  test::SceneFixture fx;
};

// Gives the nearest equivalent turn, from -180 to 180, so a difference of 359.9995 degrees becomes
// -0.0005 and passes as near zero.
float Wrap(float degrees) { return std::remainder(degrees, 360.f); }

// World rotation read from the matrix: the direction the local x axis points to.
float MatrixRotation(const Transform& t) {
  Vec2 x = t.localToWorld().ApplyVector({1, 0});
  float sx = t.lossyScale().x;
  // The scale is signed: with sx = -1 an unturned x axis reads (-1, 0), and the division turns it
  // back to (1, 0), which is 0 degrees and not 180.
  return std::atan2(x.y / sx, x.x / sx) * 180.f / 3.14159265f;
}

// Compares x and y only; z is ignored. The scale is compared with its sign, so a lost mirroring
// shows.
void ExpectSameWorld(const Transform& t, Vec3 pos, float rot, Vec3 scale) {
  EXPECT_NEAR(t.position().x, pos.x, 1e-3f);
  EXPECT_NEAR(t.position().y, pos.y, 1e-3f);
  EXPECT_NEAR(Wrap(t.rotation() - rot), 0, 1e-3f);
  EXPECT_NEAR(Wrap(MatrixRotation(t) - t.rotation()), 0, 1e-3f);
  EXPECT_NEAR(t.lossyScale().x, scale.x, 1e-4f);
  EXPECT_NEAR(t.lossyScale().y, scale.y, 1e-4f);
}

TEST_F(TransformTest, SetParentKeepsWorldPlaceTurnAndSizeUnderAnyParent) {
  struct Parent {
    const char* name;
    Vec3 position;
    float rotation;
    Vec3 scale;
  };
  const Parent parents[] = {
      {"plain", {0, 0, 0}, 0, {1, 1, 1}},
      {"moved and turned", {10, -4, 0}, 30, {1, 1, 1}},
      {"scaled", {3, 3, 0}, -50, {2, 2, 1}},
      {"mirrored", {-7, 2, 0}, 40, {-1, 1, 1}},
      {"mirrored twice", {1, 2, 0}, 15, {-2, -2, 1}},
  };
  for (bool rect : {false, true}) {
    for (const auto& from : parents) {
      for (const auto& to : parents) {
        SCOPED_TRACE(std::string(rect ? "rect " : "") + from.name + " -> " + to.name);
        auto* a = SceneObject::Create("A", nullptr, rect);
        auto* b = SceneObject::Create("B", nullptr, rect);
        for (auto [o, p] : {std::pair{a, &from}, std::pair{b, &to}}) {
          o->transform().setLocalPosition(p->position);
          o->transform().setLocalRotation(p->rotation);
          o->transform().setLocalScale(p->scale);
          if (rect) o->rect()->sizeDelta = {200, 120};
        }
        auto* child = SceneObject::Create("C", a, rect);
        child->transform().setLocalPosition({5, 6, 0});
        child->transform().setLocalRotation(20);
        child->transform().setLocalScale({1.5f, 1.5f, 1});
        Vec3 pos = child->transform().position();
        float rot = child->transform().rotation();
        Vec3 scale = child->transform().lossyScale();
        // These values were just read from the child, so the matrix check is what counts here: it
        // must agree with rotation() before the first move.
        ExpectSameWorld(child->transform(), pos, rot, scale);
        child->SetParent(b);
        ExpectSameWorld(child->transform(), pos, rot, scale);
        child->SetParent(nullptr);
        ExpectSameWorld(child->transform(), pos, rot, scale);
        a->Destroy();
        b->Destroy();
        child->Destroy();
        fx.Step();
      }
    }
  }
}

TEST_F(TransformTest, SettingWorldRotationUnderAMirroredParentReadsBack) {
  auto* p = SceneObject::Create("P");
  p->transform().setLocalScale({-1, 1, 1});
  p->transform().setLocalRotation(30);
  auto* c = SceneObject::Create("C", p);
  c->transform().setRotation(70);
  EXPECT_NEAR(c->transform().rotation(), 70, 1e-4f);
  EXPECT_NEAR(Wrap(MatrixRotation(c->transform()) - 70), 0, 1e-3f);
  // The mirror reverses the child's turning, so world = 30 - local, and a world rotation of 70
  // needs a local one of -40.
  EXPECT_NEAR(c->transform().localRotation(), -40, 1e-4f);
}

TEST_F(TransformTest, DontDestroyOnLoadOnAChildKeepsOnlyThatChild) {
  auto* root = SceneObject::Create("Root");
  root->transform().setLocalPosition({10, 0, 0});
  auto* kept = SceneObject::Create("Kept", root);
  SceneObject::Create("Grandchild", kept);
  // Handles, because the scene load destroys these objects and a plain pointer could not tell.
  Handle<SceneObject> sibling = SceneObject::Create("Sibling", root);
  Handle<SceneObject> rootHandle = root;
  kept->transform().setLocalPosition({1, 0, 0});
  kept->DontDestroyOnLoad();
  fx.scenes.LoadEmptyScene("Next", 1);
  EXPECT_FALSE(rootHandle);
  EXPECT_FALSE(sibling);
  auto* found = SceneObject::Find("/Kept/Grandchild");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->parent()->parent(), nullptr);
  // The child leaves its root but keeps its world place: 10 from the root plus its own 1.
  EXPECT_NEAR(found->parent()->transform().position().x, 11, 1e-4f);
}

}  // namespace
}  // namespace hr
