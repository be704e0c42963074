#include <gtest/gtest.h>

#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

// Refuses the left half of the screen and notes which camera it was asked for.
class LeftHalfRefused : public Component, public IRaycastFilter {
 public:
  static inline int asked = 0;
  static inline Camera* lastCamera = nullptr;
  bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) override {
    ++asked;
    lastCamera = eventCamera;
    return screenPoint.x >= 200;
  }
};

// World sprites of 1x1 unit under a camera showing 100 pixels a unit, the screen's centre at the
// world's origin: "Card" covers screen x 150..250, "Top" (drawn later) x 200..300, both y 100..200;
// "Decor" takes no rays; "Shape" is a triangle below them. A UI button lies over part of "Top".
class WorldEventTest : public UiEventTest {
 protected:
  void SetUp() override {
    auto sprite = [](const std::string& name, Vec2 at, int order, bool target) {
      return json{
          {"name", name},
          {"position", {at.x, at.y, 0}},
          {"components",
           {{{"type", "SpriteRenderer"}, {"sortingOrder", order}, {"raycastTarget", target}},
            {{"type", "EventProbe"}}}}};
    };
    json camera = {{"name", "Main Camera"},
                   {"components", {{{"type", "Camera"}, {"orthographicSize", 1.5}}}}};
    json side = {{"name", "Side"},
                 {"position", {10, 0, 0}},
                 {"components", {{{"type", "Camera"}, {"orthographicSize", 1.5}, {"depth", 1}}}}};
    json shape = {
        {"name", "Shape"},
        {"position", {0, -1, 0}},
        {"components",
         {{{"type", "MeshRenderer"}, {"raycastTarget", true}}, {{"type", "EventProbe"}}}}};
    json ui = CanvasRoot(
        "UI", {Box("Button", {220, 130, 60, 40}, {{{"type", "Image"}}, {{"type", "EventProbe"}}})});
    Load({camera, side, sprite("Card", {0, 0}, 0, true), sprite("Top", {0.5f, 0}, 1, true),
          sprite("Decor", {-1.2f, 0}, 0, false), sprite("Far", {10, 0}, 0, true), shape, ui});
    auto picture = Sprite::FromImage(std::make_shared<Image>(100, 100), "card");
    for (auto name : {"Card", "Top", "Decor", "Far"})
      Get<SpriteRenderer>(name)->sprite.sprite = picture;
    Mesh& mesh = Get<MeshRenderer>("Shape")->mesh;
    mesh.vertices = {{-0.5f, -0.4f, 0}, {0.5f, -0.4f, 0}, {0, 0.4f, 0}, {0, 0, 0}, {0, 0, 0}};
    mesh.triangles = {0, 1, 2, 3, 4, 3};  // the second folded flat, as an unused particle is
    sideCamera = Find("Side");
    sideCamera->SetActive(false);
    EventProbe::log.clear();
    LeftHalfRefused::asked = 0;
  }

  std::vector<std::string> NamesAt(Vec2 screen) {
    std::vector<std::string> out;
    for (auto& r : EventSystem::current()->RaycastAll(screen)) out.push_back(r.gameObject->name());
    return out;
  }

  SceneObject* sideCamera = nullptr;  // a second camera, off until a test wants it
};

using Names = std::vector<std::string>;

TEST_F(WorldEventTest, WorldSpritesAndMeshesTakeRaysInDrawOrderUnderTheUi) {
  struct Case {
    const char* what;
    Vec2 screen;
    Names hits;
  } cases[] = {
      {"one sprite", {175, 150}, {"Card"}},
      {"the later drawn first", {225, 110}, {"Top", "Card"}},
      {"the UI over the world", {225, 150}, {"Button", "Top", "Card"}},
      {"a sprite that takes no rays", {80, 150}, {}},
      {"inside the triangle", {200, 250}, {"Shape"}},
      {"inside the mesh bounds but off its triangle", {245, 215}, {}},
      {"off everything", {390, 290}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesAt(c.screen), c.hits) << c.what;

  auto hits = EventSystem::current()->RaycastAll({175, 150});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].camera.get(), Get<Camera>("Main Camera"));
  EXPECT_EQ(hits[0].renderer.get(), Get<SpriteRenderer>("Card"));
  EXPECT_NEAR(hits[0].worldPosition.x, -0.25f, 1e-4f);

  // A camera above that clears the screen hides the world below it; one that only clears depth
  // shows both, its own objects first.
  sideCamera->SetActive(true);
  EXPECT_EQ(NamesAt({200, 150}), (Names{"Far"}));
  Get<Camera>("Side")->clearFlags = CameraClearFlags::Depth;
  EXPECT_EQ(NamesAt({200, 150}), (Names{"Far", "Top", "Card"}));
}

TEST_F(WorldEventTest, TapsPressesAndDragsReachWorldObjectsAsTheyReachTheUi) {
  MouseClick({175, 150});
  EXPECT_EQ(EventProbe::log,
            (Names{"Card:enter", "Card:down", "Card:init", "Card:up", "Card:click"}));

  EventProbe::log.clear();
  Frame({MouseButtonEvent{0, true, {260, 110}}});
  Frame({MouseMoveEvent{{290, 110}}});
  Frame({MouseButtonEvent{0, false, {290, 110}}});
  EXPECT_EQ(EventProbe::log, (Names{"Card:exit", "Top:enter", "Top:down", "Top:init", "Top:begin",
                                    "Top:drag", "Top:up", "Top:end"}));

  EventProbe::log.clear();
  Tap({200, 250}, 3);
  EXPECT_EQ(EventProbe::log, (Names{"Shape:enter", "Shape:down", "Shape:init", "Shape:up",
                                    "Shape:click", "Shape:exit"}));
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

// A component beside the picture decides where the object takes rays, for UI and world alike.
TEST_F(WorldEventTest, FilterComponentsOnTheHitObjectAreAsked) {
  auto* onCard = Find("Card")->AddComponent<LeftHalfRefused>();
  Find("UI/Button")->AddComponent<LeftHalfRefused>();
  EXPECT_EQ(NamesAt({175, 150}), (Names{}));
  EXPECT_EQ(LeftHalfRefused::lastCamera, Get<Camera>("Main Camera"));
  EXPECT_EQ(NamesAt({210, 110}), (Names{"Top", "Card"}));
  EXPECT_EQ(NamesAt({225, 150}), (Names{"Button", "Top", "Card"}));
  EXPECT_EQ(LeftHalfRefused::lastCamera, Get<Camera>("Main Camera"));

  Find("UI/Button")->GetComponent<LeftHalfRefused>()->setEnabled(false);
  onCard->setEnabled(false);
  LeftHalfRefused::asked = 0;
  EXPECT_EQ(NamesAt({175, 150}), (Names{"Card"})) << "a disabled filter has no say";
  EXPECT_EQ(LeftHalfRefused::asked, 0);

  onCard->setEnabled(true);
  MouseClick({175, 150});
  EXPECT_EQ(EventProbe::log, (Names{}));
}

}  // namespace
}  // namespace hr::test
