/*
 * Runs the interface and the mesh particle components on a drawn canvas and checks their timing,
 * visibility, clipping and removal. Each test gets an effect from the fixture, adjusts its fields
 * before the first step, then steps frames and reads the emitter or the pixels of a drawn screen.
 * The emitter is looked at only after a step, since it does not come with the component. Tests
 * that loop over both kinds destroy the effect and step once before the next round.
 */
#include <gtest/gtest.h>

#include <memory>

#include "hud/Particle2DSystem.h"
#include "hud/Particle2DUGUI.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RectMask2D.h"
#include "tests/ui/draw_Fixture.h"

namespace hr {
namespace {

// Expected ages are computed as frames times this value, so it has to match the time one fixture
// step advances.
constexpr float kStep = Time::kDefaultFixedStep;

// One still, white particle as wide as the picture's 8 pixels times 2.5, in the middle of a
// 200 x 100 screen.
std::shared_ptr<Particle2DConfig> Still(bool loop = true) {
  // With no speed and no variances the result is predictable: the particle stays centred on (100,
  // 50) and covers x from 90 to 110, which is what the pixel checks rely on.
  auto c = std::make_shared<Particle2DConfig>();
  c->maxParticles = 10;
  c->lifespan = 1;
  c->lifespanVariance = 0;
  c->speed = c->speedVariance = 0;
  c->startSize = c->endSize = 20;
  c->startSizeVariance = c->endSizeVariance = 0;
  c->emitAngleVariance = 0;
  c->startColor = c->endColor = Color::White();
  c->isLooop = loop;
  return c;
}

std::shared_ptr<Material> WhiteMaterial() {
  auto m = std::make_shared<Material>();
  m->mainTexture.path = "white";
  m->mainTexture.sprite = Sprite::FromImage(std::make_shared<Image>(8, 8, test::kWhite), "white");
  return m;
}

class ParticleComponents : public test::UiDrawTest {
 protected:
  // The object is always named "Effect", and some tests find it again by that name, so they keep
  // only one alive at a time. Without a parent it goes directly on the canvas.
  SceneObject* Effect(SceneObject* parent = nullptr) {
    if (!parent) parent = &canvas()->gameObject();
    auto* o = Box("Effect", parent, {100, 50, 20, 20});
    o->rect()->pivot = {0.5f, 0.5f};  // particles start at the screen's middle
    return o;
  }
  // Made on first use and then shared, so a mask and the effects of one test end up on the same
  // canvas.
  Canvas* canvas() {
    if (!canvas_) canvas_ = MakeCanvas();
    return canvas_;
  }
  Particle2DUGUI* Ugui(std::shared_ptr<Particle2DConfig> c = Still(), SceneObject* parent = {}) {
    auto* p = Effect(parent)->AddComponent<Particle2DUGUI>();
    p->material = WhiteMaterial();
    p->configValues = std::move(c);
    p->simulationSpace = 1;
    return p;
  }
  Particle2DSystem* System(std::shared_ptr<Particle2DConfig> c = Still()) {
    auto* p = Effect()->AddComponent<Particle2DSystem>();
    p->setMaterial(WhiteMaterial());
    p->configValues = std::move(c);
    p->simulationSpace = 1;
    return p;
  }
  // The oldest particle's age.
  static float Age(const Particle2D* e) {
    // A missing emitter or one without particles gives 0. Only the first numParticles() entries
    // are read.
    float oldest = 0;
    for (int i = 0; e && i < e->numParticles(); ++i)
      oldest = std::max(oldest, e->particles()[size_t(i)].currentTime);
    return oldest;
  }
  Canvas* canvas_ = nullptr;
};

TEST_F(ParticleComponents, ADelayedStartEmitsNothingUntilItsTime) {
  auto* p = Ugui();
  p->delayPlay = 0.5f;
  fx.Step(1);
  ASSERT_TRUE(p->Emitter());
  EXPECT_FALSE(p->Emitter()->isPlaying());
  // The emitter already exists but is idle. The 4 steps further down bring the total to 25, which
  // passes the 0.5 s delay.
  fx.Step(20);  // 21 steps: still before 0.5 s
  EXPECT_EQ(p->Emitter()->numParticles(), 0);
  fx.Step(4);
  EXPECT_TRUE(p->Emitter()->isPlaying());
  EXPECT_GT(p->Emitter()->numParticles(), 0);
}

TEST_F(ParticleComponents, WithoutPlayOnAwakeNothingMovesUntilPlay) {
  auto* p = System();
  p->playOnAwake = false;
  fx.Step(30);
  ASSERT_TRUE(p->Emitter());
  EXPECT_EQ(p->Emitter()->numParticles(), 0);
  p->Play();
  fx.Step(1);
  EXPECT_GT(p->Emitter()->numParticles(), 0);
}

// Both kinds advance once a frame by the frame time times their speed, drawn or not.
TEST_F(ParticleComponents, SpeedScaleMultipliesTheFrameTimeAndZeroFreezes) {
  for (float scale : {1.f, 2.f, 0.f}) {
    for (bool ui : {true, false}) {
      SCOPED_TRACE(testing::Message() << scale << (ui ? " ui" : " mesh"));
      Particle2DUGUI* u = ui ? Ugui() : nullptr;
      Particle2DSystem* s = ui ? nullptr : System();
      auto emitter = [&] { return u ? u->Emitter() : s->Emitter(); };
      for (int i = 0; i < 9; ++i) {
        fx.Step(1);
        // Drawing after every step exposes an effect that would also advance when drawn: its age
        // would exceed 9 steps.
        Draw();
      }
      const float before = Age(emitter());
      EXPECT_NEAR(before, 9 * kStep, 1e-4) << "advanced more than once a frame";
      (u ? u->speedScale : s->speedScale) = scale;
      for (int i = 0; i < 9; ++i) {
        fx.Step(1);
        Draw();
      }
      // At scale 2 the oldest particle reaches 9 + 18 = 27 steps, still within its one-second
      // life, so it is there to be measured. At scale 0 the age stays at 9 steps.
      EXPECT_NEAR(Age(emitter()), before + 9 * kStep * scale, 1e-4);
      (u ? &u->gameObject() : &s->gameObject())->Destroy();
      fx.Step(1);
    }
  }
}

TEST_F(ParticleComponents, AutoRemoveTakesAFinishedBurstAwayButNeverALoopOrAnUnplayedOne) {
  struct Case {
    const char* what;
    bool loop;
    float delay, life;
    // framesKept is how long the object must survive, framesGone the total count by which it must
    // be gone; -1 marks an effect that has to stay. The plain burst emits for 0.2 s and its
    // particles live 0.3 s, so it must still exist at frame 10 and be gone by frame 90.
    int framesKept, framesGone;
  } cases[] = {
      {"looping", true, 0, 0.3f, 45 * 5, -1},
      {"a loop with nothing alive", true, 0, -1, 45 * 2, -1},
      {"a burst", false, 0, 0.3f, 10, 45 * 2},
      {"a delayed burst", false, 1, 0.3f, 44, 45 * 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto config = Still(c.loop);
    config->defaultDuration = 0.2f;
    config->lifespan = c.life;
    auto* p = Ugui(config);
    p->autoRemove = true;
    p->delayPlay = c.delay;
    // The component may remove its own object during a step, so the object is watched through a
    // handle, which then reads as null, where a raw pointer would dangle.
    Handle<SceneObject> object(&p->gameObject());
    fx.Step(c.framesKept);
    EXPECT_TRUE(object.get()) << "removed too soon";
    if (c.framesGone < 0) {
      if (auto* o = object.get()) o->Destroy();
      fx.Step(1);
      continue;
    }
    // framesGone counts from the start, so the frames already run are taken off: 90 - 10 = 80 for
    // the plain burst.
    fx.Step(c.framesGone - c.framesKept);
    EXPECT_FALSE(object.get()) << "never removed";
  }
}

// Once the last particle of a burst has died, neither kind draws what its mesh held last.
TEST_F(ParticleComponents, AFinishedBurstDrawsNothing) {
  for (bool ui : {true, false}) {
    SCOPED_TRACE(ui ? "ui" : "mesh");
    auto config = Still(false);
    // Emission of 0.05 s plus a life of 0.3 s ends at 0.35 s: the particle shows after 2 frames
    // and is dead after 22.
    config->defaultDuration = 0.05f;
    config->lifespan = 0.3f;
    if (ui)
      Ugui(config);
    else
      System(config);
    fx.Step(2);
    ExpectColor(Draw().at(100, 50), test::kWhite);
    fx.Step(20);
    ExpectColor(Draw().at(100, 50), test::kBlack);
    SceneObject::Find("Effect")->Destroy();
    fx.Step(1);
  }
}

TEST_F(ParticleComponents, DisablingAMeshEffectHidesItAtOnce) {
  auto* p = System();
  fx.Step(3);
  MeshRenderer* r = p->meshRenderer();
  EXPECT_TRUE(r->enabled());
  ExpectColor(Draw().at(100, 50), test::kWhite);
  // No frame is stepped between switching and drawing, so the renderer has to follow setEnabled
  // itself and not wait for the next update.
  p->setEnabled(false);
  EXPECT_FALSE(r->enabled());
  ExpectColor(Draw().at(100, 50), test::kBlack);
  p->setEnabled(true);
  ExpectColor(Draw().at(100, 50), test::kWhite);
}

TEST_F(ParticleComponents, WithoutAMaterialOrPictureAnEffectStaysInert) {
  auto* u = Ugui();
  // Materials are taken away before the first step, while no emitter exists yet. The third effect
  // keeps its material but loses the picture, which must stop it just the same.
  u->material.reset();
  auto* s = System();
  s->setMaterial(nullptr);
  auto* pictureless = System();
  pictureless->material()->mainTexture = {};
  fx.Step(10);
  EXPECT_FALSE(u->Emitter());
  EXPECT_FALSE(s->Emitter());
  EXPECT_FALSE(pictureless->Emitter());
  ExpectColor(Draw().at(100, 50), test::kBlack);
}

// A grey tint draws grey: it is in the vertex colours and neither renderer multiplies it again.
// A canvas group's alpha still fades it.
TEST_F(ParticleComponents, TheTintIsAppliedOnce) {
  for (bool ui : {true, false}) {
    SCOPED_TRACE(ui ? "ui" : "mesh");
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    if (ui)
      Ugui()->color = grey;
    else
      System()->color = grey;
    fx.Step(2);
    // Half of 255 rounds to 128; a tint multiplied in twice would give about 64.
    ExpectColor(Draw().at(100, 50), (Color32{128, 128, 128, 255}));
    SceneObject::Find("Effect")->Destroy();
    fx.Step(1);
  }
}

TEST_F(ParticleComponents, AnInterfaceEffectIsClippedByMasksAndNeverCatchesATap) {
  // The mask ends at x = 100, through the middle of the particle, so 95 is drawn and 105, which
  // the particle also covers, is cut off.
  auto* mask = Box("Mask", &canvas()->gameObject(), {0, 0, 100, 100});
  mask->AddComponent<RectMask2D>();
  auto* p = Ugui(Still(), mask);
  fx.Step(2);
  const Image& shot = Draw();
  ExpectColor(shot.at(95, 50), test::kWhite);
  ExpectColor(shot.at(105, 50), test::kBlack);
  EXPECT_FALSE(p->raycastTarget);
  // The point tested is the particle's centre, inside the effect's own rectangle, so the refusal
  // does not come from missing it.
  EXPECT_FALSE(p->IsRaycastLocationValid({100, 50}));
}

TEST_F(ParticleComponents, DestroyLetsGoOfTheEmitterAndTheConfiguration) {
  auto* s = System();
  fx.Step(2);
  Particle2D* emitter = s->Emitter();
  // The emitter and its mesh must exist before the object is destroyed, so that the teardown has
  // something to let go of.
  ASSERT_TRUE(emitter && emitter->mesh());
  Handle<Particle2DSystem> handle(s);
  s->gameObject().Destroy();
  fx.Step(1);
  EXPECT_FALSE(handle.get());
}

}  // namespace
}  // namespace hr
