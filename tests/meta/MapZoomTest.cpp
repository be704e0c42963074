/*
 * Simulated touches, keys and edge-strip calls drive the map's zoom and pan, and the scale and
 * anchored position of the map's rectangle are then read back. A scene struct builds the screen,
 * the dialog holder and the map by hand, and its frame helper queues input and advances one step.
 * Expected movements are speeds multiplied by the fixed step, so another step length would also
 * upset the frame counts around the half-second wait. The cases settle which input acts when
 * fingers, a mouse, the shelf and the greeting menu compete.
 */
#include <gtest/gtest.h>

#include "core/GUIParameters.h"
#include "meta/MainMenuObjectHolder.h"
#include "meta/MapZoom.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/meta/InputScene.h"

namespace hr {
namespace {

// Expected distances are speeds times this value, so it has to equal the time one fx.Step()
// advances.
constexpr float kDt = Time::kDefaultFixedStep;

// The map content with its zoom, the screen set by hand, and the holder's shelf and menu panels
// (both closed); input is pushed frame by frame.
struct MapScene : test::InputScene {
  GUIParameters* screen = nullptr;
  SceneObject* stand = nullptr;
  SceneObject* menu = nullptr;
  MapZoom* zoom = nullptr;

  explicit MapScene(Vec2 screenSize = {1280, 720}, Vec2 mapSize = {1280, 720}) {
    screen = SceneObject::Create("Controller")->AddComponent<GUIParameters>();
    // Disabled so that the component does no work of its own and the size given to Screen() stays
    // in force.
    screen->setEnabled(false);
    Screen(screenSize);
    auto* dialogs = SceneObject::Create("DialogCanvas", nullptr, true);
    auto* holder = dialogs->AddComponent<MainMenuObjectHolder>();
    holder->standPanel = stand = SceneObject::Create("StandPanel", dialogs, true);
    holder->menuPanel = menu = SceneObject::Create("MenuPanel", dialogs, true);
    stand->SetActive(false);
    menu->SetActive(false);
    auto* map = SceneObject::Create("SelectLevels", nullptr, true);
    map->rect()->sizeDelta = mapSize;
    // Added last, once the screen, the holder and the map's size exist: tests read a fitted scale
    // such as 1.4375 straight after construction, before a frame has run.
    zoom = map->AddComponent<MapZoom>();
  }
  // Writes the two fields and raises nothing, so a test must call AdjustZooming or raise
  // ScreenSizeChanged itself before the zoom takes up the new size.
  void Screen(Vec2 size) {
    screen->screenWidth = size.x;
    screen->screenHeight = size.y;
  }
  RectTransform& map() { return *zoom->thisRT; }
  float scale() { return map().localScale().x; }
  // The events are queued before the step and so share one frame; with an empty list, keys already
  // held stay held.
  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const auto& e : events) input.Push(e);
    fx.Step();
  }
  // Two fingers put down, then moved in one frame each by its own step.
  void Pinch(Vec2 a, Vec2 b, Vec2 moveA, Vec2 moveB) {
    Frame({TouchEvent{0, TouchPhase::Began, a}, TouchEvent{1, TouchPhase::Began, b}});
    Frame(
        {TouchEvent{0, TouchPhase::Moved, a + moveA}, TouchEvent{1, TouchPhase::Moved, b + moveB}});
  }
  void Lift() {
    // Finger 2 is ended too, even when just two were put down, so the helper also suits a
    // three-finger gesture.
    Frame({TouchEvent{0, TouchPhase::Ended, {}}, TouchEvent{1, TouchPhase::Ended, {}},
           TouchEvent{2, TouchPhase::Ended, {}}});
    Frame();
  }
};

