/*
 * Checks how an item adapts to the size of the scene art: which zoom factor it takes, which of its
 * measures are multiplied by it, and how a panorama wrap shifts a move in progress. Most items
 * come from Picture, whose box, label inset and text size are round numbers, so a factor of 2 is
 * easy to see. Scaling happens on activation and again on each screen change, but not when
 * Initialize is merely called twice.
 */
#include <optional>

#include <gtest/gtest.h>

#include "core/GUIParameters.h"
#include "platform/ui/Text.h"
#include "tests/scripting/ActionFakes.h"
#include "tests/scripting/ScriptFixture.h"
#include "tests/scripting/StoryFakes.h"

namespace hr {
namespace {

class KeypointZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.StartManager();
    run.LoadScene("Attic");
  }
  void Art(float zoom) {
    auto* art = SceneObject::Create("BackgroundArt", nullptr, true);
    // The width of 2000 is what the panorama case expects to find in backWidth.
    art->rect()->sizeDelta = {2000, 1000};
    art->AddComponent<test::FakeArt>()->zoom = zoom;
  }
  // A picture of 100 x 50 with a text child inset by (10, 4), made under `parent`.
  AnimatedItemController* Picture(SceneObject* parent = nullptr) {
    auto* o = SceneObject::Create("picture", parent, true);
    // The box and the label are built while the object is inactive, because activation is the
    // moment they are scaled.
    o->SetActive(false);
    o->rect()->sizeDelta = {100, 50};
    auto* label = SceneObject::Create("label", o, true);
    label->rect()->anchorMin = {0, 0};
    label->rect()->anchorMax = {1, 1};
    label->rect()->setOffsetMin({10, 4});
    // The maximum offset counts from the top right corner, so an inset of (10, 4) is negative
    // here.
    label->rect()->setOffsetMax({-10, -4});
    label->AddComponent<Text>()->resizeTextMaxSize = 40;
    auto* a = o->AddComponent<AnimatedItemController>();
    a->text = label;
    o->SetActive(true);
    return a;
  }
  static Vec2 Size(AnimatedItemController& a) { return a.gameObject().rect()->sizeDelta; }
  static Vec2 Inset(AnimatedItemController& a) { return a.text->rect()->offsetMin(); }
  static int TextMax(AnimatedItemController& a) {
    return a.text->GetComponent<Text>()->resizeTextMaxSize;
  }

  test::ScriptDisk disk;
  test::ScriptRun run{disk};
};

