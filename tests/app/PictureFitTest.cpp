#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// Covers `view`: reaches past it (or to it) on every side, centred on it across.
void Covers(const Rect& r, const Rect& view, const char* what) {
  KeepsItsAspect(r, what);
  EXPECT_LE(r.xMin(), view.xMin() + 1) << what;
  EXPECT_GE(r.xMax(), view.xMax() - 1) << what;
  EXPECT_LE(r.yMin(), view.yMin() + 1) << what;
  EXPECT_GE(r.yMax(), view.yMax() - 1) << what;
}

// The map, a find location and the differences' two pictures keep their aspect in windows
// wider and narrower than they were drawn for: the zoomed map covers the window, a location's
// art covers its view cropped evenly at the sides, and each picture of the pair covers its half
// of the space above the panel.
TEST(PictureFit, PicturesKeepTheirAspectAtEveryWindowSize) {
  for (const char* window : {"800x600", "600x800", "1920x1080"}) {
    SCOPED_TRACE(window);
    test::GameHarness h({}, {"--window", window});
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.ToTheMap());
    h.Step(5);
    const float w = float(h.game().options().width), ht = float(h.game().options().height);
    Covers(On("SelectLevels/Map"), {0, 0, w, ht}, "the map");

    AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex("Attic"), false, "", true);
    ASSERT_TRUE(h.StepUntilScene("Attic", 600));
    h.Step(5);
    const Rect art = On("LevelCanvas/LevelPanel/BackgroundArt");
    const Rect view = On("LevelCanvas/LevelPanel");
    Covers(art, view, "the attic");
    EXPECT_NEAR(art.center().x, view.center().x, 1) << "cropped evenly at the sides";

    AppController::Instance->MoveToLevel(HelpFunctions::GetSceneIndex("Garden"), false, "", true);
    ASSERT_TRUE(h.StepUntilScene("Garden", 600));
    h.Step(5);
    const Rect frame = On("LevelCanvasLeft/Frame");
    const Rect left{frame.x, frame.y, frame.width / 2, frame.height};
    const Rect right{frame.x + frame.width / 2, frame.y, frame.width / 2, frame.height};
    for (const auto& [side, half] :
         {std::pair{"LevelCanvasLeft", left}, {"LevelCanvasRight", right}}) {
      const std::string panel = std::string(side) + "/Frame/LevelPanel";
      const Rect shown = On(panel.c_str());
      EXPECT_NEAR(shown.x, half.x, 1) << panel;
      EXPECT_NEAR(shown.width, half.width, 1) << panel;
      EXPECT_NEAR(shown.height, half.height, 1) << panel;
      Covers(On((panel + "/BackgroundArt").c_str()), shown, side);
    }
  }
}

}  // namespace
}  // namespace hr
