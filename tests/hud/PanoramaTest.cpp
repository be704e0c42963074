#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GUIParameters.h"
#include "core/LiveInstance.h"
#include "hud/PanoramaScrollingManager.h"
#include "hud/ParallaxScrollviewManager.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "scripting/AnimatedItemController.h"
#include "scripting/LevelArt.h"
#include "scripting/ParticleEmitter.h"
#include "tests/support/SceneFixture.h"

namespace hr {

// The level art's fit, as the test says it is.
struct StripArt : Component, LevelArt {
  float zoom = 1, cumulative = 1;
  float Zoom() const override { return zoom; }
  float CummulativeZoom() const override { return cumulative; }
};
REGISTER_COMPONENT(StripArt);

struct StripEmitter : Component, ParticleEmitter {
  float Alpha() const override { return 1; }
  void SetAlpha(float) override {}
};
REGISTER_COMPONENT(StripEmitter);

namespace {

struct Layout {
  float scale = 1;                // the level canvas's scale factor
  Vec2 sizeBG{4000, 1000};        // one period, art units
  std::vector<std::string> main;  // objects of the main strip: JSON, or "null" for an empty entry
  std::vector<std::string> layer;
  float parallaxValue = 0;
};

std::string Item(float x, float y = 0, const std::string& extra = "") {
  return R"({"rect": {"anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "sizeDelta": [100, 50]})" + extra + "}";
}

std::string Children(const std::vector<std::string>& items, const std::string& prefix,
                     std::string& refs) {
  std::string out;
  int n = 0;
  for (const auto& json : items) {
    if (!refs.empty()) refs += ", ";
    if (json == "null") {
      refs += "null";
      continue;
    }
    std::string name = "Item" + std::to_string(n++);
    refs += "\"" + prefix + name + "\"";
    out +=
        (out.empty() ? "" : ", ") + std::string("{\"name\": \"") + name + "\", " + json.substr(1);
  }
  return out;
}

