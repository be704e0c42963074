#include <gtest/gtest.h>

#include <string>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

Rect On(const char* path) {
  auto* o = SceneObject::Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? test::GameHarness::ScreenRect(*o) : Rect{};
}

void KeepsItsAspect(const Rect& r, const char* what) {
  ASSERT_GT(r.height, 0) << what;
  EXPECT_NEAR(r.width / r.height, 16.f / 9, 0.01f) << what;
}

// Inside `area`, touching it on two opposite sides and centred between the other two.
void Letterboxed(const Rect& r, const Rect& area, const char* what) {
  KeepsItsAspect(r, what);
  EXPECT_GE(r.xMin(), area.xMin() - 1) << what;
  EXPECT_LE(r.xMax(), area.xMax() + 1) << what;
  EXPECT_GE(r.yMin(), area.yMin() - 1) << what;
  EXPECT_LE(r.yMax(), area.yMax() + 1) << what;
  const bool fullWidth = std::abs(r.width - area.width) < 1;
  EXPECT_TRUE(fullWidth || std::abs(r.height - area.height) < 1) << what;
  EXPECT_NEAR(r.center().x, area.center().x, 1) << what;
  EXPECT_NEAR(r.center().y, area.center().y, 1) << what;
}

// The map, a find location and the differences' two pictures keep their aspect in windows
// wider and narrower than they were drawn for: the map and each picture of the pair lie whole
// in their place, a location's art covers its view.
TEST(PictureFit, PicturesKeepTheirAspectAtEveryWindowSize) {
  for (const char* window : {"800x600", "600x800", "1920x1080"}) {
    SCOPED_TRACE(window);
    test::GameHarness h({}, {"--window", window});
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.StepUntilScene("MainMenu", 1500));
    h.Step(5);
    const float w = float(h.game().options().width), ht = float(h.game().options().height);
    Letterboxed(On("MapCanvas/SelectLevels/Map"), {0, 0, w, ht}, "the map");

    AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex("Attic"), false, "", true);
    ASSERT_TRUE(h.StepUntilScene("Attic", 600));
    h.Step(5);
    const Rect art = On("LevelCanvas/LevelPanel/BackgroundArt");
    const Rect view = On("LevelCanvas/LevelPanel");
    KeepsItsAspect(art, "the attic");
    EXPECT_LE(art.xMin(), view.xMin() + 1);
    EXPECT_GE(art.xMax(), view.xMax() - 1);
    EXPECT_LE(art.yMin(), view.yMin() + 1);
    EXPECT_GE(art.yMax(), view.yMax() - 1);
    EXPECT_NEAR(art.center().x, view.center().x, 1) << "cropped evenly at the sides";

    AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex("Garden"), false, "", true);
    ASSERT_TRUE(h.StepUntilScene("Garden", 600));
    h.Step(5);
    const Rect frame = On("LevelCanvasLeft/Frame");
    const Rect left{frame.x, frame.y, frame.width / 2, frame.height};
    const Rect right{frame.x + frame.width / 2, frame.y, frame.width / 2, frame.height};
    Letterboxed(On("LevelCanvasLeft/Frame/LevelPanel"), left, "the left picture");
    Letterboxed(On("LevelCanvasRight/Frame/LevelPanel"), right, "the right picture");
  }
}

}  // namespace
}  // namespace hr
