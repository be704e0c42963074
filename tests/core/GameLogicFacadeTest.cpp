#include <gtest/gtest.h>

#include "core/GameLogicRegistry.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "tests/core/CoreFixture.h"

namespace hr {
namespace {

using Slot = GameLogicRegistry::Slot;

// Stands for a game-mode controller: its play flags and the objects it still wants found.
class FakeLogic : public Component {
 public:
  PlayFlags flags;
  std::vector<std::string> findable;
  void Enter(Slot slot) {
    GameLogicRegistry::Register(slot, *this, flags, [this](const SceneObject& o) {
      return std::find(findable.begin(), findable.end(), o.name()) != findable.end();
    });
  }
};

TEST(GameLogicFacadeTest, WithNoModeRunningTheQueriesGiveTheirDefaults) {
  test::Disk disk;
  test::CoreRun run(disk);
  HelpFunctions::PauseGame(true);
  HelpFunctions::IgnoreClicking(true);
  HelpFunctions::CancelStandardLogic(false);
  HelpFunctions::SetPrescriptEnd();
  EXPECT_FALSE(HelpFunctions::isGamePaused());
  EXPECT_TRUE(HelpFunctions::isPrescriptEnd());
  EXPECT_TRUE(HelpFunctions::isSkipable());
  EXPECT_TRUE(HelpFunctions::isStandardLogicCanceled());
  auto* obj = SceneObject::Create("Cup");
  EXPECT_FALSE(HelpFunctions::IsActiveItem({obj}));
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
  EXPECT_TRUE(find->flags.paused && puzzle->flags.paused);
  EXPECT_TRUE(find->flags.ignoreClickCounting);
  EXPECT_FALSE(puzzle->flags.ignoreClickCounting);
  EXPECT_FALSE(HelpFunctions::isPrescriptEnd());
  HelpFunctions::SetPrescriptEnd();
  EXPECT_TRUE(puzzle->flags.isPrescriptEnds);
  EXPECT_TRUE(HelpFunctions::IsActiveItem({SceneObject::Create("Key"), SceneObject::Create("Cup")}));

  find->gameObject().Destroy();
  run.Step();
  puzzle->flags.paused = false;
  EXPECT_FALSE(HelpFunctions::isGamePaused());
  EXPECT_FALSE(HelpFunctions::IsActiveItem({SceneObject::Find("Cup")}));
}

}  // namespace
}  // namespace hr
