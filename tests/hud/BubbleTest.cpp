#include <gtest/gtest.h>

#include <memory>

#include "core/AppController.h"
#include "hud/PopupInfoBubbleManager.h"
#include "platform/base/Image.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "scripting/GPAct.h"
#include "scripting/GamePlayManager.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TestScreen.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

using Arrow = PopupInfoBubbleManager::BubbleArrowPosition;

std::shared_ptr<Sprite> Picture(int w, int h) {
  return Sprite::FromImage(std::make_shared<Image>(w, h));
}

// One bubble beside its target on a 1280x720 overlay canvas (world units are screen pixels), with
// eight 400x200 pictures and a template picture of 300x100.
struct BubbleScene {
  explicit BubbleScene(Vec2 targetAt = {640, 300}, Vec2 picture = {300, 100}) {
    Canvas::SetScreenSize({1280, 720});
    fx.LoadJson(R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "Row", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]},
        "children": [
          {"name": "Target", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0.3, 0.2],
             "sizeDelta": [100, 40]}},
          {"name": "Bubble", "rect": {"sizeDelta": [320, 110]},
           "components": [{"type": "Image"}, {"type": "PopupInfoBubbleManager",
             "bubbleSizeMultiplier": 0.5, "localScale": 0.8}],
           "children": [{"name": "Label", "rect": {"anchors": [0.2, 0.2, 0.8, 0.8],
             "sizeDelta": [10, 10]}, "components": [{"type": "Text"}]}]}]}]}]})");
    fx.Step();
    target = SceneObject::Find("Canvas/Row/Target");
    bubble = SceneObject::Find("Canvas/Row/Bubble");
    target->rect()->anchoredPosition = targetAt;
    manager = bubble->GetComponent<PopupInfoBubbleManager>();
    image = bubble->GetComponent<UIImage>();
    image->SetSprite(picture.x > 0 || picture.y > 0 ? Picture(int(picture.x), int(picture.y))
                                                    : std::make_shared<Sprite>());
    for (SpriteRef* s : Sprites()) s->sprite = Picture(400, 200);
  }
  ~BubbleScene() { Canvas::SetScreenSize({}); }
  std::vector<SpriteRef*> Sprites() {
    auto& m = *manager;
    return {&m.centerBottomSprite, &m.centerTopSprite,   &m.leftSprite,    &m.rightSprite,
            &m.leftBottomSprite,   &m.rightBottomSprite, &m.leftTopSprite, &m.rightTopSprite};
  }
  // A point of the target's rect in fractions of it, in world (screen) units.
  Vec2 TargetPoint(Vec2 f) const {
    Vec3 c[4];
    target->rect()->GetWorldCorners(c);
    return {c[0].x + (c[2].x - c[0].x) * f.x, c[0].y + (c[2].y - c[0].y) * f.y};
  }
  void Create(int position, float scale = -1, float hide = 0) {
    manager->CreatePopupBubble(target, "bubble_key", hide, position, scale, false);
  }

  test::SceneFixture fx;
  SceneObject* target = nullptr;
  SceneObject* bubble = nullptr;
  PopupInfoBubbleManager* manager = nullptr;
  UIImage* image = nullptr;
};

struct Placement {
  Vec2 pivot;
  int sprite;  // index into BubbleScene::Sprites
  Vec4 area;
  Vec2 edge;  // the target point, in fractions of the target's rect
};

