#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Shadow.h"
#include "tests/ui/draw_Fixture.h"

namespace hr::test {
namespace {

// 4x4 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
std::shared_ptr<Sprite> Quadrants() {
  auto img = std::make_shared<Image>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      img->at(x, y) = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
  return Sprite::FromImage(img, "quadrants");
}

// 12x12 panel: dark 4-pixel border around a light centre, bordered for nine-slicing.
std::shared_ptr<Sprite> Panel() {
  auto img = std::make_shared<Image>(12, 12, kWhite);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 4 || y < 4 || x >= 8 || y >= 8) img->at(x, y) = kBlack;
  auto s = Sprite::FromImage(img, "panel");
  s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = 4;
  return s;
}

class ImageDrawTest : public UiDrawTest {
 protected:
  ImageDrawTest() { canvas = MakeCanvas(); }
  SceneObject& root() { return canvas->gameObject(); }
  Canvas* canvas;
};

// Screen rows are y down: a box at y..y+h (y up) covers rows 100-y-h .. 100-y.

TEST_F(ImageDrawTest, SimpleSlicedAndFilledAtKeyPixels) {
  auto* simple = ImageBox("Simple", &root(), {10, 40, 40, 40}, kWhite);  // rows 20..60
  simple->SetSprite(Quadrants());
  auto* sliced = ImageBox("Sliced", &root(), {60, 40, 60, 30}, kWhite);  // rows 30..60
  sliced->SetSprite(Panel());
  sliced->type = UIImage::Type::Sliced;
  auto* filled = ImageBox("Filled", &root(), {130, 40, 40, 40}, kWhite);
  filled->SetSprite(Quadrants());
  filled->type = UIImage::Type::Filled;
  filled->fillMethod = FillMethod::Horizontal;
  filled->fillAmount = 0.5f;
  auto* aspect = ImageBox("Aspect", &root(), {10, 0, 40, 20}, kWhite);  // rows 80..100
  aspect->SetSprite(Solid(kGreen, 4, 4));
  aspect->preserveAspect = true;
  Draw();

  ExpectColor(Px(15, 25), kRed);
  ExpectColor(Px(45, 25), kGreen);
  ExpectColor(Px(15, 55), kBlue);
  ExpectColor(Px(45, 55), kWhite);
  ExpectColor(Px(5, 25), kBlack);
  // Nine-slice corners keep 4 pixels; a plain stretch would make the left border 20 wide.
  ExpectColor(Px(62, 45), kBlack);
  ExpectColor(Px(72, 45), kWhite, 12);
  ExpectColor(Px(117, 45), kBlack);
  ExpectColor(Px(90, 31), kBlack);
  ExpectColor(Px(90, 45), kWhite);
  // Half filled from the left.
  ExpectColor(Px(135, 25), kRed);
  ExpectColor(Px(143, 55), kBlue);
  ExpectColor(Px(155, 25), kBlack);
  // A square sprite in a 40x20 box keeps its shape: 20 wide, centred.
  ExpectColor(Px(30, 90), kGreen);
  ExpectColor(Px(15, 90), kBlack);
  ExpectColor(Px(45, 90), kBlack);

  filled->fillMethod = FillMethod::Radial360;
  filled->fillOrigin = 0;  // from the bottom, clockwise: the first quarter is bottom-left
  filled->fillAmount = 0.25f;
  Draw();
  ExpectColor(Px(134, 56), kBlue);
  ExpectColor(Px(166, 24), kBlack);
  ExpectColor(Px(166, 56), kBlack);
}

TEST_F(ImageDrawTest, EffectsTintAndGreyScale) {
  auto* img = ImageBox("Shadowed", &root(), {20, 40, 20, 20}, kWhite);  // rows 40..60
  img->color = {1, 0, 0, 1};
  auto* shadow = img->gameObject().AddComponent<Shadow>();
  shadow->effectColor = {0, 0, 1, 1};
  shadow->effectDistance = {4, -4};
  auto* grey = ImageBox("Grey", &root(), {60, 40, 20, 20}, kRed);
  grey->grayscale = true;
  Draw();
  ExpectColor(Px(30, 50), kRed);
  ExpectColor(Px(42, 62), kBlue);  // shadow right of and below the picture
  ExpectColor(Px(18, 50), kBlack);
  Color32 g = Px(70, 50);
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  EXPECT_NEAR(g.r, 76, 2);  // luma of pure red

  img->CrossFadeColor({1, 1, 1, 0.5f}, 0);
  Draw();
  ExpectColor(Px(22, 42), {128, 0, 0, 255});
}

TEST_F(ImageDrawTest, MasksClipChildrenAndRayCasts) {
  for (bool rectMask : {false, true}) {
    SCOPED_TRACE(rectMask ? "RectMask2D" : "Mask");
    auto* maskObj = Box("Mask", &root(), {40, 30, 40, 40});  // columns 40..80, rows 30..70
    if (rectMask) {
      maskObj->AddComponent<RectMask2D>();
    } else {
      maskObj->AddComponent<UIImage>()->color = {1, 0, 0, 1};
      maskObj->AddComponent<Mask>()->showMaskGraphic = false;
    }
    auto* child = ImageBox("Child", maskObj, {20, -20, 80, 80}, kGreen);  // columns 60..140
    Draw();
    ExpectColor(Px(70, 50), kGreen);
    ExpectColor(Px(50, 50), kBlack);  // inside the mask, not under the child; mask graphic hidden
    ExpectColor(Px(100, 50), kBlack);
    ExpectColor(Px(70, 80), kBlack);
    EXPECT_TRUE(Mask::IsVisibleThroughMasks(child->gameObject(), {70, 50}));
    EXPECT_FALSE(Mask::IsVisibleThroughMasks(child->gameObject(), {100, 50}));
    EXPECT_FALSE(RectMask2D::IsVisibleThroughMasks(child->gameObject(), {70, 80}));
    maskObj->Destroy();
    fx.Step(1);
  }
}

TEST_F(ImageDrawTest, CanvasGroupsMultiplyAlphaDownTheTree) {
  auto* outer = Box("Outer", &root(), {0, 0, 200, 100});
  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  auto* img = ImageBox("Img", outer, {10, 10, 20, 20}, kWhite);  // rows 70..90
  auto* innerGroup = img->gameObject().AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  innerGroup->interactable = false;
  Draw();
  ExpectColor(Px(20, 80), {64, 64, 64, 255});
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(img->gameObject()), 0.25f);
  EXPECT_FALSE(CanvasGroup::Interactable(img->gameObject()));
  EXPECT_TRUE(CanvasGroup::Interactable(*outer));

