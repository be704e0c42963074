#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "hud/LevelController.h"
#include "hud/ZoomCanvas.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicDifference.h"
#include "scripting/Panorama.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

constexpr float kFrame = 1.f / 45;

class FakePanorama : public Component, public Panorama {
 public:
  float Offset() const override { return 30; }
  float GetLevelPanelOffset(float) const override { return 0; }
};

// A level canvas as a scene has it: the canvas with its scaler and zoom, the scroll view
// "LevelPanel" over `span` of the canvas width, and the art as its content; a screen set by hand
// and input pushed frame by frame. The art is fitted only when `fitArt` (its own fit then
// subscribes first, as on creation).
struct ZoomScene {
  enum class Kind { Find, Difference, Panorama };
  ZoomScene(Vec2 screenSize, Vec2 artSize, Kind kind = Kind::Find, bool fitArt = false,
            float span = 1) {
    Canvas::SetScreenSize(screenSize);
    Input::SetCurrent(&input);
    fx.loop.onInput = [this] {
      input.BeginFrame();
      input.ApplyPending();
    };
    fx.LoadJson(R"({"objects": []})", "Attic", 2);
    auto* controller = SceneObject::Create("Controller");
    screen = controller->AddComponent<GUIParameters>();
    screen->setEnabled(false);
    Screen(screenSize);
    GUIParameters::maxZoom = 2;
    if (kind == Kind::Difference) {
      auto* logic = SceneObject::Create("GameController", nullptr, false);
      difference = logic->AddComponent<GameLogicDifference>();
      GameLogicDifference::Instance = difference;
    } else if (kind == Kind::Panorama) {
      panorama = controller->AddComponent<FakePanorama>();
      LiveInstance<Panorama>::Set(*panorama, *panorama);
    }
    canvas = SceneObject::Create("LevelCanvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    scaler = canvas->AddComponent<CanvasScaler>();
    auto* panel = SceneObject::Create("LevelPanel", canvas, true);
    panel->rect()->anchorMin = {0, 0};
    panel->rect()->anchorMax = {span, 1};
    panel->rect()->sizeDelta = {0, 0};
    art = SceneObject::Create("BackgroundArt", panel, true);
    art->rect()->sizeDelta = artSize;
    image = art->AddComponent<UIImage>();
    scroll = panel->AddComponent<ScrollRect>();
    scroll->content = art;
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = false;
    if (fitArt) level = art->AddComponent<LevelController>();
    zoom = canvas->AddComponent<ZoomCanvas>();
    fx.Step();
  }
  ~ZoomScene() {
    fx.loop.onInput = nullptr;
    Input::SetCurrent(nullptr);
    Canvas::SetScreenSize({0, 0});
    GameLogicDifference::Instance = nullptr;
  }
  void Screen(Vec2 size) {
    screen->screenWidth = size.x;
    screen->screenHeight = size.y;
    screen->aspect = size.x / size.y;
    Canvas::SetScreenSize(size);
  }
  void Resize(Vec2 size) {
    Screen(size);
    screen->ScreenSizeChanged.Raise(screen, ScreenSizeEventArgs{});
  }
  void Frame(std::vector<InputEvent> events = {}) {
    for (const auto& e : events) input.Push(e);
    fx.Step();
  }
  // A pointer point given with y up, as the bands are.
  void Pointer(Vec2 upPoint) {
    Frame({MouseMoveEvent{{upPoint.x, screen->screenHeight - upPoint.y}}});
  }
  Vec2 Position() const { return art->rect()->anchoredPosition; }

  test::SceneFixture fx;
  Input input;
  GUIParameters* screen = nullptr;
  GameLogicDifference* difference = nullptr;
  FakePanorama* panorama = nullptr;
  SceneObject* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  SceneObject* art = nullptr;
  UIImage* image = nullptr;
  ScrollRect* scroll = nullptr;
  LevelController* level = nullptr;
  ZoomCanvas* zoom = nullptr;
};

// The smallest zoom of each kind of scene, at two screens: a one-picture scene fits the art's
// proportions to the screen's, within the panel's smallest zoom and never above 1 times the
// share of the canvas its view spans; a difference picture keeps two side by side; a panorama
// takes the panel's smallest zoom and leaves the zoom as it is.
TEST(ZoomCanvas, SmallestZoomPerKindOfSceneAtTwoScreens) {
  using Kind = ZoomScene::Kind;
  struct Case {
    Kind kind;
    Vec2 screen, art;
    float span;
    float minScale, scale;
  };
  const Case cases[] = {
      {Kind::Find, {1920, 1080}, {2048, 1536}, 1, 1, 1},
      {Kind::Find, {800, 600}, {1280, 720}, 1, 0.85f, 0.85f},
      {Kind::Find, {1920, 1080}, {2048, 1536}, 0.5f, 0.5f, 0.5f},
      {Kind::Find, {800, 600}, {1000, 1000}, 1, 1, 1},
      {Kind::Difference, {1920, 1080}, {1024, 768}, 1, 0.85f, 0.85f},
      {Kind::Difference, {2560, 720}, {1024, 768}, 1, 4.f / 3, 4.f / 3},
      {Kind::Panorama, {1920, 1080}, {2048, 1536}, 1, 0.85f, 1},
      {Kind::Panorama, {800, 600}, {2048, 1536}, 1, 0.85f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.screen.x << "x" << c.screen.y
                                    << " art " << c.art.x << "x" << c.art.y << " span " << c.span);
    ZoomScene z(c.screen, c.art, c.kind, false, c.span);
    EXPECT_NEAR(z.zoom->minScale, c.minScale, 1e-4);
    EXPECT_NEAR(z.zoom->ScaleFactor(), c.scale, 1e-4);
  }
}

// A screen-size change refits the art first, then the view goes back to the middle and, over
// half a second, to the new smallest zoom; the picture rectangle follows the art's whole fit,
// once, however often it is asked again.
TEST(ZoomCanvas, AResizeRefitsTheArtThenZoomsBackOutOnce) {
  ZoomScene z({1280, 720}, {1280, 720}, ZoomScene::Kind::Difference, true);
  z.difference->currentRect = {100, 0, 1000, 720};
  z.zoom->AdjustZooming();
  EXPECT_EQ(z.zoom->boundary, (Rect{100, 0, 1000, 720}));
  z.zoom->SetScaleFactor(1.7f);
  z.art->rect()->anchoredPosition = {40, 30};
  z.Resize({1920, 1080});
  EXPECT_FLOAT_EQ(z.level->zoom, 1.5f);
  EXPECT_FLOAT_EQ(z.level->cummulativeZoom, 1.5f);
  EXPECT_EQ(z.art->rect()->size(), (Vec2{1920, 1080}));
  EXPECT_NEAR(z.Position().x, 0, 1e-3) << "back to the middle";
  EXPECT_NEAR(z.Position().y, 0, 1e-3);
  EXPECT_EQ(z.zoom->boundary, (Rect{150, 0, 1500, 1080}));
  z.fx.Step(3);
  EXPECT_GT(z.zoom->ScaleFactor(), 0.85f) << "on its way";
  EXPECT_LT(z.zoom->ScaleFactor(), 1.7f);
  z.fx.Step(25);
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 0.85f);
  EXPECT_FLOAT_EQ(z.zoom->canvasSize.x, 0.5f * 1920 / 0.85f);
  // The rule action asks again, twice: the rectangle stays the art's.
  z.zoom->AdjustZooming();
  z.zoom->AdjustZooming();
  z.fx.Step(25);
  EXPECT_EQ(z.zoom->boundary, (Rect{150, 0, 1500, 1080}));
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 0.85f);
}

