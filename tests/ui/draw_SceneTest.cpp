#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SortingLayers.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/ui/draw_Fixture.h"

namespace hr::test {
namespace {

class SceneDrawTest : public UiDrawTest {
 protected:
  Camera* MakeCamera(const std::string& name, int depth = 0, Color background = {1, 0, 0, 1}) {
    auto* o = SceneObject::Create(name);
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    c->backgroundColor = background;
    return c;
  }
  static SpriteRenderer* WorldSprite(const std::string& name, Vec2 at, Color32 c, int order = 0) {
    auto* o = SceneObject::Create(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite.sprite = Solid(c, 32, 32);
    s->sprite.sprite->pixelsPerUnit = 32;  // one world unit
    s->sortingOrder = order;
    return s;
  }
  // A quad from -h..h in both axes, in one colour.
  static void Quad(Mesh& m, float h, Color32 c) {
    m.vertices = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
    m.colors32 = {c, c, c, c};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.RecalculateBounds();
  }
};

TEST_F(SceneDrawTest, CameraDrawsWorldSpritesIntoATargetReadBack) {
  Camera* cam = MakeCamera("Cam", 0, {0, 0, 1, 1});
  cam->orthographicSize = 1;  // 64 rows show two units: 32 pixels per unit
  cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
  WorldSprite("Green", {0.5f, 0.5f}, kGreen, 1);  // earlier in the scene, higher order: on top
  WorldSprite("Red", {0.5f, 0.5f}, kRed, 0);
  auto* flipped = WorldSprite("Half", {-0.5f, -0.5f}, kWhite);
  auto half = std::make_shared<Image>(32, 32, kWhite);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) half->at(x, y) = kRed;
  flipped->sprite.sprite = Sprite::FromImage(half);
  flipped->sprite.sprite->pixelsPerUnit = 32;
  flipped->flipX = true;

  Canvas* canvas = MakeCanvas();
  auto* raw = Box("Raw", &canvas->gameObject(), {100, 0, 64, 64})->AddComponent<RawImage>();
  raw->renderTexture = cam->targetTexture;
  Draw(Color::Black());

  Image pixels = cam->targetTexture->ReadPixels(renderer);
  ASSERT_EQ(pixels.width, 64);
  ExpectColor(pixels.at(48, 16), kGreen);  // top-right quarter
  ExpectColor(pixels.at(16, 16), kBlue);   // background
  ExpectColor(pixels.at(4, 48), kWhite);   // flipped: the red half is on the right
  ExpectColor(pixels.at(28, 48), kRed);
  // The screen shows the target through the raw image (the screen itself has no camera).
  ExpectColor(Px(100 + 48, 36 + 16), kGreen);
  ExpectColor(Px(100 + 16, 36 + 16), kBlue);
  ExpectColor(Px(50, 50), kBlack);

  raw->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};  // only the top-right quarter, stretched
  Draw(Color::Black());
  ExpectColor(Px(100 + 4, 36 + 60), kGreen);

