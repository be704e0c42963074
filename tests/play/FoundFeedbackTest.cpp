#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/AudioManager.h"
#include "core/LiveInstance.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "play/GameLogicFind.h"
#include "play/ObjectList.h"
#include "play/PickItem.h"
#include "scripting/Panorama.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// A find is seen and heard: its points rise from the object and fade, and the found sound plays.
TEST(FoundFeedback, AFindShowsItsPointsAndPlaysTheFoundSound) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  h.Step(5);
  auto* logic = GameLogicFind::Instance.get();
  ASSERT_TRUE(logic && !logic->activeItems.empty());
  auto* target = objects::Raw(logic->activeItems).front();
  auto* audio = AppController::Instance->AudioManager();
  ASSERT_TRUE(audio && audio->FoundSource.get());
  EXPECT_FALSE(audio->FoundSource->isPlaying());
  ASSERT_TRUE(h.Tap(*target));
  h.Step();
  auto* popup = target->parent()->FindChild("PopUpScoreText");
  ASSERT_NE(popup, nullptr);
  auto* text = popup->GetComponentInChildren<Text>(true);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "+100");
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_TRUE(audio->FoundSource->isPlaying());
  h.Step(45 * 2);
  EXPECT_FALSE(popup->activeSelf());  // its own animation puts it away
}

class PanoramaStub : public Component, public Panorama {
 public:
  void Awake() override { LiveInstance<Panorama>::Set(*this, *this); }
  void OnDestroy() override { LiveInstance<Panorama>::Clear(*this); }
  float Offset() const override { return 100; }
  float GetLevelPanelOffset(float) const override { return 0; }
};

// An entrance in a panorama pans the panel's content to it, within the vertical freedom, while
// the canvas zooms in.
TEST(FoundFeedback, AnEntranceInAPanoramaPansTheContentToItWhileZooming) {
  test::PlayFixture play;
  auto* canvasObject = SceneObject::Create("LevelCanvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->scaleFactor = 1;
  canvasObject->AddComponent<PanoramaStub>();
  auto* panel = SceneObject::Create("LevelPanel", canvasObject, true);
  auto* content = SceneObject::Create("Content", panel, true);
  auto* view = panel->AddComponent<ScrollRect>();
  view->content = content;
  view->movementType = MovementType::Unrestricted;  // a panorama wraps: nothing springs back
  auto* door = play.AddObject("door");
  door->rect()->anchoredPosition = {300, 500};
  auto* pick = door->GetComponent<PickItem>();
  pick->isEntrance = true;
  pick->type = GameSettings::ItemType::active;
  play.fx.Step();
  pick->Pick();
  play.fx.Step(static_cast<int>(2.2f / play.fx.step));
  EXPECT_NEAR(content->rect()->anchoredPosition.x, -300, 1);
  EXPECT_NEAR(content->rect()->anchoredPosition.y, -100, 1);  // clamped to the freedom
  EXPECT_NEAR(canvas->scaleFactor, 2, 0.05);
}

}  // namespace
}  // namespace hr
