/*
 * Checks where layout groups put their children and how a size fitter follows its content. The
 * table cases build a parent with items, let a setup function add the group, force a rebuild and
 * compare each child's rect. The other tests cover children left out of the layout, and a fitted
 * column that is resized by scene steps instead of a forced rebuild.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/ui/draw_Fixture.h"

namespace hr::test {
namespace {

// A child's rect in its parent: x from the parent's left edge, y from its top edge (down).
Rect FromTopLeft(const RectTransform& child) {
  // The parent must be a RectTransform, as the static cast does not check it.
  const auto* parent = static_cast<const RectTransform*>(child.parent());
  Rect pr = parent->rect(), r = child.rect();
  Vec3 p = child.localPosition();
  // Each rect is relative to its own pivot, so the child's position is added before comparing
  // edges. In a parent 100 high with its pivot at the bottom, a child whose top is at 95 gets y 5.
  return {p.x + r.xMin() - pr.xMin(), pr.yMax() - (p.y + r.yMax()), r.width, r.height};
}

class LayoutTest : public UiDrawTest {
 protected:
  LayoutTest() { canvas = MakeCanvas(); }
  SceneObject* Parent(Vec2 size) {
    auto* p = Box("Group", &canvas->gameObject(), {0, 0, size.x, size.y});
    return p;
  }
  // The preferred size goes into the LayoutElement and the own size into sizeDelta, so the result
  // shows which of them the group used: 50x30 or 40x40 in the table below.
  static std::vector<RectTransform*> Children(SceneObject& parent, int n, Vec2 preferred,
                                              Vec2 own = {40, 40}) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) {
      auto* c = SceneObject::Create("Item" + std::to_string(i), &parent, true);
      c->rect()->sizeDelta = own;
      auto* e = c->AddComponent<LayoutElement>();
      e->preferredWidth = preferred.x;
      e->preferredHeight = preferred.y;
      out.push_back(c->rect());
    }
    return out;
  }
  Canvas* canvas;
};

struct Case {
  const char* name;
  Vec2 parentSize;
  int children;
  // Runs after the children exist, so it can change them as well as add the group.
  std::function<void(SceneObject&)> setup;
  std::vector<Rect> expected;  // x, y from the parent's top-left, width, height
};

TEST_F(LayoutTest, GroupsPlaceAndSizeChildren) {
  // These helpers return the group so that a case can change single settings. Height expansion is
  // not touched here, and the first case expects children 100 - 5 - 5 = 90 high.
  auto horizontal = [](SceneObject& o) {
    auto* g = o.AddComponent<HorizontalLayoutGroup>();
    g->padding = {10, 10, 5, 5};
    g->spacing = 10;
    g->childForceExpandWidth = false;
    return g;
  };
  auto vertical = [](SceneObject& o) {
    auto* g = o.AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 10, 10, 10};
    g->spacing = 5;
    g->childForceExpandWidth = false;
    // Without height expansion the items stay 30 high and follow each other in steps of 30 + 5 =
    // 35: y 10, 45, 80.
    g->childForceExpandHeight = false;
    return g;
  };
  auto grid = [](SceneObject& o) {
    auto* g = o.AddComponent<GridLayoutGroup>();
    g->padding = {10, 10, 10, 10};
    // Cells repeat every 50 + 10 = 60 across and 40 + 5 = 45 down, starting at the padding of 10.
    g->cellSize = {50, 40};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    return g;
  };
  // The 190 is made of 3 x 50 preferred width, 2 x 10 spacing and 2 x 10 padding.
  const float third = 110.f / 3;  // 300 - 190 of surplus shared by three flexible children
  // In "grid, from the lower right" the corner is that of the block of cells, not of the parent:
  // the first item takes the third column of the second row at (130, 55), and the fourth moves up
  // to (130, 10).
  const std::vector<Case> cases = {
      {"horizontal, left",
       {300, 100},
       3,
       [&](SceneObject& o) { horizontal(o); },
       {{10, 5, 50, 90}, {70, 5, 50, 90}, {130, 5, 50, 90}}},
      {"horizontal, centred, heights not expanded",
       {300, 100},
       3,
       [&](SceneObject& o) {
         // The row is 170 wide in the 280 inside the padding, so it starts at 10 + 55 = 65. An
         // item 30 high in 90 starts at 5 + 30 = 35.
         auto* g = horizontal(o);
         g->childAlignment = TextAnchor::MiddleCenter;
         g->childForceExpandHeight = false;
       },
       {{65, 35, 50, 30}, {125, 35, 50, 30}, {185, 35, 50, 30}}},
      {"horizontal, expanded",
       {300, 100},
       3,
       [&](SceneObject& o) { horizontal(o)->childForceExpandWidth = true; },
       {{10, 5, 50 + third, 90},
        {70 + third, 5, 50 + third, 90},
        {130 + 2 * third, 5, 50 + third, 90}}},
      {"horizontal, own sizes kept",
       {300, 100},
       3,
       [&](SceneObject& o) {
         // Without control over their size the children stay 40 wide, so they are 40 + 10 = 50
         // apart.
         auto* g = horizontal(o);
         g->childControlWidth = g->childControlHeight = false;
       },
       {{10, 5, 40, 40}, {60, 5, 40, 40}, {110, 5, 40, 40}}},
      {"horizontal, squeezed to minimum",
       {100, 100},
       2,
       [&](SceneObject& o) {
         horizontal(o);
         // The 80 inside the padding less 10 of spacing leaves 70 for two children: 35 each,
         // between the minimum of 20 and the preferred 50.
         for (auto* e : o.GetComponentsInChildren<LayoutElement>()) e->minWidth = 20;
       },
       {{10, 5, 35, 90}, {55, 5, 35, 90}}},
      {"vertical, upper right",
       {100, 300},
       3,
       [&](SceneObject& o) { vertical(o)->childAlignment = TextAnchor::UpperRight; },
       {{40, 10, 50, 30}, {40, 45, 50, 30}, {40, 80, 50, 30}}},
      {"vertical, width expanded",
       {100, 300},
       2,
       [&](SceneObject& o) { vertical(o)->childForceExpandWidth = true; },
       {{10, 10, 80, 30}, {10, 45, 80, 30}}},
      {"grid, three columns",
       {300, 200},
       5,
       [&](SceneObject& o) { grid(o); },
       {{10, 10, 50, 40}, {70, 10, 50, 40}, {130, 10, 50, 40}, {10, 55, 50, 40}, {70, 55, 50, 40}}},
      {"grid, from the lower right",
       {300, 200},
       4,
       [&](SceneObject& o) { grid(o)->startCorner = GridLayoutGroup::Corner::LowerRight; },
       {{130, 55, 50, 40}, {70, 55, 50, 40}, {10, 55, 50, 40}, {130, 10, 50, 40}}},
      {"grid, two rows filled by column",
       {300, 200},
       3,
       [&](SceneObject& o) {
         // Filling runs down the two rows first, so the third item opens a new column at x 70.
         auto* g = grid(o);
         g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
         g->constraintCount = 2;
         g->startAxis = GridLayoutGroup::Axis::Vertical;
       },
       {{10, 10, 50, 40}, {10, 55, 50, 40}, {70, 10, 50, 40}}},
      {"grid, flexible and centred",
       {200, 200},
       4,
       [&](SceneObject& o) {
         // Three cells take 170 of the 180 inside the padding and a fourth would need 230.
         // Centring leaves 5 on either side, so x starts at 15, and the short second row starts
         // there too.
         auto* g = grid(o);
         g->constraint = GridLayoutGroup::Constraint::Flexible;  // three fit in 200
         g->childAlignment = TextAnchor::UpperCenter;
       },
       {{15, 10, 50, 40}, {75, 10, 50, 40}, {135, 10, 50, 40}, {15, 55, 50, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = Parent(c.parentSize);
    auto kids = Children(*parent, c.children, {50, 30});
    c.setup(*parent);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent->rect());
    // Stops the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(kids.size(), c.expected.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE(i);
      Rect got = FromTopLeft(*kids[i]), want = c.expected[i];
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.width, want.width, 1e-3f);
      EXPECT_NEAR(got.height, want.height, 1e-3f);
    }
    // The old group is destroyed and the scene stepped before the next case builds its own.
    parent->Destroy();
    fx.Step(1);
  }
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoPlace) {
  SceneObject* parent = Parent({300, 100});
  auto kids = Children(*parent, 3, {50, 30});
  kids[0]->gameObject().GetComponent<LayoutElement>()->ignoreLayout = true;
  kids[1]->gameObject().SetActive(false);
  parent->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent->rect());
  // At x 0 neither of the other two has taken up room; a counted one would push this child right
  // by its width of 50.
  EXPECT_NEAR(FromTopLeft(*kids[2]).x, 0, 1e-3f);
  // The ignored child keeps its own 40x40 instead of the preferred 50x30.
  EXPECT_EQ(kids[0]->sizeDelta, (Vec2{40, 40}));
}

TEST_F(LayoutTest, ContentSizeFitterFollowsContentEveryFrame) {
  // A scroll view's content: a column that grows with its items.
  SceneObject* viewport = Parent({200, 100});
  auto* content = SceneObject::Create("Content", viewport, true);
  RectTransform* rt = content->rect();
  // Anchored along the viewport's top edge with the pivot at the top, the content takes the
  // viewport's width and grows downwards.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 10};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->padding = {0, 0, 10, 10};
  column->spacing = 5;
  column->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  Children(*content, 3, {50, 40});
  fx.Step(1);
  EXPECT_NEAR(rt->rect().height, 20 + 3 * 40 + 2 * 5, 1e-3f);
  EXPECT_NEAR(rt->rect().width, 200, 1e-3f);  // the unfitted axis keeps its anchors

  Children(*content, 1, {50, 40});
  fx.Step(1);
  EXPECT_NEAR(rt->rect().height, 20 + 4 * 40 + 3 * 5, 1e-3f);

  content->GetComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::MinSize;
  // The column has no side padding, so its minimum width is that of its widest child: 70 in place
  // of the stretched 200.
  for (auto* e : content->GetComponentsInChildren<LayoutElement>()) e->minWidth = 70;
  fx.Step(1);
  EXPECT_NEAR(rt->rect().width, 70, 1e-3f);
}

}  // namespace
}  // namespace hr::test