void ExpectPlaced(BubbleScene& s, const Placement& want) {
  auto* r = s.bubble->rect();
  EXPECT_EQ(r->pivot, want.pivot);
  EXPECT_EQ(s.image->sprite.get(), s.Sprites()[want.sprite]->get());
  auto* label = s.bubble->FindChild("Label")->rect();
  EXPECT_EQ(label->anchorMin, (Vec2{want.area.x, want.area.y}));
  EXPECT_EQ(label->anchorMax, (Vec2{want.area.z, want.area.w}));
  EXPECT_EQ(label->offsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(label->offsetMax(), (Vec2{0, 0}));
  const Vec2 at = s.TargetPoint(want.edge), pos = s.bubble->transform().position();
  EXPECT_NEAR(pos.x, at.x, 1e-3);
  EXPECT_NEAR(pos.y, at.y, 1e-3);
}

const Vec4 kTextTop{0.1f, 0.35f, 0.9f, 0.9f}, kTextBottom{0.1f, 0.1f, 0.9f, 0.65f},
    kTextLeft{0.075f, 0.225f, 0.875f, 0.775f}, kTextRight{0.125f, 0.225f, 0.925f, 0.775f};
const Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kRight{1, 0.5f}, kLeft{0, 0.5f};

TEST(Bubble, EachFixedPositionTakesItsPivotPictureTextAreaAndTargetPoint) {
  const Placement cases[] = {
      {{0.5f, 0}, 0, kTextTop, kTop},         {{0.5f, 1}, 1, kTextBottom, kBottom},
      {{0, 0.5f}, 2, kTextRight, kRight},     {{1, 0.5f}, 3, kTextLeft, kLeft},
      {{0.091f, 0}, 4, kTextTop, kTop},       {{0.909f, 0}, 5, kTextTop, kTop},
      {{0.091f, 1}, 6, kTextBottom, kBottom}, {{0.909f, 1}, 7, kTextBottom, kBottom}};
  for (int position = 0; position < 8; ++position) {
    SCOPED_TRACE(position);
    BubbleScene s;
    s.Create(position);
    ExpectPlaced(s, cases[position]);
    EXPECT_EQ(s.manager->thisText.get(), s.bubble->FindChild("Label"));
    EXPECT_EQ(s.bubble->FindChild("Label")->GetComponent<Text>()->text, "bubble_key");
  }
}

// Automatic placement by where the target stands: near a side the arrow moves to that end, high
// up the bubble goes below. Values outside 0 to 7 place the same way.
TEST(Bubble, AutomaticPlacementPicksTheSideAndTheEndFromTheScreen) {
  struct Case {
    Vec2 at;
    int position;
    Placement want;
  };
  const Case cases[] = {
      {{30, 100}, 8, {{0.091f, 0}, 4, kTextTop, kTop}},
      {{640, 100}, 8, {{0.5f, 0}, 0, kTextTop, kTop}},
      {{1250, 100}, 8, {{0.909f, 0}, 5, kTextTop, kTop}},
      {{30, 500}, 8, {{0.091f, 1}, 6, kTextBottom, kBottom}},
      {{640, 500}, -1, {{0.5f, 1}, 1, kTextBottom, kBottom}},
      {{1250, 500}, 42, {{0.909f, 1}, 7, kTextBottom, kBottom}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " position " << c.position);
    BubbleScene s(c.at);
    s.Create(c.position);
    ExpectPlaced(s, c.want);
  }
}

// The edges of the choice, at the width and height the bubble has: 0.5 of the canvas height wide
// is 360, and the template picture's aspect 3 makes it 120 high.
TEST(Bubble, AutomaticPlacementTurnsAtHalfTheWidthAndFourFifthsOfTheHeight) {
  struct Case {
    float x, y;  // target pivot; its top middle lies 20 right of and 32 above it
    Arrow want;
  };
  const Case cases[] = {{160, 100, Arrow::centerBottom},  {159, 100, Arrow::leftBottom},
                        {1080, 100, Arrow::centerBottom}, {1081, 100, Arrow::rightBottom},
                        {640, 424, Arrow::centerBottom},  {640, 425, Arrow::centerTop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    BubbleScene s({c.x, c.y});
    s.Create(8);
    EXPECT_EQ(s.image->sprite.get(), s.Sprites()[static_cast<int>(c.want)]->get());
  }
}

TEST(Bubble, SizeFollowsTheCanvasHeightAndThePictureShownAtCreation) {
  struct Case {
    float scale, multiplier, width;
  };
  for (const Case& c : {Case{-1, 0.5f, 360}, Case{0.35f, 0.35f, 252}}) {
    SCOPED_TRACE(c.scale);
    BubbleScene s;
    s.Create(0, c.scale);
    EXPECT_FLOAT_EQ(s.manager->bubbleSizeMultiplier, c.multiplier);
    EXPECT_NEAR(s.bubble->rect()->size().x, c.width, 1e-3);
    EXPECT_NEAR(s.bubble->rect()->size().y, c.width / 3, 1e-3);  // the 300x100 template picture
  }
}

// A picture without width or height, no canvas, or a screen without height cannot size or place
// the bubble: it keeps the template's size and stands above its target.
TEST(Bubble, AFlatPictureNoCanvasOrAZeroScreenKeepsTheTemplatesSizeAboveTheTarget) {
  for (Vec2 picture : {Vec2{300, 0}, Vec2{0, 100}, Vec2{0, 0}}) {
    SCOPED_TRACE(testing::Message() << picture.x << "x" << picture.y);
    BubbleScene s({640, 600}, picture);
    s.Create(0);
    EXPECT_EQ(s.bubble->rect()->size(), (Vec2{320, 110}));
    ExpectPlaced(s, {{0.5f, 0}, 0, kTextTop, kTop});
  }
  BubbleScene bare({640, 600});
  SceneObject::Find("Canvas")->GetComponent<Canvas>()->Destroy();
  bare.fx.Step();
  bare.Create(8);
  EXPECT_EQ(bare.bubble->rect()->size(), (Vec2{320, 110}));
  ExpectPlaced(bare, {{0.5f, 0}, 0, kTextTop, kTop});

  BubbleScene s({640, 600});
  test::TestScreen screen;
  screen.pixels = {1280, 0};
  Canvas::SetScreenSize({});
  Engine::renderer = &screen;
  s.Create(8);
  Engine::renderer = nullptr;
  ExpectPlaced(s, {{0.5f, 0}, 0, kTextTop, kTop});
}

TEST(Bubble, GrowsInOverHalfASecondAndClosesAfterItsHideTime) {
  BubbleScene s;
  s.Create(0, -1, 10);
  EXPECT_EQ(s.bubble->transform().localScale(), (Vec3{0.8f, 0, 0.8f}));
  s.fx.Step(11);  // a quarter of a second: part way up, eased
  const float y = s.bubble->transform().localScale().y;
  EXPECT_GT(y, 0.8f * 0.5f);
  EXPECT_LT(y, 0.8f);
  s.fx.Step(12);
  EXPECT_FLOAT_EQ(s.bubble->transform().localScale().y, 0.8f);
  s.fx.Step(45 * 9);
  EXPECT_NE(SceneObject::Find("Canvas/Row/Bubble"), nullptr);
  s.fx.Step(45 + 2);
  EXPECT_EQ(SceneObject::Find("Canvas/Row/Bubble"), nullptr);

  BubbleScene stays;
  stays.Create(0, -1, 0);
  stays.fx.Step(45 * 30);
  EXPECT_NE(SceneObject::Find("Canvas/Row/Bubble"), nullptr);
  stays.manager->CloseBubble();
  stays.fx.Step();
  EXPECT_EQ(SceneObject::Find("Canvas/Row/Bubble"), nullptr);
}

// Put under the canvas it keeps its place on screen, and it never follows the target after.
TEST(Bubble, UnderTheCanvasItKeepsItsScreenPlaceAndStaysWhenTheTargetMoves) {
  BubbleScene s;
  SceneObject::Find("Canvas/Row")->rect()->anchoredPosition = {40, 25};
  s.manager->CreatePopupBubble(s.target, "k", 0, 1, -1, true);
  EXPECT_EQ(s.bubble->parent(), SceneObject::Find("Canvas"));
  const Vec2 at = s.TargetPoint(kBottom);
  EXPECT_NEAR(s.bubble->transform().position().x, at.x, 1e-3);
  EXPECT_NEAR(s.bubble->transform().position().y, at.y, 1e-3);
  s.target->rect()->anchoredPosition += Vec2{200, 50};
  s.fx.Step(45);
  EXPECT_NEAR(s.bubble->transform().position().x, at.x, 1e-3);
  EXPECT_NEAR(s.bubble->transform().position().y, at.y, 1e-3);
}

// Through the controller every bubble is a fresh copy of the template: one bubble's scale never
// reaches the next; a rule's map message gets its bubble the same way.
TEST(Bubble, TheControllerCopiesTheTemplateForEveryBubble) {
  test::GameHarness h;
  ASSERT_TRUE(h.ok() && h.EnterLocation("Attic"));
  h.Step(5);
  auto* app = AppController::Instance.get();
  auto* hint = SceneObject::Find("HintButton");
  ASSERT_TRUE(app && hint);
  EXPECT_EQ(app->CreatePopupBubble(nullptr, "k", "None", 0, 0, -1, false), nullptr);
  const float canvasH = Canvas::Of(*hint)->rect()->size().y;
  struct Case {
    const char* name;
    float scale, share;
  };
  for (const Case& c : {Case{"Small", 0.35f, 0.35f}, Case{"Plain", -1, 0.5f}}) {
    SCOPED_TRACE(c.name);
    auto* bubble = app->CreatePopupBubble(hint, "k", c.name, 0, 1, c.scale, false);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->name(), c.name);
    EXPECT_EQ(bubble->parent(), hint->parent());
    EXPECT_NEAR(bubble->rect()->size().x, canvasH * c.share, 1e-2);
  }

  auto* rules = GamePlayManager::Instance.get();
  ASSERT_NE(rules, nullptr);
  GPAction message(GPAction::AT_MessageOnMap, std::string("HintButton"), GPAction::ST_None, 0);
  message.message = "New place";
  rules->DoAction(GPAct(message, ""), "Attic");
  h.Step(2);
  auto* mapBubble = SceneObject::Find("New place");
  ASSERT_NE(mapBubble, nullptr);
  EXPECT_EQ(mapBubble->rect()->pivot, (Vec2{0.5f, 1}));
  EXPECT_EQ(mapBubble->GetComponentInChildren<Text>()->text, "New place");
}

}  // namespace
}  // namespace hr