TEST(ZoomCanvas, ZoomOutOfNoTimeSetsTheSmallestZoomAtTheEndOfTheFrame) {
  ZoomScene z({1280, 720}, {1280, 720});
  z.zoom->SetScaleFactor(1.8f);
  z.zoom->ZoomOut(0);
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 1.8f);
  z.Frame();
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 1);
}

// Two fingers moved apart zoom in by half their spread per second of the frame, moved together
// zoom out; the result stays between the smallest zoom and the largest, and never below the
// smallest when that is larger. One finger, three, or a second that did not move: no zoom.
TEST(ZoomCanvas, TwoFingersZoomWithinTheSmallestAndLargestZoom) {
  ZoomScene z({1280, 720}, {1280, 720});
  ASSERT_FLOAT_EQ(z.zoom->minScale, 1);
  auto down = [&z](Vec2 a, Vec2 b) {
    z.Frame({TouchEvent{0, TouchPhase::Began, a}, TouchEvent{1, TouchPhase::Began, b}});
  };
  auto move = [&z](Vec2 a, Vec2 b) {
    z.Frame({TouchEvent{0, TouchPhase::Moved, a}, TouchEvent{1, TouchPhase::Moved, b}});
  };
  auto up = [&z]() {
    z.Frame({TouchEvent{0, TouchPhase::Ended, {}}, TouchEvent{1, TouchPhase::Ended, {}}});
    z.Frame();
  };
  down({600, 360}, {680, 360});
  move({591, 360}, {689, 360});  // 18 px wider
  EXPECT_NEAR(z.zoom->ScaleFactor(), 1 + 0.5f * 18 * kFrame, 1e-4);
  move({600, 360}, {680, 360});  // 18 px narrower
  EXPECT_NEAR(z.zoom->ScaleFactor(), 1, 1e-4);
  move({610, 360}, {670, 360});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 1) << "not below the smallest zoom";
  move({100, 360}, {1200, 360});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 2) << "not above the largest";
  EXPECT_FLOAT_EQ(z.zoom->canvasSize.x, 0.5f * 1280 / 2);
  up();

  // A scene whose smallest zoom is above the largest keeps its smallest.
  z.zoom->minScale = 2.5f;
  z.zoom->SetScaleFactor(2.5f);
  down({600, 360}, {680, 360});
  move({500, 360}, {780, 360});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 2.5f);
  move({600, 360}, {680, 360});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 2.5f);
  up();
  z.zoom->minScale = 1;
  z.zoom->SetScaleFactor(1);

  // One finger spreading nothing, three fingers, a second finger held still.
  z.Frame({TouchEvent{0, TouchPhase::Began, {600, 360}}});
  z.Frame({TouchEvent{0, TouchPhase::Moved, {500, 360}}});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 1);
  z.Frame(
      {TouchEvent{1, TouchPhase::Began, {700, 360}}, TouchEvent{2, TouchPhase::Began, {900, 300}}});
  z.Frame({TouchEvent{0, TouchPhase::Moved, {400, 360}},
           TouchEvent{1, TouchPhase::Moved, {800, 360}},
           TouchEvent{2, TouchPhase::Moved, {1000, 300}}});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 1) << "three fingers";
  z.Frame({TouchEvent{2, TouchPhase::Ended, {1000, 300}}});
  z.Frame({TouchEvent{0, TouchPhase::Moved, {300, 360}}});
  EXPECT_FLOAT_EQ(z.zoom->ScaleFactor(), 1) << "the second finger did not move";
}

