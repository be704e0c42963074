/*
 * Checks which graphics a ray through a canvas point reports and in what order, and when a pointer
 * counts as being over an object. SetUp loads two canvases whose boxes overlap on purpose, NamesAt
 * reduces a raycast to object names, and the tests compare those names with the order expected.
 * The last two tests change the loaded objects as they go, so their later expectations build on
 * the earlier steps.
 */
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "tests/ui/event_Fixture.h"

namespace hr::test {
namespace {

class RaycastTest : public UiEventTest {
 protected:
  void SetUp() override {
    json image = json::array({{{"type", "Image"}}});
    json main = CanvasRoot(
        "Main", {Box("Back", {0, 0, 400, 300}, image),
                 // The button pokes out of its masked panel: only the part inside may be hit.
                 Box("Panel", {20, 20, 100, 100}, {{{"type", "Image"}}, {{"type", "Mask"}}},
                     {Box("Button", {10, 60, 60, 80}, image)}),
                 Box("Ghost", {200, 20, 80, 80},
                     {{{"type", "Image"}}, {{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}),
                 Box("Filtered", {300, 20, 80, 80}, image), Box("Low", {200, 200, 80, 80}, image)});
    // Listed first but sorted above the main canvas.
    json over = CanvasRoot("Over", {Box("High", {220, 220, 40, 40}, image)}, 5);
    Load({over, main});
    // Refuses the left half of its rect.
    Get<Graphic>("Main/Filtered")->raycastFilter = [](Vec2 local) { return local.x >= 40; };
  }

  std::vector<std::string> NamesAt(Vec2 canvasPoint) {
    std::vector<std::string> out;
    for (auto& r : EventSystem::current()->RaycastAll(Screen(canvasPoint)))
      out.push_back(r.gameObject->name());
    return out;
  }
};

TEST_F(RaycastTest, HitsRunTopMostFirstAndSkipWhatCannotTakeTheRay) {
  using Names = std::vector<std::string>;
  // Child boxes are placed from their parent's corner, so Button spans y 80 to 160 while Panel's
  // mask ends at 120: y 90 lies in both, y 140 only on the button. Filtered starts at x 300, so x
  // 310 is local 10 and refused, while x 370 is local 70 and accepted.
  struct Case {
    const char* what;
    Vec2 point;
    Names hits;
  } cases[] = {
      {"inside the mask: button over panel over back", {50, 90}, {"Button", "Panel", "Back"}},
      {"the button's part outside its mask", {50, 140}, {"Back"}},
      {"a group that lets rays through", {240, 60}, {"Back"}},
      {"a filter refusing the point", {310, 60}, {"Back"}},
      {"a filter accepting the point", {370, 60}, {"Filtered", "Back"}},
      {"a higher sorting order wins over scene order", {240, 240}, {"High", "Low", "Back"}},
      {"off every graphic", {500, 500}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesAt(c.point), c.hits) << c.what;
}

TEST_F(RaycastTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
  // Each step removes the topmost graphic left at this point by a different means: the object, the
  // component's raycastTarget, then the component itself.
  Find("Over/High")->SetActive(false);
  EXPECT_EQ(NamesAt({240, 240}), (std::vector<std::string>{"Low", "Back"}));
  Get<Graphic>("Main/Low")->raycastTarget = false;
  EXPECT_EQ(NamesAt({240, 240}), (std::vector<std::string>{"Back"}));
  Get<Graphic>("Main/Back")->setEnabled(false);
  EXPECT_TRUE(NamesAt({240, 240}).empty());
}

TEST_F(RaycastTest, PointerOverGameObjectFollowsTheMouseAndTouches) {
  auto* es = EventSystem::current();
  EXPECT_FALSE(es->IsPointerOverGameObject());
  Frame({MouseMoveEvent{Screen({50, 90})}});
  EXPECT_TRUE(es->IsPointerOverGameObject());
  EXPECT_TRUE(es->IsPointerOverGameObject(PointerEventData::kMouseLeft));
  // Ghost lets rays through, so once Back is disabled nothing at (240, 60) can take the pointer.
  Get<Graphic>("Main/Back")->setEnabled(false);
  Frame({MouseMoveEvent{Screen({240, 60})}});
  EXPECT_FALSE(es->IsPointerOverGameObject());
  Frame({TouchEvent{3, TouchPhase::Began, Screen({240, 240})}});
  EXPECT_TRUE(es->IsPointerOverGameObject(3));
  EXPECT_FALSE(es->IsPointerOverGameObject(4));
}

}  // namespace
}  // namespace hr::test