  innerGroup->ignoreParentGroups = true;
  outerGroup->blocksRaycasts = false;
  Draw();
  ExpectColor(Px(20, 80), {128, 128, 128, 255});
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(img->gameObject()), 0.5f);
  EXPECT_TRUE(CanvasGroup::BlocksRaycasts(img->gameObject()));  // the outer group is ignored
  EXPECT_FALSE(CanvasGroup::BlocksRaycasts(*outer));

  innerGroup->alpha = 0;
  Draw();
  ExpectColor(Px(20, 80), kBlack);
}

TEST_F(ImageDrawTest, RayCastFiltersByAlphaAndHook) {
  auto img = std::make_shared<Image>(4, 4, Color32{255, 255, 255, 0});
  for (int y = 0; y < 4; ++y) img->at(2, y) = img->at(3, y) = {255, 255, 255, 200};
  auto* ui = ImageBox("Half", &root(), {0, 0, 40, 40}, kWhite);  // rows 60..100
  ui->SetSprite(Sprite::FromImage(img));
  EXPECT_TRUE(ui->IsRaycastLocationValid({5, 80}));  // no threshold: the whole rect counts
  ui->alphaHitTestMinimumThreshold = 0.5f;
  EXPECT_FALSE(ui->IsRaycastLocationValid({5, 80}));
  EXPECT_TRUE(ui->IsRaycastLocationValid({35, 80}));
  ui->alphaHitTestMinimumThreshold = 0.9f;
  EXPECT_FALSE(ui->IsRaycastLocationValid({35, 80}));
  ui->alphaHitTestMinimumThreshold = 0;
  ui->raycastFilter = [](Vec2 local) { return local.y > 20; };  // top half of the rect only
  EXPECT_TRUE(ui->IsRaycastLocationValid({5, 70}));
  EXPECT_FALSE(ui->IsRaycastLocationValid({5, 90}));
}

TEST_F(ImageDrawTest, SiblingOrderIsDrawOrderAndNativeSize) {
  auto* a = ImageBox("A", &root(), {10, 10, 40, 40}, kRed);
  ImageBox("B", &root(), {30, 10, 40, 40}, kBlue);
  Draw();
  ExpectColor(Px(40, 70), kBlue);
  a->gameObject().SetAsLastSibling();
  Draw();
  ExpectColor(Px(40, 70), kRed);

  auto s = Solid(kRed, 30, 12);
  s->pixelsPerUnit = 50;  // twice as large on a canvas, which works at 100 pixels per unit
  a->SetSprite(s);
  a->SetNativeSize();
  EXPECT_EQ(a->gameObject().rect()->sizeDelta, (Vec2{60, 24}));
}

}  // namespace
}  // namespace hr::test
