/*
 * Ends a location by calling DialogTrue on an EndGame added to the GameController object, then
 * checks what this stored: the location's stars or the count of locations ended without a penalty.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/HelpFunctions.h"
#include "platform/scene/SceneObject.h"
#include "play/EndGame.h"
#include "tests/play/PlayFixture.h"

namespace hr {
namespace {

using test::CataloguedAttic;
using test::PlayFixture;

TEST(EndOfScene, ABridgeLocationGrantsItsThreeStarsItself) {
  for (bool bridge : {true, false}) {
    CataloguedAttic attic(bridge ? "bridge=\"yes\"" : "");
    PlayFixture p;
    attic.Join();
    auto* end = SceneObject::Find("GameController")->AddComponent<EndGame>();
    // DialogTrue alone must store the bridge's 3 stars; no object is found first.
    end->DialogTrue();
    EXPECT_FLOAT_EQ(HelpFunctions::GetStarsForLevel("Attic"), bridge ? 3 : -1)
        << bridge;  // -1: none stored
  }
}

TEST(EndOfScene, ALocationEndedWithoutAPenaltyIsCountedAndStored) {
  for (int penalties : {0, 1}) {
    CataloguedAttic attic("");
    PlayFixture p;
    p.prefs.SetInt("AchivLevelsWithoutBlackScreen", 4);
    attic.Join();
    p.logic->countBlackScreen = penalties;
    SceneObject::Find("GameController")->AddComponent<EndGame>()->DialogTrue();
    // From a stored 4, zero penalties give 5, while one penalty leaves 4.
    EXPECT_EQ(p.prefs.GetInt("AchivLevelsWithoutBlackScreen"), penalties ? 4 : 5);
  }
}

}  // namespace
}  // namespace hr