// Under two fingers the view cannot be dragged; it can again only once every finger is lifted.
TEST(ZoomCanvas, TwoFingersStopTheDragUntilAllAreLifted) {
  ZoomScene z({1280, 720}, {1280, 720});
  EXPECT_TRUE(z.scroll->horizontal && z.scroll->vertical);
  z.Frame({TouchEvent{0, TouchPhase::Began, {600, 360}}});
  EXPECT_TRUE(z.scroll->horizontal) << "one finger drags";
  z.Frame({TouchEvent{1, TouchPhase::Began, {700, 360}}});
  EXPECT_FALSE(z.scroll->horizontal || z.scroll->vertical);
  EXPECT_FALSE(z.zoom->scrollIsEnabled);
  z.Frame({TouchEvent{1, TouchPhase::Ended, {700, 360}}});
  z.Frame();
  EXPECT_FALSE(z.scroll->horizontal) << "a finger still down";
  z.Frame({TouchEvent{0, TouchPhase::Ended, {600, 360}}});
  z.Frame();
  EXPECT_TRUE(z.scroll->horizontal && z.scroll->vertical);
  EXPECT_TRUE(z.zoom->scrollIsEnabled);
}

// The bands at the screen's edges, in pixels with y up, above a panel taking a fifth of the
// height: where the pointer rests, which flags it sets and how fast the view would pan.
TEST(ZoomCanvas, EdgeBandsAsThePointerRests) {
  ZoomScene z({1000, 800}, {2000, 1600});
  const float w = 1000, h = 800, panel = 0.2f * h;
  z.zoom->bottomPanelHeight = panel;
  z.zoom->bottom = panel + 0.05f * h;
  struct Case {
    Vec2 at;
    bool top, bottom, left, right;
    Vec2 move;  // horizontal, vertical
  };
  const Case cases[] = {
      {{0.10f * w, 0.5f * h}, false, false, false, false, {0, 0}},
      {{0.5f * w, panel + 1}, false, true, false, false, {0, 400}},
      {{0.5f * w, panel}, false, false, false, false, {0, 0}},
      {{0.17f * w, panel + 1}, false, false, false, false, {0, 0}},
      {{0.5f * w, 0.95f * h}, true, false, false, false, {0, -400}},
      {{0.02f * w, 0.5f * h}, false, false, true, false, {400, 0}},
      {{0.02f * w, panel - 1}, false, false, false, false, {0, 0}},
      {{0.98f * w, 0.5f * h}, false, false, false, true, {-400, 0}},
      {{0.98f * w, 0.97f * h}, true, false, false, true, {-400, -400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    z.Pointer({0.5f * w, 0.5f * h});
    z.Pointer(c.at);
    EXPECT_EQ(z.zoom->moveTop, c.top);
    EXPECT_EQ(z.zoom->moveBottom, c.bottom);
    EXPECT_EQ(z.zoom->moveLeft, c.left);
    EXPECT_EQ(z.zoom->moveRight, c.right);
    EXPECT_EQ((Vec2{z.zoom->horizontalMove, z.zoom->verticallMove}), c.move);
  }
  // A flag once set stays set while the pointer goes on to another band.
  z.Pointer({0.5f * w, 0.5f * h});
  z.Pointer({0.5f * w, panel + 1});
  z.Pointer({0.5f * w, 0.99f * h});
  EXPECT_TRUE(z.zoom->moveBottom && z.zoom->moveTop);
  EXPECT_EQ(z.zoom->verticallMove, -400);
}

// Resting in a band pans the view only after half a second; leaving first pans nothing, the
// mouse button and an open dialog stop it at once.
TEST(ZoomCanvas, EdgePanningWaitsHalfASecondAndStops) {
  ZoomScene z({1000, 800}, {2000, 1600});
  const Vec2 left{10, 400}, middle{500, 400};
  z.Pointer(left);
  for (int i = 0; i < 21; ++i) z.Frame();
  EXPECT_EQ(z.Position(), (Vec2{0, 0})) << "still waiting";
  EXPECT_TRUE(z.zoom->moveDelayed);
  z.fx.Step(3);
  EXPECT_GT(z.Position().x, 0) << "the left band moves the content right";
  const float x = z.Position().x;
  z.Frame();
  EXPECT_NEAR(z.Position().x - x, 400 * kFrame, 1e-3);
  EXPECT_EQ(z.Position().y, 0);

  z.Pointer(middle);
  z.Frame();
  EXPECT_FALSE(z.zoom->moveDelayed);
  const Vec2 rest = z.Position();
  z.Pointer(left);
  z.fx.Step(10);
  z.Pointer(middle);
  z.fx.Step(30);
  EXPECT_EQ(z.Position(), rest) << "left before the wait ended";
  EXPECT_FALSE(z.zoom->moveDelayed);

  z.Pointer(left);
  z.Frame({MouseButtonEvent{0, true, {left.x, 800 - left.y}}});
  EXPECT_FALSE(z.zoom->moveLeft);
  EXPECT_EQ(z.zoom->horizontalMove, 0);
  z.Frame({MouseButtonEvent{0, false, {left.x, 800 - left.y}}});

  auto* keysObject = SceneObject::Create("KeyInputManager", nullptr, true);
  auto* keys = keysObject->AddComponent<KeyInputManager>();
  keys->setEnabled(false);
  z.Pointer(left);
  z.fx.Step(30);
  ASSERT_TRUE(z.zoom->moveLeft);
  keys->currentActiveDialog = SceneObject::Create("Dialog", nullptr, true);
  z.Frame();
  EXPECT_FALSE(z.zoom->moveLeft);
  const Vec2 stopped = z.Position();
  z.fx.Step(10);
  EXPECT_EQ(z.Position(), stopped) << "a dialog stops the panning";
  keysObject->Destroy();
}

// A scroll to a point of the content takes a second, brings the point to the middle of the view
// within the picture rectangle, keeps taps off the art meanwhile and ends where its last step put
// it; a new scroll replaces the running one, and taps come back when it ends.
TEST(ZoomCanvas, ScrollToAPositionWithinThePictureWithTapsOff) {
  ZoomScene z({1280, 720}, {1280, 720}, ZoomScene::Kind::Difference);
  z.zoom->boundary = {100, 0, 1000, 720};
  z.zoom->canvasSize = {640, 720};
  z.difference->levelPanelIsMoving = true;
  struct Case {
    Vec2 target;
    float x, y;  // the content's position at the end
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, 0, 0},
      {{0.4f, 0.25f}, 128, 180},
      {{0, 0.5f}, 220, 0},   // the picture's left edge stops it
      {{1, 0.5f}, -140, 0},  // and its right edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y);
    z.art->rect()->anchoredPosition = {-45, 90};
    const Vec2 start = z.Position();
    z.zoom->ScrollCanvasToPosition(c.target);
    z.Frame();
    EXPECT_FALSE(z.image->raycastTarget) << "no taps on the art while it moves";
    z.fx.Step(44);
    // The last step is the one for 44/45 of the second: no snap to the end.
    const Vec2 end{c.x, c.y};
    EXPECT_NEAR(z.Position().x, start.x + (end.x - start.x) * 44 / 45, 1e-2);
    EXPECT_NEAR(z.Position().y, start.y + (end.y - start.y) * 44 / 45, 1e-2);
    EXPECT_TRUE(z.image->raycastTarget);
    EXPECT_FALSE(z.difference->levelPanelIsMoving);
    z.difference->levelPanelIsMoving = true;
    z.fx.Step(5);
  }

  // A second scroll meanwhile: the first stops, taps stay off until the second ends.
  z.art->rect()->anchoredPosition = {0, 0};
  z.zoom->ScrollCanvasToPosition({0.4f, 0.5f});
  z.fx.Step(20);
  z.zoom->ScrollCanvasToPosition({0.6f, 0.5f});
  z.fx.Step(30);
  EXPECT_FALSE(z.image->raycastTarget) << "the second is still on its way";
  EXPECT_TRUE(z.difference->levelPanelIsMoving);
  z.fx.Step(20);
  EXPECT_TRUE(z.image->raycastTarget);
  EXPECT_NEAR(z.Position().x, -128, 6);
}

// With no picture rectangle (a scene without a find, pairs or difference play) nothing clamps.
TEST(ZoomCanvas, ScrollWithoutAPlayAreaIsNotClamped) {
  ZoomScene z({1280, 720}, {1280, 720});
  ASSERT_EQ(z.zoom->boundary, (Rect{}));
  z.zoom->ScrollCanvasToPosition({0, 1});
  z.fx.Step(50);
  EXPECT_NEAR(z.Position().x, 640 * 44 / 45.f, 1e-2);
  EXPECT_NEAR(z.Position().y, -360 * 44 / 45.f, 1e-2);
}

// Each frame a difference picture is kept inside its rectangle, also with a dialog open.
TEST(ZoomCanvas, ADifferencePictureStaysInsideItsRectangle) {
  ZoomScene z({1280, 720}, {1280, 720}, ZoomScene::Kind::Difference);
  z.zoom->boundary = {100, 0, 1000, 720};
  z.zoom->canvasSize = {640, 720};
  auto* keysObject = SceneObject::Create("KeyInputManager", nullptr, true);
  auto* keys = keysObject->AddComponent<KeyInputManager>();
  keys->setEnabled(false);
  keys->currentActiveDialog = SceneObject::Create("Dialog", nullptr, true);
  for (float x : {500.f, -500.f, 100.f}) {
    z.art->rect()->anchoredPosition = {x, 10};
    z.Frame();
    EXPECT_FLOAT_EQ(z.Position().x, std::clamp(x, -140.f, 220.f));
    EXPECT_FLOAT_EQ(z.Position().y, 10);
  }
  // A rectangle narrower than the view: the right edge, tested second, decides.
  z.zoom->boundary = {500, 0, 200, 720};
  z.Frame();
  EXPECT_FLOAT_EQ(z.Position().x, 640 - 700 + 320);
  keysObject->Destroy();
}

// The tap logic reads where the mouse was held and how far the fingers went.
TEST(ZoomCanvas, RecordsThePointerHeldAndTheFingersTravel) {
  ZoomScene z({1280, 720}, {1280, 720});
  auto* appObject = SceneObject::Create("AppController", nullptr, false);
  auto* app = appObject->AddComponent<AppController>();
  AppController::Instance = app;
  z.Frame({TouchEvent{0, TouchPhase::Began, {100, 100}}});
  EXPECT_EQ(app->summaryTouchMoving, 0);
  z.Frame({TouchEvent{0, TouchPhase::Moved, {103, 104}}});
  EXPECT_FLOAT_EQ(app->summaryTouchMoving, 5);
  z.Frame(
      {TouchEvent{0, TouchPhase::Moved, {106, 108}}, TouchEvent{1, TouchPhase::Began, {300, 100}}});
  EXPECT_EQ(app->summaryTouchMoving, 0) << "a second finger starts again";
  z.Frame(
      {TouchEvent{0, TouchPhase::Moved, {109, 112}}, TouchEvent{1, TouchPhase::Moved, {306, 108}}});
  EXPECT_FLOAT_EQ(app->summaryTouchMoving, 15);
  z.Frame({TouchEvent{0, TouchPhase::Ended, {}}, TouchEvent{1, TouchPhase::Ended, {}}});
  z.Frame();
  z.Frame({MouseButtonEvent{0, true, {640, 200}}});
  z.Frame({MouseMoveEvent{{650, 210}}});
  EXPECT_EQ(app->mouseDownPosition, (Vec3{650, 210, 0}));
  z.Frame({MouseButtonEvent{0, false, {700, 260}}});
  z.Frame({MouseMoveEvent{{720, 280}}});
  EXPECT_EQ(app->mouseDownPosition, (Vec3{650, 210, 0})) << "only while it is held";
  AppController::Instance = nullptr;
}

// In a panorama the edge panning keeps the view within the vertical freedom the zoom leaves.
TEST(ZoomCanvas, EdgePanningInAPanoramaStaysWithinItsFreedom) {
  ZoomScene z({1000, 800}, {2000, 1600}, ZoomScene::Kind::Panorama);
  z.Pointer({500, 790});
  z.fx.Step(60);
  EXPECT_TRUE(z.zoom->moveTop);
  EXPECT_FLOAT_EQ(z.Position().y, -30);
  z.Pointer({500, 400});
  z.art->rect()->anchoredPosition = {0, 100};
  z.zoom->bottomPanelHeight = 100;
  z.zoom->bottom = 140;
  z.Pointer({500, 120});
  z.fx.Step(30);
  EXPECT_FLOAT_EQ(z.Position().y, 30);
}

}  // namespace
}  // namespace hr