TEST_F(KeypointZoomTest, TheScaleFactorFollowsTheSceneKind) {
  struct Case {
    const char* name;
    bool underPlayer, panorama, puzzle;
    std::optional<float> art;
    float kZoom;
    Vec2 size, inset;
    int textMax;
    float backWidth;
  };
  // Art with zoom 2 doubles different things in each scene: level art doubles box, inset and text,
  // a panorama leaves the box alone, and a puzzle leaves the inset alone. Under a player, or
  // without art, the factor is 1 and nothing changes.
  const Case cases[] = {
      {"story element", true, false, false, 2.f, 1, {100, 50}, {10, 4}, 40, 0},
      {"level art", false, false, false, 2.f, 2, {200, 100}, {20, 8}, 80, 0},
      {"panorama", false, true, false, 2.f, 2, {100, 50}, {20, 8}, 80, 2000},
      {"puzzle", false, false, true, 2.f, 2, {200, 100}, {10, 4}, 80, 0},
      {"panorama without art", false, true, false, std::nullopt, 1, {100, 50}, {10, 4}, 40, 0},
      {"nothing", false, false, false, std::nullopt, 1, {100, 50}, {10, 4}, 40, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the scene afresh so that each case builds its own art, panorama and panel.
    run.LoadScene("Attic");
    test::FakePlay play;
    play.puzzle = c.puzzle;
    if (c.art) Art(*c.art);
    if (c.panorama) SceneObject::Create("Panorama")->AddComponent<test::FakePanorama>();
    SceneObject* panel = nullptr;
    if (c.underPlayer) {
      panel = SceneObject::Create("Panel", nullptr, true);
      panel->AddComponent<test::FakePlayer>();
    }
    auto* a = Picture(panel);
    EXPECT_EQ(a->kZoom, c.kZoom);
    EXPECT_EQ(Size(*a), c.size);
    EXPECT_EQ(Inset(*a), c.inset);
    EXPECT_EQ(TextMax(*a), c.textMax);
    EXPECT_EQ(a->backWidth, c.backWidth);
    EXPECT_EQ(a->isPanorama, c.panorama && !c.underPlayer);
  }
}

TEST_F(KeypointZoomTest, ASecondInitialisationDoesNotScaleAgainButEveryScreenChangeDoes) {
  auto* gui = SceneObject::Create("Screen")->AddComponent<GUIParameters>();
  Art(2);
  auto* a = Picture();
  ASSERT_EQ(Size(*a), (Vec2{200, 100}));
  a->Initialize();
  EXPECT_EQ(Size(*a), (Vec2{200, 100}));
  // The factor is applied to the current size, not to the original one: 200 x 100 becomes 400 x
  // 200.
  gui->ScreenSizeChanged.Raise(gui, ScreenSizeEventArgs{1920, 1080, 160});
  EXPECT_EQ(Size(*a), (Vec2{400, 200}));
  a->gameObject().Destroy();
  // The step lets the destruction finish. The item must have left the event by then, or the next
  // Raise would call into a destroyed object.
  run.Step();
  gui->ScreenSizeChanged.Raise(gui, ScreenSizeEventArgs{1920, 1080, 160});  // no one follows now
}

TEST_F(KeypointZoomTest, ThePanoramaWrapShiftsTheRunningMoveByWholePeriods) {
  struct Case {
    float backWidth, multiplier, kZoom, x, startX;
    float offset;  // positionOffset afterwards, from 7
    float shift;   // of toPosition.x and fromPosition.x
  };
  // With a period of 1000, x 2100 is 2.1 periods and rounds to 2, so the offset becomes 2000. Both
  // ends of the move shift by the change, 2000 - 7 = 1993. The change is multiplied by kZoom: in
  // the fourth row (500 - 7) * 2 = 986. A width, multiplier or zoom of zero leaves everything as
  // it was.
  const Case cases[] = {
      {1000, 1, 1, 2100, 0, 2000, 1993},
      {1000, 1, 1, 2500, 0, 2000, 1993},  // halves go to the even number
      {1000, 1, 1, 3500, 0, 4000, 3993},
      {1000, 0.5f, 2, 1200, 100, 500, 986},
      {0, 1, 1, 2100, 0, 7, 0},
      {1000, 0, 1, 2100, 0, 7, 0},
      {1000, 1, 0, 2100, 0, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.backWidth << " " << c.multiplier << " " << c.kZoom);
    auto* a = test::Animated("boat", "<object/>");
    a->backWidth = c.backWidth;
    a->kZoom = c.kZoom;
    a->startPosition = {c.startX, 0, 0};
    a->positionOffset = 7;
    a->toPosition = {5, 1, 0};
    a->fromPosition = {3, 1, 0};
    a->gameObject().rect()->anchoredPosition = {c.x, 0};
    a->PositionOffset(c.multiplier);
    EXPECT_FLOAT_EQ(a->positionOffset, c.offset);
    EXPECT_FLOAT_EQ(a->toPosition.x, 5 + c.shift);
    EXPECT_FLOAT_EQ(a->fromPosition.x, 3 + c.shift);
    // The wrap is horizontal only, so y keeps its value.
    EXPECT_EQ(a->toPosition.y, 1);
    a->gameObject().Destroy();
  }
}

}  // namespace
}  // namespace hr
