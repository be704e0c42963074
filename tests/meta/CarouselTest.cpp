/*
 * Drives a CoverFlowScroll frame by frame and checks where its panel comes to rest, which button
 * it picks and how buttons are drawn. Each test builds a Row, changes fields or pushes input,
 * calls fx.Step() so the carousel reacts, then reads the result back. With the centre at 0,
 * centring button i of a 100-unit row puts the panel at x = -100 * i, so -300 means button 3.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "meta/CoverFlowScroll.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/meta/InputScene.h"

namespace hr {
namespace {

// The wheel test multiplies by this, so its expected travel holds only while one fx.Step()
// advances by this much time.
constexpr float kDt = Time::kDefaultFixedStep;

// A row of buttons 100 units wide on a panel, a centre marker at the view's middle, and input
// pushed frame by frame.
struct Row : test::InputScene {
  SceneObject* view = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* centre = nullptr;
  CoverFlowScroll* carousel = nullptr;

  // The carousel must exist before the loop, because Add names each card by the size of
  // buttonsArray and appends to it.
  explicit Row(int buttons = 5, float width = 100) {
    view = SceneObject::Create("SelectLevelScrollView", nullptr, true);
    view->rect()->sizeDelta = {800, 200};
    centre = SceneObject::Create("Center", view, true);
    panel = SceneObject::Create("Panel", view, true);
    carousel = view->AddComponent<CoverFlowScroll>();
    carousel->scrollPanel = panel;
    carousel->center = centre;
    for (int i = 0; i < buttons; ++i) Add(width);
  }
  SceneObject* Add(float width) {
    auto* b =
        SceneObject::Create("Card" + std::to_string(carousel->buttonsArray.size()), panel, true);
    b->rect()->sizeDelta = {width, 100};
    carousel->buttonsArray.emplace_back(b);
    return b;
  }
  SceneObject* button(int i) { return carousel->buttonsArray[static_cast<size_t>(i)].get(); }
  float x() { return panel->rect()->anchoredPosition.x; }
};

TEST(Carousel, ButtonsTurnAndShrinkByTheirDistanceFromTheCentre) {
  struct Case {
    float distance, angle, scale;
  };
  Row r;
  // The angle is -1.5 times the distance, held within 89 degrees either way; the scale is 1 -
  // |distance| / 100, never under 0.4. At -59.3 both are still just inside their limits: 88.95 and
  // 0.407.
  for (auto c : {Case{0, -0.f, 1}, Case{20, -30, 0.8f}, Case{-20, 30, 0.8f}, Case{100, -89, 0.4f},
                 Case{-59.3f, 88.95f, 0.407f}, Case{1000, -89, 0.4f}}) {
    EXPECT_NEAR(r.carousel->AngleFor(c.distance), c.angle, 1e-3) << c.distance;
    EXPECT_NEAR(r.carousel->ScaleFor(c.distance), c.scale, 1e-3) << c.distance;
  }
  // Drawn: 20 units off, 30 degrees narrows the width by its cosine.
  Row near(3, 20);
  near.fx.Step();
  auto scale = near.button(1)->transform().localScale();
  EXPECT_NEAR(scale.y, 0.8f, 1e-4);
  EXPECT_NEAR(scale.x, 0.8f * std::cos(30 * 3.14159265f / 180), 1e-4);
  // Distances are signed, centre minus button: 0 - 2 * 20 = -40 for a button to the right.
  EXPECT_FLOAT_EQ(near.carousel->distance[2], -40);

  // No turning and no shrinking when switched off.
  Row off(3, 20);
  off.carousel->maxAngle = 0;
  off.carousel->minScale = 1;
  off.fx.Step();
  EXPECT_EQ(off.button(2)->transform().localScale(), (Vec3{1, 1, 1}));
  // Turning stays off, so x shows the bare scale: 1 - 40 / 100 = 0.6.
  off.carousel->minScale = 0.4f;
  off.fx.Step();
  EXPECT_NEAR(off.button(2)->transform().localScale().x, 0.6f, 1e-4);
}

TEST(Carousel, TheNearestButtonIsOnTopAndSnapsToTheCentreTheLaterOnATie) {
  Row r;
  // Set before the first step, since that step does the set-up and places the panel at once,
  // without easing.
  r.carousel->startButtonIndex = 2;
  r.fx.Step();
  EXPECT_TRUE(r.carousel->setUp());
  EXPECT_FLOAT_EQ(r.button(3)->rect()->anchoredPosition.x, 300);
  EXPECT_FLOAT_EQ(r.x(), -200);
  EXPECT_EQ(r.carousel->minDistanceButtonIndex, 2);
  EXPECT_EQ(r.panel->children().back(), r.button(2));

  Row tie;
  tie.centre->rect()->anchoredPosition.x = 50;  // halfway between buttons 0 and 1
  tie.fx.Step();
  EXPECT_EQ(tie.carousel->minDistanceButtonIndex, 1);
  EXPECT_EQ(tie.panel->children().back(), tie.button(1));

  // Let go between buttons: the row eases at the player's speed to the nearer one.
  r.carousel->StartDrag();
  // Button 1 is now 30 units from the centre and button 2 is 70, so the row should settle at -100.
  r.panel->rect()->anchoredPosition.x = -130;
  r.fx.Step();
  EXPECT_FLOAT_EQ(r.x(), -130);  // held while dragging
  r.carousel->EndDrug();
  r.fx.Step();
  EXPECT_EQ(r.carousel->minDistanceButtonIndex, 1);
  EXPECT_GT(r.x(), -130);
  EXPECT_LT(r.x(), -105);
  r.fx.Step(60);
  EXPECT_FLOAT_EQ(r.x(), -100);
}

TEST(Carousel, GoToButtonHoldsItsButtonUntilThePlayerMovesAndIgnoresAnIndexOffTheList) {
  Row r(6);
  r.carousel->GoToButton(3);  // as the controller does when the map has loaded
  r.fx.Step(2);
  EXPECT_FLOAT_EQ(r.x(), -300);
  auto kids = r.panel->children();
  std::vector<SceneObject*> order(kids.begin(), kids.end());
  // The same order results from moving buttons 0, 1, 2 and 3 to the end in turn; the last child is
  // the chosen button.
  EXPECT_EQ(order, (std::vector<SceneObject*>{r.button(4), r.button(5), r.button(0), r.button(1),
                                              r.button(2), r.button(3)}));
  // Moved without StartDrag, so the choice made by GoToButton still holds and pulls the row back.
  r.panel->rect()->anchoredPosition.x = -100;  // button 1 nearest now
  r.fx.Step(2);
  EXPECT_EQ(r.carousel->minDistanceButtonIndex, 3);
  EXPECT_FLOAT_EQ(r.x(), -300);

  // Valid indexes are 0 to 5, so -1 and 6 lie just past either end.
  for (int bad : {-1, 6, 99}) {
    r.carousel->GoToButton(bad);
    r.fx.Step(2);
    EXPECT_EQ(r.carousel->minDistanceButtonIndex, 3) << bad;
    EXPECT_FLOAT_EQ(r.x(), -300) << bad;
  }
  // StartDrag gives up the held button, and the nearest one counts again.
  r.carousel->StartDrag();
  r.panel->rect()->anchoredPosition.x = -100;
  r.fx.Step();
  EXPECT_EQ(r.carousel->minDistanceButtonIndex, 1);
}

TEST(Carousel, TheWheelScrollsOnlyWhileItTurnsThenTheRowEases) {
  Row r;
  r.carousel->scrollWithMouse = true;
  // Sets the row up first, so that the wheel's travel is measured from 0.
  r.fx.Step();
  ASSERT_FLOAT_EQ(r.x(), 0);
  r.input.Push(MouseWheelEvent{{0, -5}});  // the axis reads 0.1 a notch: -0.5
  r.fx.Step();
  EXPECT_NEAR(r.x(), kDt * -0.5f * 4000, 1e-3);
  EXPECT_TRUE(r.carousel->scrolling);
  EXPECT_FLOAT_EQ(r.carousel->lerpSpeed, 5);
  float scrolled = r.x();
  r.fx.Step();
  EXPECT_FALSE(r.carousel->scrolling);
  EXPECT_GT(r.x(), scrolled);  // back towards button 0, by a fraction of the gap
  // One frame of easing takes back more than half of the travel.
  EXPECT_LT(r.x(), scrolled * 0.5f);

  Row still;  // without scrollWithMouse the wheel does nothing
  still.fx.Step();
  still.input.Push(MouseWheelEvent{{0, -5}});
  still.fx.Step();
  EXPECT_FLOAT_EQ(still.x(), 0);
  EXPECT_FALSE(still.carousel->scrolling);
}

TEST(Carousel, ButtonsThatComeLaterAreWaitedForAndMeasured) {
  // With no buttons, set-up is put off frame after frame until some appear.
  Row r(0);
  r.fx.Step(3);
  EXPECT_FALSE(r.carousel->setUp());
  r.Add(100);
  r.Add(100);
  r.fx.Step();
  EXPECT_TRUE(r.carousel->setUp());
  EXPECT_EQ(r.carousel->distance.size(), 2u);
  auto* late = r.Add(100);  // the gallery adds its games as they arrive
  // The third slot, 2 * 100. Its distance is then 0 - 200 = -200, far enough for the scale to stop
  // at 0.4; y is checked because turning narrows only x.
  late->rect()->anchoredPosition = {200, 0};
  r.fx.Step();
  ASSERT_EQ(r.carousel->distance.size(), 3u);
  EXPECT_FLOAT_EQ(r.carousel->distance[2], -200);
  EXPECT_NEAR(late->transform().localScale().y, 0.4f, 1e-4);
}

}  // namespace
}  // namespace hr
