/*
 * Runs the game with two zoomed pictures and checks when scrolling one carries the other along. A
 * fixture loads the location, enlarges both pictures and looks up their scroll views; its ok flag
 * has to be asserted before they are used. One test goes through simulated pointer input, the
 * other sets the drag flags and the shared panel flag by hand and scrolls a view in code.
 */
#include <gtest/gtest.h>

#include "hud/MouseOverControl.h"
#include "hud/ScrollToFinger.h"
#include "hud/ZoomCanvas.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollRect.h"
#include "play/GameLogicDifference.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// The Garden zoomed in, so that both pictures can scroll.
struct Garden {
  Garden() {
    ok = h.ok() && h.JumpToLocation("Garden", "garden");
    h.Step(10);
    for (const char* side : {"LevelCanvasLeft", "LevelCanvasRight"})
      if (auto* zoom = SceneObject::Find(side)->GetComponent<ZoomCanvas>())
        zoom->SetScaleFactor(zoom->ScaleFactor() * 2);
    h.Step(5);
    left = View("LevelCanvasLeft");
    right = View("LevelCanvasRight");
    // Both views must exist, since the tests dereference them without further checks.
    ok = ok && left && right && GameLogicDifference::Instance;
  }
  static ScrollRect* View(const char* canvas) {
    auto* o = SceneObject::Find(std::string(canvas) + "/Frame/LevelPanel");
    return o ? o->GetComponent<ScrollRect>() : nullptr;
  }
  test::GameHarness h;
  bool ok = false;
  ScrollRect* left = nullptr;
  ScrollRect* right = nullptr;
};

TEST(CoupledViews, DraggingTheRightPictureMovesTheLeftOneWithIt) {
  Garden g;
  ASSERT_TRUE(g.ok);
  const Vec2 before = g.right->normalizedPosition();
  const Vec2 at = test::GameHarness::ScreenCentre(g.right->gameObject());
  bool dragged = false;
  // The flag is sampled while the drag runs, because it is expected to be down again afterwards.
  g.h.Drag(at, at + Vec2{-120, 40}, 10,
           [&] { dragged = dragged || g.right->GetComponent<MouseOverControl>()->dragging; });
  g.h.Step(2);
  EXPECT_TRUE(dragged);
  EXPECT_FALSE(g.right->GetComponent<MouseOverControl>()->dragging);
  // Without this check, two views that never moved would pass the comparisons below.
  EXPECT_NE(g.right->normalizedPosition(), before);
  EXPECT_NEAR(g.left->normalizedPosition().x, g.right->normalizedPosition().x, 1e-4);
  EXPECT_NEAR(g.left->normalizedPosition().y, g.right->normalizedPosition().y, 1e-4);
}

// Only the dragged view, or either while the game moves its picture panel, leads; a view that
// scrolls for any other reason (such as being carried along) never writes back.
TEST(CoupledViews, OnlyTheDraggedViewOrTheMovingPanelLeads) {
  struct Case {
    bool moveLeft;  // which view scrolls; the other may follow
    bool leaderDragged, otherDragged, panelMoving;
    bool follows;
  };
  const Case cases[] = {
      {true, true, false, false, true},   {false, true, false, false, true},
      {true, false, false, false, false}, {false, false, false, false, false},
      {true, false, true, false, false},  {false, false, true, false, false},
      {true, false, false, true, true},   {false, false, false, true, true},
  };
  Garden g;
  ASSERT_TRUE(g.ok);
  float value = 0.2f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.moveLeft ? "left" : "right") << " dragged " << c.leaderDragged << " other "
                 << c.otherDragged << " moving " << c.panelMoving);
    ScrollRect* leader = c.moveLeft ? g.left : g.right;
    ScrollRect* other = c.moveLeft ? g.right : g.left;
    leader->GetComponent<MouseOverControl>()->dragging = c.leaderDragged;
    other->GetComponent<MouseOverControl>()->dragging = c.otherDragged;
    GameLogicDifference::Instance->levelPanelIsMoving = c.panelMoving;
    // Puts the follower at a known place. Where it may lead, this can carry the other view too, so
    // the steps let that settle first.
    other->setNormalizedPosition({0.5f, 0.5f});
    g.h.Step(2);
    // Gives 0.35, 0.5, 0.65, 0.8, 0.2, 0.35 and so on; the cases that must not follow get 0.65 to
    // 0.35, all clear of the follower's 0.5.
    value = value > 0.7f ? 0.2f : value + 0.15f;
    leader->setNormalizedPosition({value, 1 - value});
    g.h.Step(3);
    EXPECT_NEAR(leader->normalizedPosition().x, value, 1e-4);
    // Comparing truth values fails both a missing and an unwanted follow.
    EXPECT_EQ(std::abs(other->normalizedPosition().x - value) < 1e-4, c.follows);
  }
  // The last case leaves the flag set.
  GameLogicDifference::Instance->levelPanelIsMoving = false;
}

}  // namespace
}  // namespace hr