// A panorama as a scene lays it out: the level canvas at a scale, "LevelPanel" with the manager,
// a centre marker and the art "BackgroundArt" holding the main strip's objects, a parallax layer
// beside it, and the end-screen dialog of "GameController".
struct PanoramaScene {
  explicit PanoramaScene(const Layout& l) {
    Canvas::SetScreenSize({1280, 720});
    Input::SetCurrent(&input);
    nlohmann::json config = nlohmann::json::parse(R"({"axes": {
        "Horizontal": {"negativeKeys": ["LeftArrow"], "positiveKeys": ["RightArrow"]},
        "Vertical": {"negativeKeys": ["DownArrow"], "positiveKeys": ["UpArrow"]}}})");
    input.LoadConfig(config);
    fx.loop.onInput = [this] {
      input.BeginFrame();
      input.ApplyPending();
    };
    std::string mainRefs, layerRefs;
    const std::string mainItems =
        Children(l.main, "LevelCanvas/LevelPanel/BackgroundArt/", mainRefs);
    const std::string layerItems = Children(l.layer, "LevelCanvas/Layer/LayerArt/", layerRefs);
    const std::string size =
        "[" + std::to_string(l.sizeBG.x) + ", " + std::to_string(l.sizeBG.y) + "]";
    const std::string stretch = R"("rect": {"anchors": [0, 0, 1, 1], "sizeDelta": [0, 0]})";
    fx.LoadJson(R"({"objects": [
      {"name": "Controller", "components": [{"type": "GUIParameters", "enabled": false}]},
      {"name": "GameController", "components": [{"type": "EndGame", "dialog": "Dialogs/EndScreen"}]},
      {"name": "Dialogs", "children": [{"name": "EndScreen", "active": false}]},
      {"name": "LevelCanvas", )" +
                    stretch + R"(,
       "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "scaleFactor": )" +
                    std::to_string(l.scale) + R"(}],
       "children": [
        {"name": "LevelPanel", )" +
                    stretch + R"(,
         "components": [{"type": "PanoramaScrollingManager",
           "scrollPanel": "LevelCanvas/LevelPanel/BackgroundArt",
           "center": "LevelCanvas/LevelPanel/Center", "sizeBG": )" +
                    size + R"(, "buttonsArray": [)" + mainRefs + R"(]}],
         "children": [
          {"name": "Center", "rect": {"sizeDelta": [0, 0]}},
          {"name": "BackgroundArt", "rect": {"sizeDelta": )" +
                    size + R"(},
           "components": [{"type": "StripArt"}], "children": [)" +
                    mainItems + R"(]}]},
        {"name": "Layer", "tag": "ParallaxPanel", )" +
                    stretch + R"(,
         "components": [{"type": "ParallaxScrollviewManager", "parallaxValue": )" +
                    std::to_string(l.parallaxValue) + R"(,
           "scrollPanel": "LevelCanvas/Layer/LayerArt",
           "center": "LevelCanvas/LevelPanel/Center", "sizeBG": )" +
                    size + R"(, "buttonsArray": [)" + layerRefs + R"(]}],
         "children": [{"name": "LayerArt", "rect": {"sizeDelta": )" +
                    size + R"(},
           "components": [{"type": "StripArt"}], "children": [)" +
                    layerItems + R"(]}]}]}]})",
                "Market", 8);
    // Switched off, it measures nothing: the test says what the screen is.
    screen = GUIParameters::Instance.get();
    screen->minZoom = 1;
    manager = PanoramaScrollingManager::Instance.get();
    layer = SceneObject::Find("LevelCanvas/Layer")->GetComponent<ParallaxScrollviewManager>();
    scaler = SceneObject::Find("LevelCanvas")->GetComponent<CanvasScaler>();
    mainArt = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt")->GetComponent<StripArt>();
    layerArt = SceneObject::Find("LevelCanvas/Layer/LayerArt")->GetComponent<StripArt>();
  }
  ~PanoramaScene() {
    Input::SetCurrent(nullptr);
    Canvas::SetScreenSize({0, 0});
  }
  // The first frame, and the rescale that follows it 0.05 s later.
  void Settle() { fx.Step(4); }
  RectTransform& MainPanel() const { return *manager->scrollPanel->rect(); }
  RectTransform& LayerPanel() const { return *layer->scrollPanel->rect(); }
  static RectTransform& At(const char* path) { return *SceneObject::Find(path)->rect(); }
  static RectTransform& Main(int i) {
    return At(("LevelCanvas/LevelPanel/BackgroundArt/Item" + std::to_string(i)).c_str());
  }
  static RectTransform& Front(int i) {
    return At(("LevelCanvas/Layer/LayerArt/Item" + std::to_string(i)).c_str());
  }
  void Hold(Key key, int frames) {
    input.Push(KeyEvent{key, true});
    fx.Step(frames);
    input.Push(KeyEvent{key, false});
    fx.Step();
  }

  Input input;
  test::SceneFixture fx;
  GUIParameters* screen = nullptr;
  PanoramaScrollingManager* manager = nullptr;
  ParallaxScrollviewManager* layer = nullptr;
  CanvasScaler* scaler = nullptr;
  StripArt* mainArt = nullptr;
  StripArt* layerArt = nullptr;
};

TEST(Panorama, OneManagerASceneAndItReadsAsEmptyOnceItsSceneIsGone) {
  {
    PanoramaScene p({});
    ASSERT_NE(p.manager, nullptr);
    EXPECT_EQ(LiveInstance<Panorama>::Get(), p.manager);
    SceneObject::Create("Second", nullptr, true)->AddComponent<PanoramaScrollingManager>();
    p.fx.Step();
    EXPECT_EQ(PanoramaScrollingManager::Instance.get(), p.manager);
    EXPECT_EQ(SceneObject::Find("Second")->GetComponent<PanoramaScrollingManager>(), nullptr);
    p.fx.LoadJson(R"({"objects": []})", "Map", 1);
    p.fx.Step();
  }
  EXPECT_EQ(PanoramaScrollingManager::Instance.get(), nullptr);
  EXPECT_EQ(LiveInstance<Panorama>::Get(), nullptr);
}

// The vertical freedom follows the canvas's scale factor: recomputed when it changes, and only
// then; the panel is held within it, the upper bound first.
TEST(Panorama, TheVerticalLimitFollowsTheScaleFactorAndHoldsThePanel) {
  struct Case {
    float kZoom, scale, minZoom, offset, startY, endY;
  };
  const Case cases[] = {
      // h = 1200, h / f = 800: 200 + 52.
      {1.2f, 1.5f, 0.87f, 252, 1000, 252},
      {1.2f, 1.5f, 0.87f, 252, -1000, -252},
      {1, 1, 1, 0, 80, 0},
      // A negative limit: the upper bound puts the panel at -500, the lower then at +500.
      {1, 0.5f, 1, -500, 0, 500},
      // A scale of 0 leaves no freedom rather than dividing by it.
      {1, 0, 1, 0, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kZoom " << c.kZoom << ", scale " << c.scale << ", y " << c.startY);
    PanoramaScene p({});
    p.mainArt->cumulative = c.kZoom;
    p.Settle();
    p.screen->minZoom = c.minZoom;
    p.scaler->scaleFactor = c.scale;
    p.MainPanel().anchoredPosition.y = c.startY;
    p.fx.Step();
    EXPECT_NEAR(p.manager->offset, c.offset, 1e-3);
    EXPECT_FLOAT_EQ(p.manager->currentScaleFactor, c.scale);
    EXPECT_NEAR(p.MainPanel().anchoredPosition.y, c.endY, 1e-3);
  }
  PanoramaScene p({});
  p.Settle();
  p.screen->minZoom = 0.5f;
  p.fx.Step();
  EXPECT_FLOAT_EQ(p.manager->offset, 0);  // same scale factor: not recomputed
  p.scaler->scaleFactor = 2;
  p.fx.Step();
  // h = 1000, h / f = 500: 250 + 125.
  EXPECT_NEAR(p.manager->offset, 375, 1e-3);
}

// An object wraps by one period (4000 units) once it is more than half a period from the view's
// centre in pixels: 2000 at scale 1, 3000 at scale 1.5, which is the same 2000 units.
TEST(Panorama, ObjectsWrapByOnePeriodPastHalfAPeriodFromTheCentre) {
  struct Case {
    float scale, kZoom, panelX, x, expected;
  };
  const Case cases[] = {
      {1, 1, 0, -2001, 1999},
      {1, 1, 0, -1999, -1999},
      {1, 1, 0, 2001, -1999},
      {1, 1, 0, 1999, 1999},
      {1.5f, 1, 0, -2001, 1999},
      {1.5f, 1, 0, -1999, -1999},
      {1.5f, 1, 0, -1500, -1500},
      {1.5f, 1, 0, 2001, -1999},
      {1, 1, -3000, 0, 4000},
      {1, 1.2f, 0, -2401, 2399},
      {1, 1.2f, 0, -2399, -2399},
      // Far away, it comes back one period a frame.
      {1, 1, 0, -9000, -5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", kZoom " << c.kZoom << ", panel "
                                    << c.panelX << ", x " << c.x);
    PanoramaScene p({c.scale, {4000, 1000}, {Item(0)}});
    p.mainArt->cumulative = c.kZoom;
    p.Settle();
    p.MainPanel().anchoredPosition.x = c.panelX;
    PanoramaScene::Main(0).anchoredPosition.x = c.x;
    p.fx.Step();
    EXPECT_NEAR(PanoramaScene::Main(0).anchoredPosition.x, c.expected, 1e-2);
  }
}

// A wrapped animated object moves its path by whole periods of the main strip.
TEST(Panorama, AWrappedAnimatedObjectRealignsItsPathByOnePeriod) {
  PanoramaScene p({1, {4000, 1000}, {Item(0, 0, R"(, "components": [{"type":
      "AnimatedItemController", "isImage": true}])")}});
  p.Settle();
  auto* animated = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt/Item0")
                       ->GetComponent<AnimatedItemController>();
  animated->backWidth = 4000;
  animated->kZoom = 1;
  animated->startPosition.x = -2001;
  PanoramaScene::Main(0).anchoredPosition.x = -2001;
  p.fx.Step();
  EXPECT_FLOAT_EQ(animated->positionOffset, 4000);
}

// The axes move the panel, 1500 units a second each; while the end screen is up they do not, but
// the limit and the wrap go on.
TEST(Panorama, TheEndScreenStopsTheAxesButNotTheLimitOrTheWrap) {
  PanoramaScene p({1, {4000, 1000}, {Item(0)}});
  p.Settle();
  p.screen->minZoom = 0.5f;
  p.scaler->scaleFactor = 2;  // a freedom of 375
  p.fx.Step();
  const float dt = p.fx.step;
  p.Hold(Key::RightArrow, 9);
  EXPECT_NEAR(p.MainPanel().anchoredPosition.x, -1500 * 9 * dt, 1e-2);
  p.Hold(Key::UpArrow, 3);
  EXPECT_NEAR(p.MainPanel().anchoredPosition.y, -1500 * 3 * dt, 1e-2);
  p.MainPanel().anchoredPosition = {0, 0};
  ASSERT_NE(p.manager->endScreen.get(), nullptr);
  p.manager->endScreen->SetActive(true);
  p.Hold(Key::RightArrow, 9);
  p.Hold(Key::DownArrow, 9);
  EXPECT_EQ(p.MainPanel().anchoredPosition.x, 0);
  EXPECT_EQ(p.MainPanel().anchoredPosition.y, 0);
  p.MainPanel().anchoredPosition.y = 600;
  PanoramaScene::Main(0).anchoredPosition.x = 2100;
  p.fx.Step();
  EXPECT_NEAR(p.MainPanel().anchoredPosition.y, 375, 1e-3);
  EXPECT_NEAR(PanoramaScene::Main(0).anchoredPosition.x, -1900, 1e-3);
}

// The period a shifted position falls in, in art units; below zero the floor, not the truncation.
TEST(Panorama, ThePeriodOffsetTakesTheFloorAlsoBelowZero) {
  struct Case {
    float width, kZoom, x, m, expected;
  };
  const Case cases[] = {
      {4000, 1, -6500, 0.5f, 8000},    {4000, 1, 1000, 0.5f, 0},
      {4000, 1, -2000, 0.5f, 0},       {4000, 1, -2001, 0.5f, 4000},
      {4000, 1, -1, 0, 4000},          {4000, 1, 4000, 0, -4000},
      {4000, 1.2f, -6500, 0.5f, 4000}, {4000, 1.2f, -7300, 0.5f, 8000},
      {0, 1, -6500, 0.5f, 0},  // no period: nothing to divide by
  };
  PanoramaScene p({});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "width " << c.width << ", kZoom " << c.kZoom << ", x " << c.x << ", m " << c.m);
    p.manager->sizeBG.x = c.width;
    p.manager->kZoom = c.kZoom;
    p.MainPanel().anchoredPosition.x = c.x;
    const float got = p.manager->GetLevelPanelOffset(c.m);
    EXPECT_FLOAT_EQ(got, c.expected);
    EXPECT_TRUE(std::isfinite(got));
  }
}

// Each object gets its own start values back at the new zoom, an empty entry among them, once the
// art's zoom changed and 0.05 s have passed; an emitter takes the zoom as its scale.
TEST(Panorama, ARescaleGivesEachObjectItsOwnStartValuesAtTheNewZoom) {
  PanoramaScene p({1,
                   {4000, 1000},
                   {Item(-300, 20), "null",
                    R"({"rect": {"anchoredPosition": [500, -40], "sizeDelta": [60, 30]},
                        "components": [{"type": "StripEmitter"}]})"}});
  p.Settle();
  EXPECT_FLOAT_EQ(p.manager->kZoom, 1);
  PanoramaScene::Main(0).anchoredPosition = {0, 0};
  // A screen-size change that leaves the art's zoom as it was changes nothing.
  p.screen->ScreenSizeChanged.Raise(p.screen, {});
  p.fx.Step(4);
  EXPECT_EQ(PanoramaScene::Main(0).anchoredPosition.x, 0);

  p.mainArt->zoom = 1.5f;
  p.mainArt->cumulative = 2;
  p.screen->ScreenSizeChanged.Raise(p.screen, {});
  p.fx.Step();
  EXPECT_EQ(PanoramaScene::Main(0).anchoredPosition.x, 0);  // not before 0.05 s
  p.fx.Step(3);
  EXPECT_FLOAT_EQ(p.manager->kZoom, 2);
  EXPECT_FLOAT_EQ(p.manager->currentZoom, 1.5f);
  EXPECT_EQ(PanoramaScene::Main(0).anchoredPosition, (Vec2{-600, 40}));
  EXPECT_EQ(PanoramaScene::Main(0).sizeDelta, (Vec2{200, 100}));
  EXPECT_EQ(PanoramaScene::Main(1).anchoredPosition, (Vec2{1000, -80}));
  EXPECT_EQ(PanoramaScene::Main(1).sizeDelta, (Vec2{120, 60}));
  const Vec3 scale =
      SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt/Item1")->transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, 2);
  EXPECT_FLOAT_EQ(scale.z, 2);
}

TEST(Parallax, SpeedFollowsTheDepthSetting) {
  struct Case {
    float parallaxValue, speed;
  };
  for (const Case& c : {Case{0, 1.1f}, Case{-0.5f, 0.55f}, Case{1, 2.2f}}) {
    SCOPED_TRACE(c.parallaxValue);
    Layout l;
    l.parallaxValue = c.parallaxValue;
    PanoramaScene p(l);
    EXPECT_NEAR(p.layer->speed, c.speed, 1e-6);
  }
}

// The layer follows the main panel at its speed unless paused; the main panel follows the layer
// only when asked.
TEST(Parallax, TheLayerFollowsTheMainPanelAndTheMainPanelFollowsWhenAsked) {
  Layout l;
  l.parallaxValue = 1;
  PanoramaScene p(l);
  p.Settle();
  p.screen->minZoom = 0.5f;
  p.scaler->scaleFactor = 2;  // a freedom of 375 for both
  p.MainPanel().anchoredPosition = {-1000, 120};
  p.fx.Step();
  EXPECT_NEAR(p.LayerPanel().anchoredPosition.x, -2200, 1e-3);
  EXPECT_NEAR(p.LayerPanel().anchoredPosition.y, 120, 1e-3);
  EXPECT_NEAR(p.layer->offset, 375, 1e-3);

  p.layer->pauseScrolling = true;
  p.LayerPanel().anchoredPosition = {-2200, 600};
  p.MainPanel().anchoredPosition = {0, 0};
  p.fx.Step();
  EXPECT_NEAR(p.LayerPanel().anchoredPosition.x, -2200, 1e-3);
  EXPECT_NEAR(p.LayerPanel().anchoredPosition.y, 375, 1e-3);  // its own limit
  p.layer->MoveMainScrollPanel();
  EXPECT_NEAR(p.MainPanel().anchoredPosition.x, -1000, 1e-3);
  EXPECT_NEAR(p.MainPanel().anchoredPosition.y, 375, 1e-3);

  // A layer that stands still cannot say where the main panel is.
  p.layer->speed = 0;
  p.layer->MoveMainScrollPanel();
  EXPECT_NEAR(p.MainPanel().anchoredPosition.x, -1000, 1e-3);
  EXPECT_FLOAT_EQ(p.layer->GetLevelPanelOffset(0.5f), 0);
}

// The layer's objects are laid out at the main strip's scale and spread to where a layer of its
// speed shows them; an empty entry is passed over and every object keeps its own start values.
TEST(Parallax, ObjectsSpreadByTheSpeedAndKeepTheirOwnStartValues) {
  Layout l;
  l.parallaxValue = -0.5f;
  l.layer = {"null", Item(500, 30, R"(, "components": [{"type": "AnimatedItemController",
      "isImage": true}])"),
             Item(-200, 0)};
  PanoramaScene p(l);
  EXPECT_NEAR(PanoramaScene::Front(0).anchoredPosition.x, 275, 1e-3);
  EXPECT_NEAR(PanoramaScene::Front(1).anchoredPosition.x, -110, 1e-3);
  auto* animated =
      SceneObject::Find("LevelCanvas/Layer/LayerArt/Item0")->GetComponent<AnimatedItemController>();
  EXPECT_NEAR(animated->startPosition.x, 275, 1e-3);
  EXPECT_FLOAT_EQ(animated->startPosition.y, 30);

  p.Settle();
  p.layerArt->zoom = 2;
  p.mainArt->cumulative = 2;
  p.screen->ScreenSizeChanged.Raise(p.screen, {});
  p.fx.Step(4);
  EXPECT_FLOAT_EQ(p.layer->kZoom, 2);
  EXPECT_FLOAT_EQ(p.layer->currentZoom, 2);
  EXPECT_NEAR(PanoramaScene::Front(0).anchoredPosition.x, 550, 1e-3);
  EXPECT_NEAR(PanoramaScene::Front(0).anchoredPosition.y, 60, 1e-3);
  EXPECT_EQ(PanoramaScene::Front(0).sizeDelta, (Vec2{200, 100}));
  EXPECT_NEAR(PanoramaScene::Front(1).anchoredPosition.x, -220, 1e-3);
}

// A layer at speed 2.2 over a 4000-unit period: its objects jump by 8800 units once they are more
// than 4400 pixels from the centre, and an animated one moves its path by the layer's period.
TEST(Parallax, ObjectsWrapByTheLayersPeriod) {
  struct Case {
    float scale, x, expected;
  };
  const Case cases[] = {{1, -4401, 4399},
                        {1, -4399, -4399},
                        {1, 4401, -4399},
                        {1.5f, -4399, -4399},
                        {1.5f, -4401, 4399}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", x " << c.x);
    Layout l;
    l.scale = c.scale;
    l.parallaxValue = 1;
    l.layer = {
        Item(0, 0, R"(, "components": [{"type": "AnimatedItemController", "isImage": true}])")};
    PanoramaScene p(l);
    p.Settle();
    auto* animated = SceneObject::Find("LevelCanvas/Layer/LayerArt/Item0")
                         ->GetComponent<AnimatedItemController>();
    animated->backWidth = 4000;
    animated->kZoom = 1;
    animated->startPosition.x = c.x;
    PanoramaScene::Front(0).anchoredPosition.x = c.x;
    p.fx.Step();
    EXPECT_NEAR(PanoramaScene::Front(0).anchoredPosition.x, c.expected, 1e-2);
    EXPECT_NEAR(animated->positionOffset, c.expected == c.x ? 0 : std::copysign(8800, -c.x), 1e-2);
  }
}

}  // namespace
}  // namespace hr