  // Drawn on demand, outside the frame, and read back in part.
  cam->gameObject().transform().setPosition({1, 0, 0});
  Engine::renderer = &renderer;
  cam->Render();
  Engine::renderer = nullptr;
  Image part = cam->targetTexture->ReadPixels(renderer, {16, 0, 16, 32});
  ASSERT_EQ(part.width, 16);
  ExpectColor(part.at(8, 16), kGreen);  // the sprite moved left by one unit in the view
  ExpectColor(part.at(8, 0), kGreen);
}

TEST_F(SceneDrawTest, AdditiveMeshesAddToWhatIsBelow) {
  Camera* cam = MakeCamera("Cam", 0, {100 / 255.f, 0, 0, 1});
  auto* additive = SceneObject::Create("Glow")->AddComponent<MeshRenderer>();
  Quad(additive->mesh, 0.5f, {100, 100, 100, 255});
  additive->blendMode = BlendMode::Additive;
  auto* blended = SceneObject::Create("Smoke")->AddComponent<MeshRenderer>();
  blended->transform().setPosition({2, 0, 0});
  Quad(blended->mesh, 0.5f, {100, 100, 100, 255});
  blended->mesh.triangles.push_back(7);  // a bad triple is left out, not the whole mesh
  blended->mesh.triangles.push_back(0);
  blended->mesh.triangles.push_back(1);

  Canvas* canvas = MakeCanvas();
  ImageBox("Under", &canvas->gameObject(), {0, 0, 40, 40}, {0, 0, 200, 255});
  auto* uiGlow = Box("UiGlow", &canvas->gameObject(), {20, 20, 1, 1})->AddComponent<UIMesh>();
  Quad(uiGlow->mesh, 10, {0, 100, 0, 255});
  uiGlow->blendMode = BlendMode::Additive;

  Draw();
  Vec2 centre = cam->WorldToScreenPoint({0, 0});
  ExpectColor(Px(int(centre.x), int(centre.y)), {200, 100, 100, 255});
  Vec2 right = cam->WorldToScreenPoint({2, 0});
  ExpectColor(Px(int(right.x), int(right.y)), {100, 100, 100, 255});
  ExpectColor(Px(20, 80), {0, 100, 200, 255});  // added over the image under it on the canvas
  ExpectColor(Px(5, 95), {0, 0, 200, 255});
}

// Layers come before orders; a material and per-renderer values read from the scene file
// change blending, tint and texture.
TEST_F(SceneDrawTest, WorldRenderersSortByLayerThenOrderAndTakeMaterialValues) {
  SortingLayers::Set({"Back", "Default", "Front"});
  LogCapture log;
  fx.LoadJson(R"({"objects": [
    {"name": "Top", "components": [{"type": "MeshRenderer", "sortingLayerName": "Front", "sortingOrder": -5}]},
    {"name": "Middle", "components": [{"type": "MeshRenderer", "sortingOrder": 10}]},
    {"name": "Under", "components": [{"type": "MeshRenderer", "sortingLayerName": "Back", "sortingOrder": 99}]},
    {"name": "Glow", "position": [2, 0, 0], "components": [{"type": "MeshRenderer",
      "material": {"name": "Sparks", "blendMode": "Additive"},
      "properties": {"colors": [{"name": "_Color", "color": [0.5, 0.5, 0.5, 1]}]}}]},
    {"name": "Stray", "position": [-2, 0, 0], "components": [{"type": "MeshRenderer", "sortingLayerName": "Nowhere"}]}]})");
  std::vector<std::pair<const char*, Color32>> meshes = {{"Top", kRed},
                                                         {"Middle", kGreen},
                                                         {"Under", kBlue},
                                                         {"Glow", {100, 100, 100, 255}},
                                                         {"Stray", kWhite}};
  for (auto [name, colour] : meshes) {
    auto* m = SceneObject::Find(name)->GetComponent<MeshRenderer>();
    Quad(m->mesh, 0.5f, colour);
  }
  Camera* cam = MakeCamera("Cam", 0, {100 / 255.f, 0, 0, 1});  // the load replaced the scene
  auto* glow = SceneObject::Find("Glow")->GetComponent<MeshRenderer>();
  ASSERT_NE(glow->sharedMaterial, nullptr);
  EXPECT_EQ(glow->sharedMaterial->name, "Sparks");
  MaterialPropertyBlock stray;
  stray.SetTexture("_MainTex", Solid(kBlue));
  SceneObject::Find("Stray")->GetComponent<MeshRenderer>()->SetPropertyBlock(stray);

  Draw();
  auto at = [&](Vec2 world) {
    Vec2 p = cam->WorldToScreenPoint(world);
    return Px(int(p.x), int(p.y));
  };
  ExpectColor(at({0, 0}), kRed);
  ExpectColor(at({2, 0}), {150, 50, 50, 255});  // added at half strength over the background
  ExpectColor(at({-2, 0}), kBlue);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no layer 'Nowhere'"));
  SortingLayers::Set({});
}

