/*
 * Checks the static HelpFunctions calls that act on whichever game-mode controllers are
 * registered. A FakeLogic registers its flags and a test for findable objects under a slot; the
 * helpers then write to those flags or ask that test, and the checks read the result back. The
 * screen wall is registered separately, without a slot. Each case builds its own Disk and a
 * CoreRun on top of it before it creates objects.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AppController.h"
#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

using Slot = GameLogicRegistry::Slot;

// Stands for a game-mode controller: its play flags and the objects it still wants found.
class FakeLogic : public Component {
 public:
  // The registry works on this very object, not on a copy: what the helpers set can be read here,
  // and what a test changes here is seen by the next query.
  PlayFlags flags;
  // Looked up by name at each query, so a test may fill or change the list after Enter.
  std::vector<std::string> findable;
  void Enter(Slot slot) {
    // The lambda holds `this`, so it may be called only while this component lives; the registry
    // also gets the component itself and stops asking once it is destroyed.
    GameLogicRegistry::Register(slot, *this, flags, [this](const SceneObject& o) {
      return std::find(findable.begin(), findable.end(), o.name()) != findable.end();
    });
  }
};

TEST(GameLogicFacadeTest, WithNoModeRunningTheQueriesGiveTheirDefaults) {
  test::Disk disk;
  test::CoreRun run(disk);
  // With no controller registered these setters have no flags to write to, so the queries below
  // answer with fixed defaults, even against what was just asked: not paused, yet standard logic
  // cancelled.
  HelpFunctions::PauseGame(true);
  HelpFunctions::IgnoreClicking(true);
  HelpFunctions::CancelStandardLogic(false);
  HelpFunctions::SetPrescriptEnd();
  EXPECT_FALSE(HelpFunctions::isGamePaused());
  EXPECT_TRUE(HelpFunctions::isPrescriptEnd());
  EXPECT_TRUE(HelpFunctions::isSkipable());
  EXPECT_TRUE(HelpFunctions::isStandardLogicCanceled());
  auto* obj = SceneObject::Create("Cup");
  EXPECT_FALSE(HelpFunctions::IsActiveItemAmong({obj}));
  EXPECT_FALSE(HelpFunctions::IsActiveItem({10, 10}));  // no event system either
}

TEST(GameLogicFacadeTest, TheFacadeReachesEveryLiveControllerAndForgetsDestroyedOnes) {
  test::Disk disk;
  test::CoreRun run(disk);
  auto* find = SceneObject::Create("Find")->AddComponent<FakeLogic>();
  auto* puzzle = SceneObject::Create("Puzzle")->AddComponent<FakeLogic>();
  find->Enter(Slot::Find);
  puzzle->Enter(Slot::Puzzle);
  find->findable = {"Cup"};

  HelpFunctions::PauseGame(true);
  HelpFunctions::IgnoreClicking(true);
  // One call pauses both, but each slot has its own flag: pauseScoreTimer for find and pauseTimer
  // for the puzzle. Ignoring clicks reaches only find.
  EXPECT_TRUE(find->flags.pauseScoreTimer && puzzle->flags.pauseTimer);
  EXPECT_FALSE(find->flags.pauseTimer || puzzle->flags.pauseScoreTimer);
  EXPECT_TRUE(find->flags.ignoreClickCounting);
  EXPECT_FALSE(puzzle->flags.ignoreClickCounting);
  EXPECT_FALSE(HelpFunctions::isPrescriptEnd());
  HelpFunctions::SetPrescriptEnd();
  EXPECT_TRUE(puzzle->flags.isPrescriptEnds);
  // One wanted object in the list is enough: nobody wants Key, but find wants Cup.
  EXPECT_TRUE(
      HelpFunctions::IsActiveItemAmong({SceneObject::Create("Key"), SceneObject::Create("Cup")}));

  find->gameObject().Destroy();
  // The step lets the destruction take effect before the registry is asked again.
  run.Step();
  EXPECT_TRUE(HelpFunctions::isGamePaused());  // the puzzle's own timer flag now answers
  puzzle->flags.pauseTimer = false;
  EXPECT_FALSE(HelpFunctions::isGamePaused());
  // The cup itself still exists; only the controller that wanted it is gone.
  EXPECT_FALSE(HelpFunctions::IsActiveItemAmong({SceneObject::Find("Cup")}));
}

TEST(GameLogicFacadeTest, TheScreenLockShowsThePanelWallAndBlocksTheGamepad) {
  test::Disk disk;
  test::CoreRun run(disk);
  run.StartController();
  HelpFunctions::LockScreen(true);  // no panel yet: only the gamepad is blocked
  EXPECT_TRUE(AppController::Instance->gamepadButtonsBlocked);

  // FakeLogic serves here just as a component that can own the wall; Enter is not called, so it
  // fills no slot.
  auto* panel = SceneObject::Create("GameButtonsPanel")->AddComponent<FakeLogic>();
  auto* wall = SceneObject::Create("Wall", &panel->gameObject());
  // Starts hidden, so that the check after locking proves the lock showed it.
  wall->SetActive(false);
  GameLogicRegistry::RegisterScreenWall(*panel, *wall);
  HelpFunctions::LockScreen(true);
  EXPECT_TRUE(wall->activeSelf());
  HelpFunctions::LockScreen(false);
  EXPECT_FALSE(wall->activeSelf());
  EXPECT_FALSE(AppController::Instance->gamepadButtonsBlocked);
}

// A tap on the screen is judged by what the mouse pointer hovers in the interface.
TEST(GameLogicFacadeTest, AnActiveItemIsOneTheMousePointerHovers) {
  test::Disk disk;
  test::CoreRun run(disk);
  Input input;
  Input::SetCurrent(&input);
  Canvas::SetScreenSize({400, 300});
  // Runs in the loop's input phase, so a pushed mouse move takes effect during the next step and
  // not at the push.
  run.fx.loop.onInput = [&input] {
    input.BeginFrame();
    input.ApplyPending();
  };
  // A 100 by 100 image placed from the bottom left corner with y up: Cup covers x 0 to 100 and Key
  // x 200 to 300.
  auto box = [](const char* name, float x) {
    return nlohmann::json{{"name", name},
                          {"rect",
                           {{"anchors", {0, 0, 0, 0}},
                            {"pivot", {0, 0}},
                            {"anchoredPosition", {x, 100}},
                            {"sizeDelta", {100, 100}}}},
                          {"components", {{{"type", "Image"}}}}};
  };
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Canvas"},
         {"rect", nlohmann::json::object()},
         {"components", {{{"type", "Canvas"}}}},
         {"children", {box("Cup", 0), box("Key", 200)}}},
        {{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}}}}};
  run.fx.LoadJson(scene.dump(), "Attic", 2);
  auto* find = SceneObject::Create("Find")->AddComponent<FakeLogic>();
  find->Enter(Slot::Find);
  find->findable = {"Cup"};

  // The three points below lie on the wanted Cup, on Key, which is hovered but not wanted, and in
  // the gap between them.
  struct Case {
    Vec2 mouse;
    bool active;
  };
  // Screen points are y down: the boxes span y 100..200 of the 300-pixel screen.
  for (auto [mouse, active] :
       {Case{{50, 150}, true}, Case{{250, 150}, false}, Case{{150, 150}, false}}) {
    input.Push(MouseMoveEvent{mouse});
    // The hover is worked out during the frame, so IsActiveItem can be asked only after this step.
    run.Step();
    EXPECT_EQ(HelpFunctions::IsActiveItem(mouse), active) << mouse.x;
  }
  // The hook refers to `input`, which is destroyed before `run`, so it must be removed here. The
  // current input and the screen size are static and would otherwise carry over into later tests.
  run.fx.loop.onInput = nullptr;
  Input::SetCurrent(nullptr);
  Canvas::SetScreenSize({0, 0});
}

// With more than one controller live, the last of find, pairs and differences decides.
TEST(GameLogicFacadeTest, TheLastLiveControllerDecidesWhetherAnObjectIsActive) {
  test::Disk disk;
  test::CoreRun run(disk);
  auto* cup = SceneObject::Create("Cup");
  auto* find = SceneObject::Create("Find")->AddComponent<FakeLogic>();
  find->Enter(Slot::Find);
  find->findable = {"Cup"};
  EXPECT_TRUE(HelpFunctions::IsActiveItemAmong({cup}));
  auto* pairs = SceneObject::Create("Pairs")->AddComponent<FakeLogic>();
  pairs->Enter(Slot::Pair);
  // Find still wants the cup, but pairs comes later and wants nothing, so its no replaces find's
  // yes.
  EXPECT_FALSE(HelpFunctions::IsActiveItemAmong({cup}));
  auto* diff = SceneObject::Create("Difference")->AddComponent<FakeLogic>();
  diff->Enter(Slot::Difference);
  diff->findable = {"Cup"};
  EXPECT_TRUE(HelpFunctions::IsActiveItemAmong({cup}));
  // Changes nothing in the answer, since difference is still the last one asked.
  find->findable.clear();
  EXPECT_TRUE(HelpFunctions::IsActiveItemAmong({cup}));
}

}  // namespace
}  // namespace hr