// The lower bound is the screen's aspect over the map's, but at least 1.15; the upper is twice
// that and the applied scale 1.25 times it. So 1.6 over 1 gives 1.6, 3.2 and 2.0, while 1.5 over 2
// gives 0.75, is lifted to 1.15, and yields 2.3 and 1.4375. Without useScale all three are 1.15.
TEST(MapZoom, TheScaleFitsTheScreenAspectOverTheMapsWithinAFixedRange) {
  struct Row {
    const char* what;
    Vec2 screen, map;
    bool useScale;
    float minScale, maxScale, applied;
  };
  const Row rows[] = {
      {"screen wider than the map by 1.6", {1600, 1000}, {1000, 1000}, true, 1.6f, 3.2f, 2.0f},
      {"screen narrower, 0.75", {1500, 1000}, {2000, 1000}, true, 1.15f, 2.3f, 1.4375f},
      {"same aspect", {1280, 720}, {1280, 720}, true, 1.15f, 2.3f, 1.4375f},
      {"fixed scale, wide screen", {1600, 1000}, {1000, 1000}, false, 1.15f, 1.15f, 1.15f},
      {"fixed scale, narrow screen", {1500, 1000}, {2000, 1000}, false, 1.15f, 1.15f, 1.15f},
  };
  for (const Row& row : rows) {
    MapScene m(row.screen, row.map);
    m.zoom->useScale = row.useScale;
    // Construction has already fitted the map once, so the fit is run again for the row's useScale
    // to count.
    m.zoom->AdjustZooming(nullptr, {});
    EXPECT_FLOAT_EQ(m.zoom->minScale, row.minScale) << row.what;
    EXPECT_FLOAT_EQ(m.zoom->maxScale, row.maxScale) << row.what;
    EXPECT_FLOAT_EQ(m.scale(), row.applied) << row.what;
    EXPECT_FLOAT_EQ(m.map().localScale().y, row.applied) << row.what;
    EXPECT_FLOAT_EQ(m.zoom->currentScale, row.applied) << row.what;
  }
  // Nothing of zero height has an aspect: the scale stays as it was, never NaN.
  for (auto [screen, map] : {std::pair<Vec2, Vec2>{{1280, 0}, {1000, 1000}},
                             {{1280, 720}, {1280, 0}},
                             {{1280, 720}, {0, 0}}}) {
    // Starts from a valid fit, so 2.0 and 3.2 are known values that the zero-height sizes must
    // leave alone.
    MapScene m({1600, 1000}, {1000, 1000});
    m.Screen(screen);
    m.map().sizeDelta = map;
    m.zoom->AdjustZooming(nullptr, {});
    EXPECT_FLOAT_EQ(m.scale(), 2.0f) << screen.y << " " << map.x << "x" << map.y;
    EXPECT_FLOAT_EQ(m.zoom->currentScale, 2.0f);
    EXPECT_FLOAT_EQ(m.zoom->maxScale, 3.2f);
  }
}

TEST(MapZoom, TwoMovedFingersZoomWithinTheBoundsAndAResizeDropsIt) {
  MapScene m;
  ASSERT_FLOAT_EQ(m.scale(), 1.4375f);
  // 200 pixels apart, spread to 240: the scale grows by 40 x 0.5 x the frame time.
  m.Pinch({500, 300}, {700, 300}, {-20, 0}, {20, 0});
  EXPECT_NEAR(m.scale(), 1.4375f + 40 * 0.5f * kDt, 1e-4);
  EXPECT_FLOAT_EQ(m.zoom->currentScale, m.scale());
  // Spreading from 240 to 1280 pixels asks for 1040 x 0.5 x the frame time, far past the upper
  // bound, so the scale stops at 2.3. Closing to 2 pixels then stops at 1.15.
  m.Frame(
      {TouchEvent{0, TouchPhase::Moved, {0, 300}}, TouchEvent{1, TouchPhase::Moved, {1280, 300}}});
  EXPECT_FLOAT_EQ(m.scale(), 2.3f);
  m.Frame(
      {TouchEvent{0, TouchPhase::Moved, {639, 300}}, TouchEvent{1, TouchPhase::Moved, {641, 300}}});
  EXPECT_FLOAT_EQ(m.scale(), 1.15f);
  m.Lift();

  m.Pinch({500, 300}, {700, 300}, {-20, 0}, {20, 0});
  // This pinch began at the lower bound, 1.15; the resize below needs a real zoom to drop.
  ASSERT_GT(m.scale(), 1.2f);
  // The size is the one already set, so it is the event itself that restores 1.4375.
  m.Screen({1280, 720});
  m.screen->ScreenSizeChanged.Raise(m.screen, {1280, 720, 96});
  EXPECT_FLOAT_EQ(m.scale(), 1.4375f);
  EXPECT_FLOAT_EQ(m.zoom->currentScale, 1.4375f);
}

