#include <gtest/gtest.h>

#include <vector>

#include "hud/Particle2DUGUI.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicFind.h"
#include "play/PickItem.h"
#include "tests/support/game/GameHarness.h"

namespace hr {
namespace {

// Played through taps as a player plays: each find bursts into sparkles on the object, which go
// with it; the dust over the room is there from the start.
TEST(ParticleAttic, EachFindSparklesOnItsObjectAndTheSparklesGoWithIt) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.EnterLocation("Attic"));
  h.Step(5);
  auto* dust = SceneObject::Find("LevelCanvas/LevelPanel/Dust");
  ASSERT_TRUE(dust);
  auto* motes = dust->GetComponent<Particle2DUGUI>();
  ASSERT_TRUE(motes && motes->Emitter());
  EXPECT_GT(motes->Emitter()->numParticles(), 20) << "the dust was not prewarmed";

  auto* logic = GameLogicFind::Instance.get();
  ASSERT_TRUE(logic);
  const auto targets = objects::Raw(logic->activeItems);
  ASSERT_EQ(targets.size(), 6u);
  std::vector<Handle<SceneObject>> items, sparkles;
  for (auto* object : targets) {
    auto* item = object->GetComponent<PickItem>();
    ASSERT_TRUE(item);
    SceneObject* sparkle = item->particle.get();
    ASSERT_TRUE(sparkle) << item->name();
    EXPECT_FALSE(sparkle->activeSelf());
    EXPECT_EQ(sparkle->parent(), &item->gameObject());
    h.Tap(test::GameHarness::ScreenRect(item->gameObject()).center());
    h.Step(6);
    EXPECT_TRUE(sparkle->activeInHierarchy()) << item->name();
    auto* effect = sparkle->GetComponent<Particle2DUGUI>();
    ASSERT_TRUE(effect && effect->Emitter()) << item->name();
    EXPECT_GT(effect->Emitter()->numParticles(), 0) << item->name();
    EXPECT_TRUE(effect->canvasMesh()) << item->name();
    EXPECT_FALSE(effect->configValues->isLooop);
    items.emplace_back(&item->gameObject());
    sparkles.emplace_back(sparkle);
    h.Step(14);
  }
  h.Step(45 * 3);
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_FALSE(items[i].get());
    EXPECT_FALSE(sparkles[i].get());
  }
}

// Smoke from the property list rises over the market from its first frame, and turns with the
// panorama's strip.
TEST(ParticleMarket, SmokeRisesOverTheMarketFromTheStart) {
  test::GameHarness h({}, {"--window", "640x360"});
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(h.JumpToLocation("Market", "market"));
  h.Step(10);
  auto* smoke = SceneObject::Find("LevelCanvas/LevelPanel/BackgroundArt/Smoke");
  ASSERT_TRUE(smoke);
  auto* effect = smoke->GetComponent<Particle2DUGUI>();
  ASSERT_TRUE(effect && effect->Emitter());
  EXPECT_TRUE(effect->configValues->isLooop);
  EXPECT_EQ(effect->configValues->texture.path, "Images/Particles/smoke");
  EXPECT_GT(effect->Emitter()->numParticles(), 20) << "the smoke was not prewarmed";
  EXPECT_TRUE(effect->canvasMesh());
}

}  // namespace
}  // namespace hr
