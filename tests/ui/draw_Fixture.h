/*
 * Gives UI drawing tests a scene, a software renderer, builders for canvases, boxes and images,
 * and a colour check with a tolerance. A test builds its tree, calls Draw to render a frame and
 * then reads pixels with Px, so a change to the tree shows only after another Draw.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Image.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawScene.h"
#include "platform/ui/UIImage.h"
#include "tests/support/SceneFixture.h"

namespace hr::test {

// A scene with a headless renderer of a fixed screen size, and small builders for UI trees.
class UiDrawTest : public ::testing::Test {
 protected:
  explicit UiDrawTest(int w = 200, int h = 100) : renderer(w, h, 1) {
    Canvas::SetScreenSize({float(w), float(h)});
  }
  // The screen size is static and would otherwise carry over into the next test.
  ~UiDrawTest() override { Canvas::SetScreenSize({0, 0}); }

  // One flat colour, so a box of any size shows the same colour throughout.
  static std::shared_ptr<Sprite> Solid(Color32 c, int w = 4, int h = 4) {
    return Sprite::FromImage(std::make_shared<Image>(w, h, c), "solid");
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* o = SceneObject::Create(name, nullptr, true);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->FitToScreen();
    return c;
  }

  // A rect placed by its bottom-left corner in the parent's bottom-left frame, fixed size.
  static SceneObject* Box(const std::string& name, SceneObject* parent, Rect r) {
    auto* o = SceneObject::Create(name, parent, true);
    RectTransform* rt = o->rect();
    // With anchors and pivot all at the bottom-left, anchoredPosition is the box's own corner and
    // sizeDelta its full size.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = r.min();
    rt->sizeDelta = r.size();
    return o;
  }

  static UIImage* ImageBox(const std::string& name, SceneObject* parent, Rect r, Color32 c) {
    auto* img = Box(name, parent, r)->AddComponent<UIImage>();
    img->SetSprite(Solid(c));
    return img;
  }

  const Image& Draw(Color clear = Color::Black()) {
    renderer.BeginFrame(clear);
    DrawScene(renderer);
    renderer.EndFrame();
    return renderer.screen();
  }

  // Screen pixel, y down.
  Color32 Px(int x, int y) { return renderer.screen().at(x, y); }

  SceneFixture fx;
  SoftwareRenderer renderer;
};

// Compares red, green and blue but not alpha. With a tolerance of 2, 126 passes for 128 and 125
// fails.
inline testing::AssertionResult SameColor(Color32 got, Color32 want, int tolerance = 2) {
  auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
         << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}
// Variadic because the commas inside a braced colour such as {64, 64, 64, 255} would otherwise
// split it into several macro arguments.
#define ExpectColor(...) EXPECT_TRUE(::hr::test::SameColor(__VA_ARGS__))

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace hr::test