TEST(MapZoom, OnlyTwoFingersThatBothMovedWithoutAMouseZoom) {
  struct Row {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;
    bool mouse;
  };
  auto began = [](int f, Vec2 p) -> InputEvent { return TouchEvent{f, TouchPhase::Began, p}; };
  auto moved = [](int f, Vec2 p) -> InputEvent { return TouchEvent{f, TouchPhase::Moved, p}; };
  const Row rows[] = {
      {"one finger", {{began(0, {500, 300})}, {moved(0, {400, 300})}}, false},
      {"three fingers",
       {{began(0, {500, 300}), began(1, {700, 300}), began(2, {600, 100})},
        {moved(0, {400, 300}), moved(1, {800, 300}), moved(2, {600, 50})}},
       false},
      {"one of two unmoved",
       {{began(0, {500, 300}), began(1, {700, 300})}, {moved(1, {800, 300})}},
       false},
      {"both at the screen's corner before",
       {{began(0, {1, 1}), began(1, {2, 1})}, {moved(0, {300, 300}), moved(1, {700, 300})}},
       false},
      {"with a mouse",
       {{began(0, {500, 300}), began(1, {700, 300})}, {moved(0, {400, 300}), moved(1, {800, 300})}},
       true},
  };
  for (const Row& row : rows) {
    MapScene m;
    m.input.setMousePresent(row.mouse);
    // Each inner list is one frame: fingers go down in the first and move in the second.
    for (const auto& frame : row.frames) {
      for (const auto& e : frame) m.input.Push(e);
      m.fx.Step();
    }
    EXPECT_FLOAT_EQ(m.scale(), 1.4375f) << row.what;
  }
  // Either finger far enough from the corner is enough.
  MapScene m;
  // Finger 0 reports a move of zero length and still counts as moved; finger 1 widens the gap from
  // about 760 to 853 pixels.
  m.Pinch({1, 1}, {700, 300}, {0, 0}, {100, 0});
  EXPECT_GT(m.scale(), 1.4375f);
}

TEST(MapZoom, AxesPanTheMapWithAMouseUnlessTheShelfIsOpen) {
  MapScene m;
  m.input.setMousePresent(true);
  m.Frame({KeyEvent{Key::RightArrow, true}});
  EXPECT_NEAR(m.map().anchoredPosition.x, -1000 * kDt, 1e-3);
  // Releasing one key while pressing the other shows that x stops at once, without gliding, as y
  // starts.
  m.Frame({KeyEvent{Key::RightArrow, false}, KeyEvent{Key::UpArrow, true}});
  EXPECT_NEAR(m.map().anchoredPosition.x, -1000 * kDt, 1e-3);
  EXPECT_NEAR(m.map().anchoredPosition.y, -1000 * kDt, 1e-3);
  // The up arrow is still held, so the map would keep moving if the shelf did not stop it.
  m.stand->SetActive(true);
  Vec2 before = m.map().anchoredPosition;
  m.Frame();
  m.Frame();
  EXPECT_EQ(m.map().anchoredPosition, before);
  // With the shelf open the pinch is what runs.
  m.Pinch({500, 300}, {700, 300}, {-20, 0}, {20, 0});
  // The mouse is still present here, though with the shelf closed a mouse blocks the pinch.
  EXPECT_GT(m.scale(), 1.4375f);

  MapScene touch;  // no mouse: keys do not pan
  touch.Frame({KeyEvent{Key::RightArrow, true}});
  EXPECT_EQ(touch.map().anchoredPosition, Vec2{});
}

TEST(MapZoom, AnEdgeStripPansAfterHalfASecondAndLeavingInTheWaitMovesNothing) {
  MapScene m;
  m.input.setMousePresent(true);
  m.zoom->PointerEnterLeftEdgeTrigger();
  m.Frame();
  EXPECT_TRUE(m.zoom->moveDelayed);
  m.fx.Step(20);  // 21 frames: still inside the half second
  EXPECT_EQ(m.map().anchoredPosition, Vec2{});
  m.fx.Step(5);
  float moved = m.map().anchoredPosition.x;
  EXPECT_GT(moved, 0);
  m.Frame();
  EXPECT_NEAR(m.map().anchoredPosition.x - moved, 2000 * kDt, 1e-3);
  // Changing strips between two frames does not restart the wait: the top strip moves the map in
  // the very next frame.
  m.zoom->PointerExitLeftEdgeTrigger();
  m.zoom->PointerEnterTopEdgeTrigger();
  m.Frame();
  EXPECT_NEAR(m.map().anchoredPosition.y, -2000 * kDt, 1e-3);
  m.zoom->PointerExitTopEdgeTrigger();
  m.Frame();
  m.Frame();
  EXPECT_FALSE(m.zoom->moveDelayed);

  MapScene left;
  left.input.setMousePresent(true);
  left.zoom->PointerEnterRightEdgeTrigger();
  left.fx.Step(10);
  left.zoom->PointerExitRightEdgeTrigger();
  // Long enough for the half second to run out, so a wait that outlived the exit would show as
  // movement.
  left.fx.Step(40);
  EXPECT_EQ(left.map().anchoredPosition, Vec2{});
  EXPECT_FALSE(left.zoom->moveDelayed);

  MapScene menu;  // the greeting menu over the map holds the strips back
  menu.input.setMousePresent(true);
  menu.menu->SetActive(true);
  menu.zoom->PointerEnterBottomEdgeTrigger();
  menu.fx.Step(40);
  EXPECT_EQ(menu.map().anchoredPosition, Vec2{});
  EXPECT_FALSE(menu.zoom->moveDelayed);
}

}  // namespace
}  // namespace hr