TEST_F(SceneDrawTest, CanvasesDrawInSortingOrderOverCameras) {
  MakeCamera("Back", 0, {1, 0, 0, 1});
  Camera* front = MakeCamera("Front", 1, {0, 0, 0, 1});
  front->clearFlags = CameraClearFlags::Nothing;
  front->rect = {0.5f, 0, 0.5f, 1};       // right half only
  WorldSprite("Sprite", {0, 0}, kGreen);  // both cameras draw it

  Canvas* high = MakeCanvas("High", 5);
  ImageBox("Green", &high->gameObject(), {0, 0, 20, 100}, kGreen);
  Canvas* low = MakeCanvas("Low", -10);  // later in the scene, lower order: under High
  ImageBox("Blue", &low->gameObject(), {0, 0, 40, 100}, kBlue);
  Canvas* onCamera = MakeCanvas("OnCamera", 100);
  onCamera->renderMode = RenderMode::ScreenSpaceCamera;
  onCamera->worldCamera = front;
  ImageBox("White", &onCamera->gameObject(), {0, 0, 400, 10},
           kWhite);  // stays inside the camera's half
  Draw();

  ExpectColor(Px(10, 50), kGreen);
  ExpectColor(Px(30, 50), kBlue);  // an overlay canvas, even at -10, is over the cameras
  ExpectColor(Px(60, 20), kRed);
  ExpectColor(Px(60, 95), kRed);  // the camera canvas covers only its camera's viewport
  ExpectColor(Px(150, 95), kWhite);
  ExpectColor(Px(150, 50), kGreen);  // the front camera drew the sprite again over the back's
  ExpectColor(Px(97, 50), kGreen);   // the back camera's sprite
  ExpectColor(Px(110, 50), kRed);    // the front camera does not clear: the back's background stays

  auto order = Canvas::DrawOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], onCamera);
  EXPECT_EQ(order[1], low);
  EXPECT_EQ(order[2], high);

  // A nested canvas sorting on its own leaves its parent's walk.
  auto* nested = Box("Nested", &low->gameObject(), {0, 0, 200, 100});
  auto* nestedCanvas = nested->AddComponent<Canvas>();
  nestedCanvas->overrideSorting = true;
  nestedCanvas->sortingOrder = 10;
  ImageBox("Top", nested, {0, 0, 10, 100}, kWhite);
  Draw();
  ExpectColor(Px(5, 50), kWhite);
  EXPECT_EQ(Canvas::DrawOrder().back(), nestedCanvas);
}

TEST_F(SceneDrawTest, WorldCanvasIsDrawnByTheMainCameraAfterItsSprites) {
  MakeCamera("Cam", 0, {0, 0, 0, 1});  // 10 pixels per unit on 100 rows
  WorldSprite("Sprite", {0, 0}, kRed, 1000);
  Canvas* world = MakeCanvas("World");
  world->renderMode = RenderMode::WorldSpace;
  RectTransform* rt = world->gameObject().rect();
  rt->sizeDelta = {4, 2};
  rt->setPosition({1, 0, 0});
  world->FitToScreen();  // a world canvas keeps the rect its scene gives it
  auto* img = ImageBox("Panel", &world->gameObject(), {0, 0, 2, 2}, kBlue);
  img->gameObject().rect()->anchorMax = {1, 1};
  img->gameObject().rect()->sizeDelta = {0, 0};
  Draw();
  EXPECT_EQ(rt->sizeDelta, (Vec2{4, 2}));
  ExpectColor(Px(100, 50), kBlue);  // over the sprite, whatever its order
  ExpectColor(Px(92, 50), kBlue);   // x -1..3 units: columns 90..130
  ExpectColor(Px(128, 50), kBlue);
  ExpectColor(Px(87, 50), kBlack);
  ExpectColor(Px(133, 50), kBlack);
  ExpectColor(Px(100, 35), kBlack);
}

TEST_F(SceneDrawTest, SceneFilesBuildScaledLaidOutUi) {
  LogCapture log;
  fx.LoadJson(R"({"objects": [
    {"name": "UI", "rect": {}, "components": [
      {"type": "Canvas", "sortingOrder": 2},
      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [100, 50]}],
     "children": [
      {"name": "Column", "rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]}, "components": [
        {"type": "VerticalLayoutGroup", "padding": {"left": 5, "top": 5}, "spacing": 5,
         "childAlignment": "UpperCenter", "childForceExpandWidth": false, "childForceExpandHeight": false}],
       "children": [
        {"name": "Bar", "rect": {}, "components": [
          {"type": "Image", "color": "#00FF00", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5},
          {"type": "LayoutElement", "preferredWidth": 40, "preferredHeight": 10}]},
        {"name": "Label", "rect": {}, "components": [
          {"type": "Text", "text": "Hi", "alignment": "MiddleCenter", "horizontalOverflow": "Overflow"},
          {"type": "Outline", "effectColor": "#000000"},
          {"type": "LayoutElement", "preferredWidth": 40, "preferredHeight": 10}]}]}]}]})");
  fx.Step(1);
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
  auto* canvas = SceneObject::Find("UI")->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.f);
  auto* bar = SceneObject::Find("UI/Column/Bar")->GetComponent<UIImage>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->type, UIImage::Type::Filled);
  Draw();
  // The bar is 40x10 reference units, 5 + (100 - 45) / 2 from the left and 5 from the top:
  // at scale 2 it spans columns 65..145 and rows 10..30, the left half filled.
  ExpectColor(Px(70, 20), kGreen);
  ExpectColor(Px(100, 20), kGreen);
  ExpectColor(Px(110, 20), kBlack);
  ExpectColor(Px(60, 20), kBlack);
  ExpectColor(Px(70, 8), kBlack);
}

}  // namespace
}  // namespace hr::test
