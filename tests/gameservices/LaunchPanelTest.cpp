/*
 * Loads a small launch promotion panel from JSON and checks what its component does once the scene
 * is running. One test compares the tablet and phone layouts, the other turns the promotion on and
 * off through the remote config. Each pass builds its own disk and run, so no flag or stored value
 * carries over to the next. What differs is set up before the scene loads, and the checks follow
 * two frames later.
 */
#include <gtest/gtest.h>

#include "core/GUIParameters.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

// The panel's parts at phone places, each with a size of its own that the tablet layout drops.
constexpr const char* kScene = R"({"objects": [
  {"name": "Panel", "rect": {}, "components": [{"type": "LaunchCrossPromoManager",
    "topPanel": "Panel/Top", "scrollPanel": "Panel/Scroll", "scrollView": "Panel/Scroll/View",
    "bottomText": "Panel/Text", "bottomImage": "Panel/Image"}], "children": [
    {"name": "Top", "rect": {"anchors": [0, 0.9, 1, 1], "sizeDelta": [5, 5]}},
    {"name": "Scroll", "rect": {"anchors": [0, 0.2, 1, 0.9], "sizeDelta": [5, 5]}, "children": [
      {"name": "View", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [5, 5]}, "children": [
        {"name": "Grid", "rect": {}, "components": [{"type": "GridLayoutGroup",
          "cellSize": [240, 300], "constraint": "FixedColumnCount", "constraintCount": 4}]}]}]},
    {"name": "Text", "rect": {"anchors": [0.2, 0, 0.7, 0.2], "sizeDelta": [5, 5]}},
    {"name": "Image", "rect": {"anchors": [0, 0, 0.1, 0.2], "sizeDelta": [5, 5]}}]}]})";

struct Anchors {
  const char* path;
  Vec2 min, max;
};

TEST(LaunchPanel, OnATabletItsPartsFollowNewAnchorsAndTheGridHasSmallerCellsInTwos) {
  for (bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "tablet" : "phone");
    test::Disk disk;
    test::CoreRun run(disk);
    // GUIParameters has to be among the controller's components, as the next statement writes
    // through its Instance.
    run.StartController({}, R"({"type": "GUIParameters"})");
    // Set before the load, so the panel finds the right value whichever of its callbacks reads it.
    GUIParameters::Instance->isTablet = tablet;
    run.fx.LoadJson(kScene, "PreMenu", 0);
    run.Step(2);
    const std::vector<Anchors> expected =
        tablet ? std::vector<Anchors>{{"Panel/Top", {0, 0.85f}, {1, 1}},
                                      {"Panel/Scroll", {0, 0.2f}, {1, 0.85f}},
                                      {"Panel/Scroll/View", {0, 0.1f}, {1, 1}},
                                      {"Panel/Text", {0.2f, 0}, {0.9f, 0.1f}},
                                      {"Panel/Image", {0, 0}, {0.15f, 0.1f}}}
               : std::vector<Anchors>{{"Panel/Top", {0, 0.9f}, {1, 1}},
                                      {"Panel/Scroll", {0, 0.2f}, {1, 0.9f}},
                                      {"Panel/Scroll/View", {0, 0}, {1, 1}},
                                      {"Panel/Text", {0.2f, 0}, {0.7f, 0.2f}},
                                      {"Panel/Image", {0, 0}, {0.1f, 0.2f}}};
    for (const auto& e : expected) {
      SCOPED_TRACE(e.path);
      auto* r = SceneObject::Find(e.path)->rect();
      EXPECT_FLOAT_EQ(r->anchorMin.x, e.min.x);
      EXPECT_FLOAT_EQ(r->anchorMin.y, e.min.y);
      EXPECT_FLOAT_EQ(r->anchorMax.x, e.max.x);
      EXPECT_FLOAT_EQ(r->anchorMax.y, e.max.y);
      // The 5 written in the scene must survive on a phone, which shows that the layout is left
      // alone there; on a tablet the parts must fill their anchors exactly.
      EXPECT_FLOAT_EQ(r->sizeDelta.x, tablet ? 0 : 5);
      EXPECT_FLOAT_EQ(r->sizeDelta.y, tablet ? 0 : 5);
    }
    // No field of the component names the grid, so the panel has to find it by itself.
    auto* grid = SceneObject::Find("Panel/Scroll/View/Grid")->GetComponent<GridLayoutGroup>();
    EXPECT_FLOAT_EQ(grid->cellSize.x, tablet ? 180 : 240);
    // Both sides shrink to three quarters, 240 to 180 and 300 to 225, so the cells keep their 4:5
    // shape.
    EXPECT_FLOAT_EQ(grid->cellSize.y, tablet ? 225 : 300);
    EXPECT_EQ(grid->constraintCount, tablet ? 2 : 4);
  }
}

TEST(LaunchPanel, SwitchesItselfOffWhenPromotionIsOff) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "showPromo on" : "showPromo off");
    test::Disk disk;
    // The switch is the text "true" or "false", not a JSON boolean.
    disk.WriteRemote(shown ? R"({"showPromo": "true"})" : R"({"showPromo": "false"})");
    test::CoreRun run(disk);
    run.StartController({}, R"({"type": "GUIParameters"})");
    run.fx.LoadJson(kScene, "PreMenu", 0);
    run.Step(2);
    EXPECT_EQ(SceneObject::Find("Panel") != nullptr, shown);
  }
}

}  // namespace
}  // namespace hr
