/*
 * Checks that the play mode held by the application controller decides which game-mode controller
 * is enabled and which canvases and cameras stay active. Each case builds a fresh scene in two
 * loads: the first creates the application controller and gives it a mode, the second brings in
 * the controllers that react to it. The table then compares enabled flags, singletons, hidden
 * objects and per-mode settings with what that mode should leave.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AppController.h"
#include "core/GameLogicRegistry.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIImage.h"
#include "play/GameLogicController.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicPuzzle.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// A location scene with every canvas, camera and game-mode controller (all switched off), loaded
// after the application controller has been given its play mode.
class ModeSelection {
 public:
  // Takes a plain int so that a test can also pass values that match no play mode, such as -1.
  explicit ModeSelection(int mode) {
    Engine::prefs = &prefs;
    GameLogicRegistry::Clear();
    fx.LoadJson(R"({"objects": [{"name": "App", "components": [{"type": "AppController"}]}]})",
                "PreMenu", 0);
    // The step lets the application controller start, since its Instance is dereferenced on the
    // next line.
    fx.Step();
    // The mode must be set before the second load; no step follows that load, so the checks see
    // what loading alone has done.
    AppController::Instance->gameType = static_cast<GameType>(mode);
    fx.LoadJson(R"({"objects": [
      {"name": "GameController", "components": [{"type": "GameLogicController",
        "gameLogicFind": "Modes", "gameLogicDifference": "Modes", "gameLogicPuzzle": "Modes",
        "BackgroundCanvas": "Root/Background", "BackgroundCanvasLeft": "Root/BackgroundLeft",
        "BackgroundCanvasRight": "Root/BackgroundRight", "LevelCanvas": "Root/Level",
        "LevelCanvasLeft": "Root/LevelLeft", "LevelCanvasRight": "Root/LevelRight",
        "Camera": "Root/Camera", "CameraLeft": "Root/CameraLeft",
        "CameraRight": "Root/CameraRight"}]},
      {"name": "Modes", "components": [{"type": "GameLogicFind", "enabled": false},
        {"type": "GameLogicDifference", "enabled": false},
        {"type": "GameLogicPuzzle", "enabled": false, "levelSize": [1600, 900]}]},
      {"name": "Root", "children": [
      {"name": "Background", "components": [{"type": "Canvas"}]},
      {"name": "BackgroundLeft"}, {"name": "BackgroundRight"},
      {"name": "Level", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
       "children": [{"name": "Shown", "components": [{"type": "Image"}]}]},
      {"name": "LevelLeft"}, {"name": "LevelRight"},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "CameraLeft"}, {"name": "CameraRight"}]}]})",
                "Attic", 2);
    modes = SceneObject::Find("Modes");
    root = SceneObject::Find("Root");
  }
  ~ModeSelection() {
    // Members are destroyed in reverse order, so `prefs` goes before `fx`; clearing the pointer
    // first keeps the scene's teardown from reaching destroyed preferences.
    Engine::prefs = nullptr;
    GameLogicRegistry::Clear();
  }
  // True only when the component exists and is enabled; a missing one counts as off.
  template <class T>
  bool On() {
    auto* c = modes->GetComponent<T>();
    return c && c->enabled();
  }
  // The hidden ones among the canvases and cameras, in scene order, as letters.
  std::string Hidden() const {
    std::string out;
    const char* names[] = {"Background", "BackgroundLeft", "BackgroundRight",
                           "Level",      "LevelLeft",      "LevelRight",
                           "Camera",     "CameraLeft",     "CameraRight"};
    for (const char* n : names) {
      // Each object adds one character, "." when its own flag is active and "x" when not, so
      // ".xx.xx.xx" means that only Background, Level and Camera are left on.
      out += root->FindChild(n)->activeSelf() ? "." : "x";
    }
    return out;
  }

  test::SceneFixture fx;
  MemoryPreferences prefs;
  SceneObject* modes = nullptr;
  SceneObject* root = nullptr;
};

TEST(ModeSelection, EachPlayModeSwitchesOnItsOwnControllerAndPreparesTheCanvases) {
  struct Case {
    int mode;
    // The first three say which controller is enabled; `picture` expects the find controller's
    // image flag and `grey` the greyed level picture.
    bool find, difference, puzzle, picture, grey;
    const char* hidden;  // Background, its left and right, Level, its left and right, cameras
  } cases[] = {
      {0, true, false, false, false, false, ".xx.xx.xx"},
      {1, true, false, false, true, false, ".xx.xx.xx"},
      {2, false, true, false, false, false, "x..x....."},
      {3, true, false, false, false, false, ".xx.xx.xx"},
      {4, true, false, false, false, true, ".xx.xx.xx"},
      {5, false, false, true, false, false, "xxx.xx.xx"},
      {6, false, false, false, false, false, "........."},
      {-1, false, false, false, false, false, "........."},
  };
  // Mode 2 swaps the middle canvases for the left and right ones and keeps all three cameras,
  // while mode 5 hides every background. Modes 6 and -1 match no controller, so nothing is enabled
  // and nothing is hidden.
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    ModeSelection s(c.mode);
    EXPECT_EQ(s.On<GameLogicFind>(), c.find);
    EXPECT_EQ(s.On<GameLogicDifference>(), c.difference);
    EXPECT_EQ(s.On<GameLogicPuzzle>(), c.puzzle);
    // Instance must be set exactly when the controller is on, so a disabled one may not register
    // itself as the singleton.
    EXPECT_EQ(GameLogicFind::Instance.get() != nullptr, c.find);
    EXPECT_EQ(GameLogicDifference::Instance.get() != nullptr, c.difference);
    EXPECT_EQ(s.modes->GetComponent<GameLogicFind>()->isFindImage, c.picture);
    EXPECT_EQ(s.Hidden(), c.hidden);
    // The image sits on a child of Level, so greying has to reach below the canvas object itself.
    EXPECT_EQ(s.root->FindChild("Level")->FindChild("Shown")->GetComponent<UIImage>()->grayscale,
              c.grey);
    EXPECT_EQ(GameLogicController::Instance->currentGameType, static_cast<GameType>(c.mode));
    if (c.difference) EXPECT_EQ(s.root->FindChild("Camera")->GetComponent<Camera>()->depth, -20);
    if (c.puzzle) {
      // The scene gives the scaler no settings, so the 1600 by 900 reference has to come from the
      // puzzle controller's `levelSize`.
      auto* scaler = s.root->FindChild("Level")->GetComponent<CanvasScaler>();
      EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
      EXPECT_EQ(scaler->referenceResolution, (Vec2{1600, 900}));
    }
  }
}

}  // namespace
}  // namespace hr
