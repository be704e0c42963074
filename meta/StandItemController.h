#pragma once
#include <string>
#include <string_view>

#include "meta/Lootbox.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/sequence/Sequence.h"

namespace hr {

// One achievement of the shelf: locked while its location is closed, pending, then completed;
// the first completion plays its effect, grants its lootbox's awards and queues the box on the end
// screen. A tap starts the location again, the timed item as a timed run.
class StandItemController : public Component {
 public:
  using StandItemType = hr::StandItemType;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;

  void LoadLevel();
  void LoadLevelWithTimer();
  void SetStandArtefactImage(SceneObject* artefactImage);
  void GetRewards();
  void SetCompletedItemSpriteForLootbox();
  void SetDefaultLootboxImage();
  bool TryShowParticles();

  // Whether the achievement of this kind stands in the progress store.
  static bool Achieved(StandItemType type, std::string_view levelName, int timeLimit);

  StandItemType currentType = StandItemType::FirstPass;
  SpriteRef CompletedItemSprite;
  SpriteRef CompletedFirstPassSprite, CompletedSecondPassSprite, CompletedStarsSprite,
      CompletedClockSprite;
  Handle<SceneObject> FirstPass, SecondPass, StarsImage;
  Handle<SceneObject> TimerText;
  Handle<SceneObject> ClockImage;
  Handle<SceneObject> LockImage;
  Handle<SceneObject> Particle;
  int time = 0;
  bool isLootbox = false;
  Lootbox lootbox;
  Handle<SceneObject> bronzeLootboxLockedAnimation, silverLootboxLockedAnimation,
      goldLootboxLockedAnimation;
  TemplateRef confirmDialogPrefab;
  std::string levelName;
  bool completed = false;
  bool locked = false;

 private:
  Sequence WaitAndStart();
  void SetState();
  void StartLocation(int timer);
  // The picture of the box's last artefact award that exists; grants nothing.
  std::shared_ptr<Sprite> ArtefactPicture() const;
  SceneObject* WonBoxAnimation() const;
};

}  // namespace hr
