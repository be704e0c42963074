/*
 * Steps a particle emitter by hand and checks how many particles live, when an effect ends, what
 * lands in the mesh arrays and which random draws a birth makes. A test typically takes a
 * configuration from Steady or Tiny, hands it to Emitter or Placed, calls AdvanceTime and reads
 * the public state. A pool of N and a life of L seconds give N / L births a second, the source of
 * the expected counts. Particles queued in Counting start where a test puts them, so quad corners
 * can be worked out by hand. Random is reached through static calls, so the seeded tests seed it
 * themselves before stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "hud/Particle2D.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"

namespace hr {
namespace {

// The sprite is built in memory and set beside the path, so a test needs no picture file; the
// quads and uvs depend on its size.
SpriteRef Picture(int w, int h) {
  SpriteRef ref;
  ref.path = "Images/Particles/test";
  ref.sprite = Sprite::FromImage(std::make_shared<Image>(w, h, Color32{255, 255, 255, 255}));
  return ref;
}

// Nothing varies: every particle of the same age is where the last one was.
std::shared_ptr<Particle2DConfig> Steady(float lifespan, int maxParticles, bool loop = true) {
  auto c = std::make_shared<Particle2DConfig>();
  c->lifespan = lifespan;
  c->lifespanVariance = 0;
  c->maxParticles = maxParticles;
  c->isLooop = loop;
  // Angle 0 with speed 100 sends particles along +x, so x is 100 times the age: 45 after 0.45 s.
  c->emitAngle = 0;
  c->emitAngleVariance = 0;
  c->speed = 100;
  c->speedVariance = 0;
  c->startSizeVariance = c->endSizeVariance = 0;
  return c;
}

// An emitter that counts the particles it starts and can stand them where a test says.
struct Counting : Particle2D {
  int inits = 0;
  std::deque<ParticleVO> placed;  // taken in turn by the next particles
  void InitParticle(PDParticle& p) override {
    ++inits;
    // Counted before this choice, so placed and ordinary births both show in inits. With nothing
    // queued the real start-up runs, random draws included.
    if (placed.empty()) return Particle2D::InitParticle(p);
    // The assignment writes only the ParticleVO part. The rest of the particle would keep what its
    // pool slot held before, so the speeds and changes that would move, turn, grow or tint it are
    // set by hand below.
    static_cast<ParticleVO&>(p) = placed.front();
    p.colorArgb = p.color;
    p.colorArgbDelta = Color::Clear();
    p.velocityX = p.velocityY = 0;
    p.scaleDelta = p.rotationDelta = 0;
    p.startX = p.x, p.startY = p.y;
    p.radialAcceleration = p.tangentialAcceleration = 0;
    placed.pop_front();
  }
};

// Holds a scene, an optional object in it and the emitter under test. Members are destroyed in
// reverse order, so e goes before the scene its object belongs to.
struct Emitter {
  explicit Emitter(std::shared_ptr<Particle2DConfig> c, bool withObject = false) {
    if (withObject) object = SceneObject::Create("Effect");
    // The true starts the emitter, so tests can step it without calling Play. The false on the
    // next line asks for no prewarm, so the pool starts empty.
    e.Init(object, true);
    e.SetParticle2DConfigVO(std::move(c), false);
  }
  test::SceneFixture fx;
  SceneObject* object = nullptr;
  Counting e;
};

TEST(ParticleEmitter, ANewEmitterDrawsNothingAndHasNotStarted) {
  Particle2D e;
  // Neither Init nor a configuration has been given, so these are the values construction alone
  // leaves.
  EXPECT_TRUE(e.isOver());
  EXPECT_FALSE(e.isPlaying());
  EXPECT_EQ(e.capacity(), 100);
  EXPECT_EQ(e.emissionRate, 10);
  EXPECT_EQ(e.textureWidth(), 2);
  EXPECT_EQ(e.textureHeight(), 2);
}

// The pool size is held to 0..16383; a change starts a fresh, empty pool and mesh, the same size
// again keeps the live particles and their arrays.
TEST(ParticleEmitter, CapacityIsLimitedAndAChangeEmptiesThePool) {
  struct Case {
    int set, expected;
    bool keepsLive;
  } cases[] = {{20000, 16383, false}, {-5, 0, false}, {100, 100, true}, {101, 101, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    Emitter fx(Steady(10, 100));
    // The rate is 100 / 10 = 10 a second and the first birth is due at once, so 0.45 s covers
    // births at 0, 0.1, 0.2, 0.3 and 0.4 s: five.
    fx.e.AdvanceTime(0.45f);
    ASSERT_EQ(fx.e.numParticles(), 5);
    // Only the address tells a kept array from a rebuilt one of the same size.
    const Vec3* before = fx.e.vertices().data();
    fx.e.setCapacity(c.set);
    EXPECT_EQ(fx.e.capacity(), c.expected);
    EXPECT_EQ(fx.e.particles().size(), size_t(c.expected));
    EXPECT_EQ(fx.e.vertices().size(), 4 * size_t(c.expected));
    EXPECT_EQ(fx.e.uvs().size(), 4 * size_t(c.expected));
    EXPECT_EQ(fx.e.colors().size(), 4 * size_t(c.expected));
    EXPECT_EQ(fx.e.triangles().size(), 6 * size_t(c.expected));
    EXPECT_EQ(fx.e.numParticles(), c.keepsLive ? 5 : 0);
    if (c.keepsLive) EXPECT_EQ(fx.e.vertices().data(), before) << "the same size reallocated";
    if (!c.keepsLive)
      for (const Vec3& v : fx.e.vertices()) ASSERT_TRUE(v.x == 0 && v.y == 0);
    // The rate follows the capacity after limiting, not the one asked for: 20000 becomes 16383,
    // which over a life of 10 s is 1638.3 a second.
    EXPECT_FLOAT_EQ(fx.e.emissionRate, float(c.expected) / 10);
  }
}

TEST(ParticleEmitter, NoCapacityNeverEmitsAndAGrownOneEmitsAgain) {
  // A pool of 0 means a rate of 0, which has no finite interval between births. The steps must
  // leave no time owed, or the debt would carry over into the grown pool below.
  Emitter fx(Steady(2, 0));
  for (int i = 0; i < 45; ++i) fx.e.AdvanceTime(1 / 45.f);
  EXPECT_EQ(fx.e.numParticles(), 0);
  EXPECT_EQ(fx.e.inits, 0);
  EXPECT_LE(fx.e.frameTime(), 0);
  fx.e.setCapacity(10);
  // Ten places over a life of 2 s give 5 births a second, so half a second is enough for some.
  fx.e.AdvanceTime(0.5f);
  EXPECT_GT(fx.e.numParticles(), 0) << "time owed at a rate of 0 silenced the grown pool";
}

TEST(ParticleEmitter, RateFollowsLifeAndThePoolIsNeverExceeded) {
  Emitter fx(Steady(2, 500));
  EXPECT_FLOAT_EQ(fx.e.emissionRate, 250);
  fx.e.AdvanceTime(1.f);
  EXPECT_EQ(fx.e.numParticles(), 250);
  int most = 0;
  // Births balance deaths once a full life of 2 s has passed, at 250 * 2 = 500. Four more seconds
  // go well beyond that, and the highest count seen shows both that the pool fills and that it is
  // not overrun.
  for (int i = 0; i < 45 * 4; ++i) {
    fx.e.AdvanceTime(1 / 45.f);
    most = std::max(most, fx.e.numParticles());
  }
  EXPECT_EQ(most, 500);
}

TEST(ParticleEmitter, ParticlesBornInOneStepAreSpreadAlongTheirPath) {
  Emitter fx(Steady(10, 100));  // 10 a second, 100 units a second to the right
  fx.e.AdvanceTime(0.45f);
  ASSERT_EQ(fx.e.numParticles(), 5);
  // A birth is aged by the time still owed when it falls due. The first has flown 0.45 s and
  // stands at 45, the next 0.35 s at 35, and so on down to 5.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(fx.e.particles()[size_t(i)].x, 45 - 10 * i, 1e-3);
}

TEST(ParticleEmitter, AFiniteEffectCompletesOnceWhenItsLastParticleDies) {
  Emitter fx(Steady(0.5f, 20, false));
  // The -1 tells a callback that did not run from one that found no particle alive.
  int completed = 0, aliveAtCompletion = -1;
  fx.e.OnComplete = [&] {
    ++completed;
    aliveAtCompletion = fx.e.numParticles();
  };
  fx.e.Play();
  EXPECT_FLOAT_EQ(fx.e.emissionTime, 1);
  for (int i = 0; i < 45 * 3; ++i) {
    fx.e.AdvanceTime(1 / 45.f);
    // Index 45 is the 46th step, about 1.02 s in and just past the duration of 1 s. The last
    // births live 0.5 s more, well within the 3 s stepped here.
    if (i == 45) EXPECT_FALSE(fx.e.isEmitting()) << "emitted past its duration";
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(aliveAtCompletion, 0);
  EXPECT_TRUE(fx.e.isOver());

  // Nothing ever lives: it completes once, when its time runs out.
  auto stillborn = Steady(0.5f, 20, false);
  // A negative life with no variance means no particle starts, so there is no last death to wait
  // for.
  stillborn->lifespan = -1;
  Emitter none(stillborn);
  int ended = 0;
  none.e.OnComplete = [&] { ++ended; };
  none.e.Play();
  // 44 steps come to about 0.98 s, just short of the duration; the next 45 run past it and on,
  // which would show a second completion.
  for (int i = 0; i < 44; ++i) none.e.AdvanceTime(1 / 45.f);
  EXPECT_EQ(ended, 0);
  for (int i = 0; i < 45; ++i) none.e.AdvanceTime(1 / 45.f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(none.e.numParticles(), 0);
}

TEST(ParticleEmitter, StopLetsTheLiveParticlesFinishUnlessCleared) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    Emitter fx(Steady(1, 50));
    fx.e.AdvanceTime(0.5f);
    const int alive = fx.e.numParticles();
    fx.e.Stop(clear);
    EXPECT_EQ(fx.e.numParticles(), clear ? 0 : alive);
    // The oldest particle is then about 0.6 s into a life of 1 s, so none dies here and a change
    // in the count could only be a birth.
    fx.e.AdvanceTime(0.1f);
    EXPECT_EQ(fx.e.numParticles(), clear ? 0 : alive) << "a stopped emitter emitted";
    if (clear)
      for (const Vec3& v : fx.e.mesh()->vertices) ASSERT_TRUE(v.x == 0 && v.y == 0);
    fx.e.AdvanceTime(1.f);
    // A particle that reaches its end is still counted until the following step takes it away, so
    // a step of no length is enough to empty the pool.
    fx.e.AdvanceTime(0.f);
    EXPECT_EQ(fx.e.numParticles(), 0);
    EXPECT_TRUE(fx.e.isOver());
  }
}

TEST(ParticleEmitter, PrewarmFillsALoopingEffectInOneStep) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    Counting e;
    e.Init(nullptr, true);
    e.SetParticle2DConfigVO(Steady(2, 100, loop), true);
    // A prewarmed loop starts in its steady state: 50 a second living 2 s make 100. An effect that
    // ends starts empty even when prewarm is asked for.
    EXPECT_EQ(e.numParticles(), loop ? 100 : 0);
  }
}

// Time owed beyond what one pass can hold, or more passes than free places: the step still ends,
// after at most one pass a free place, and owes no more than one interval.
TEST(ParticleEmitter, EmissionEndsWithinTheFreePlacesWhateverTheRateOrStep) {
  struct Case {
    const char* what;
    float lifespan, step;
  } cases[] = {
      {"a life below the owed time's precision", 1e-30f, 1 / 45.f},
      {"a very short life", 1e-4f, 1 / 45.f},
      {"a long step", 2, 1e6f},
      {"the largest step", 2, 3.4e38f},
  };
  // The first case has an interval of 2e-33 s, too small to change 1/45 when subtracted from it as
  // a float, so a loop waiting for the debt to run down would not end. The second owes about
  // 111000 births for 500 places.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto config = Steady(c.lifespan, 500);
    // Half the life as variance keeps lives between 0.5 and 1.5 times the set one, so they differ
    // but stay positive.
    config->lifespanVariance = c.lifespan / 2;
    Emitter fx(config);
    fx.e.AdvanceTime(c.step);
    EXPECT_LE(fx.e.inits, 500);
    EXPECT_LE(fx.e.frameTime(), 0);
    fx.e.AdvanceTime(c.step);
    // inits runs on over both steps, so the limit is twice 500.
    EXPECT_LE(fx.e.inits, 1000);
  }
}

TEST(ParticleEmitter, ANegativeOrNonFiniteStepCountsAsNone) {
  for (float step : {-1.f, NAN, INFINITY, -INFINITY}) {
    SCOPED_TRACE(step);
    Emitter fx(Steady(10, 100));
    fx.e.AdvanceTime(0.45f);
    const float x = fx.e.particles()[0].x;
    fx.e.AdvanceTime(step);
    EXPECT_EQ(fx.e.numParticles(), 5);
    // Compared exactly: a refused step must not move a particle at all, where a tolerance would
    // hide a small drift.
    EXPECT_EQ(fx.e.particles()[0].x, x);
  }
}

TEST(ParticleEmitter, PlayWithoutADurationFollowsTheConfiguration) {
  for (bool loop : {true, false}) {
    Particle2D e;
    e.Init(nullptr, false);
    EXPECT_FALSE(e.isPlaying());
    auto c = Steady(2, 10, loop);
    // Set for both runs, so the looping one shows that endless play wins over a default duration.
    c->defaultDuration = 3;
    e.SetParticle2DConfigVO(c, false);
    e.Stop(false);
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.emissionTime, loop ? Particle2D::kEndless : 3.f);
    // A duration passed to Play is taken as it is, for a looping configuration too.
    e.Play(0.25f);
    EXPECT_EQ(e.emissionTime, 0.25f);
  }
}

TEST(ParticleEmitter, PopulateAddsParticlesAtRandomAgesUpToThePool) {
  Emitter fx(Steady(2, 10));
  fx.e.Stop(false);
  // Stopped first, so the count comes from Populate alone. It asks for 25 with room for 10, and
  // the later call for 3 finds the pool full.
  fx.e.Populate(25);
  EXPECT_EQ(fx.e.numParticles(), 10);
  int aged = 0;
  for (const auto& p : fx.e.particles()) aged += p.currentTime > 0;
  // Ages are random and one could be 0, so the test asks for a clear majority rather than all ten.
  EXPECT_GT(aged, 5);
  fx.e.Populate(3);
  EXPECT_EQ(fx.e.numParticles(), 10);
}

TEST(ParticleEmitter, DestroyLeavesEveryCallDoingNothing) {
  Emitter fx(Steady(2, 10));
  fx.e.AdvanceTime(0.5f);
  fx.e.Destroy();
  EXPECT_EQ(fx.e.mesh(), nullptr);
  EXPECT_EQ(fx.e.config(), nullptr);
  // setCapacity comes first because it would build a new pool and mesh on a live emitter; after
  // Destroy the arrays must stay empty to the end.
  fx.e.setCapacity(20);
  fx.e.Play();
  fx.e.Populate(5);
  fx.e.AdvanceTime(1);
  fx.e.SetVertex(0, 1, 1);
  fx.e.UpdateMesh();
  fx.e.Clear();
  EXPECT_EQ(fx.e.numParticles(), 0);
  EXPECT_TRUE(fx.e.vertices().empty());
  EXPECT_TRUE(fx.e.particles().empty());
}

// ---- the mesh ----

Particle2D::ParticleVO At(float x, float y, float scale, float rotation = 0,
                          Color color = Color::White()) {
  Particle2D::ParticleVO p;
  p.x = x, p.y = y, p.scale = scale, p.rotation = rotation, p.color = color;
  // Long enough to outlast the steps taken here; tests about age set their own.
  p.totalTime = 100;
  return p;
}

// Emits one placed particle (or more) in the object's own space and writes the mesh.
struct Placed : Emitter {
  explicit Placed(std::shared_ptr<Particle2DConfig> c) : Emitter(std::move(c), true) {
    // In its own space a particle's position is used as given, so the expected corners need no
    // account of where the object stands.
    e.simulationSpace = 1;
  }
  void Emit(std::vector<Particle2D::ParticleVO> ps) {
    for (auto& p : ps) e.placed.push_back(p);
    // With a birth due each 0.1 s and the first at once, two particles get a step of 0.1999 s:
    // births at 0 and 0.1 s, with the third not yet due.
    e.AdvanceTime(float(ps.size()) * 0.0999f + 1e-4f);
  }
};

// Placed particles carry their own total time, so the short life sets the emission rate without
// cutting them off.
std::shared_ptr<Particle2DConfig> Tiny(int w, int h) {
  auto c = Steady(100, 3);
  c->lifespan = 0.3f;  // 10 a second over a pool of 3
  c->texture = Picture(w, h);
  return c;
}

TEST(ParticleMesh, QuadsLieNearerInTurnAndShareTheirWinding) {
  Placed fx(Tiny(64, 32));
  const auto& v = fx.e.vertices();
  const auto& t = fx.e.triangles();
  ASSERT_EQ(v.size(), 12u);
  ASSERT_EQ(t.size(), 18u);
  for (int q = 0; q < 3; ++q) {
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[size_t(4 * q + k)].z, -0.00004f * float(q));
    const int i = 4 * q;
    // Both triangles share the diagonal from corner i to corner i + 2. Quad 1 has corners 4 to 7
    // and so reads 6, 5, 4, 4, 7, 6.
    const std::vector<int> expected{i + 2, i + 1, i, i, i + 3, i + 2};
    EXPECT_EQ(std::vector<int>(t.begin() + 6 * q, t.begin() + 6 * q + 6), expected);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(fx.e.colors()[size_t(i + k)], (Color32{}));
  }
}

struct QuadCase {
  const char* what;
  float x, y, scale, rotation;
  Vec2 corners[4];
};

// The axis-aligned example and a quarter turn of a 64 x 32 picture at half size.
TEST(ParticleMesh, AQuadIsThePictureAtItsScaleTurnedAboutTheParticle) {
  const QuadCase cases[] = {
      {"upright", 10, 20, 0.5f, 0, {{-6, 28}, {-6, 12}, {26, 12}, {26, 28}}},
      {"a quarter turn", 10, 20, 0.5f, 1.5707964f, {{2, 4}, {18, 4}, {18, 36}, {2, 36}}},
      {"whole size, upright", -3, 0, 1, 0, {{-35, 16}, {-35, -16}, {29, -16}, {29, 16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Placed fx(Tiny(64, 32));
    // At half size the picture reaches 16 across and 8 up from the particle at (10, 20), so the
    // first corner is (-6, 28). A quarter turn takes its offset (-16, 8) to (-8, -16), which puts
    // it at (2, 4).
    fx.Emit({At(c.x, c.y, c.scale, c.rotation)});
    ASSERT_EQ(fx.e.numParticles(), 1);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(fx.e.vertices()[size_t(k)].x, c.corners[k].x, 1e-4) << k;
      EXPECT_NEAR(fx.e.vertices()[size_t(k)].y, c.corners[k].y, 1e-4) << k;
      // The mesh must receive what was written to the emitter's own array in the same step.
      EXPECT_FLOAT_EQ(fx.e.mesh()->vertices[size_t(k)].x, fx.e.vertices()[size_t(k)].x);
    }
    for (size_t k = 4; k < 12; ++k) EXPECT_TRUE(fx.e.vertices()[k].x == 0);
  }
}

TEST(ParticleMesh, CornersStartAtTheLeftOfAPictureAndAtTheRightOfASprite) {
  Placed whole(Tiny(64, 32));
  const Vec2 left[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  // A sprite 16 x 8 cut 8 from the left and 4 from the top of a 64 x 32 texture: v counts from
  // the bottom, so its rows lie 20..28 of 32.
  auto cut = Tiny(64, 32);
  // A copy, so that cutting the rectangle leaves the whole picture's sprite as it was.
  auto sprite = std::make_shared<Sprite>(*cut->texture.sprite);
  sprite->rect = {8, 4, 16, 8};
  cut->sprite.sprite = sprite;
  Placed part(cut);
  const float l = 0.125f, r = 0.375f, b = 0.625f, t = 0.875f;
  const Vec2 right[4] = {{r, t}, {r, b}, {l, b}, {l, t}};
  for (int q = 0; q < 3; ++q)
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(whole.e.uvs()[size_t(4 * q + k)], left[k]);
      EXPECT_EQ(part.e.uvs()[size_t(4 * q + k)], right[k]);
      EXPECT_EQ(part.e.mesh()->uv[size_t(4 * q + k)], right[k]);
    }
  EXPECT_EQ(part.e.textureWidth(), 16);
  EXPECT_EQ(part.e.textureHeight(), 8);
  part.Emit({At(0, 0, 1)});
  // Only the uvs begin at the right. The first corner itself is still the upper left one, half of
  // 16 by 8 away from the particle.
  EXPECT_NEAR(part.e.vertices()[0].x, -8, 1e-5);
  EXPECT_NEAR(part.e.vertices()[0].y, 4, 1e-5);

  // A sprite given later reaches the quads through UpdateUV.
  whole.e.config()->sprite.sprite = sprite;
  whole.e.UpdateUV();
  // Index 4 is the first corner of the second quad, which shows that the rewrite goes beyond the
  // first.
  EXPECT_EQ(whole.e.uvs()[4], right[0]);
}

TEST(ParticleMesh, ColoursAreTintedAndAnExactHalfGoesToTheEvenStep) {
  const float half = 2.5f / 255.f;
  // The rounding case means something only if the product is exactly 2.5, so that is settled
  // first. 2.5 then goes to 2 and 127.5 to 128, while 1.5 and -1 are held to 255 and 0.
  ASSERT_EQ(half * 255.f, 2.5f);
  struct Case {
    const char* what;
    Color color, tint;
    Color32 expected;
  } cases[] = {
      {"white", Color::White(), Color::White(), {255, 255, 255, 255}},
      {"an exact half", {half, 0.5f, 1.5f, -1}, Color::White(), {2, 128, 255, 0}},
      {"tinted", {1, 1, 1, 1}, {0.5f, 0, 1, 0.2f}, {128, 0, 255, 51}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Placed fx(Tiny(8, 8));
    fx.e.color = c.tint;
    fx.Emit({At(0, 0, 1, 0, c.color)});
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(fx.e.colors()[k], c.expected);
    EXPECT_EQ(fx.e.mesh()->colors32[0], c.expected);
  }
}

TEST(ParticleMesh, LifeColoursMultiplyAtTheParticlesAge) {
  auto c = Tiny(8, 8);
  c->enableLifeColor = true;
  c->lifeColors = std::make_shared<Gradient>();
  c->lifeColors->colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
  c->lifeColors->alphaKeys = {{1, 0}, {0, 1}};
  Placed fx(c);
  auto p = At(0, 0, 1);
  p.totalTime = 1;
  p.currentTime = 0.25f;
  fx.e.placed.push_back(p);
  fx.e.AdvanceTime(1e-4f);  // to 0.2501 of its life
  // Red and alpha have fallen to 0.7499, or 191.2 of 255, and blue has risen to 0.2501, or 63.8,
  // which rounds to 64.
  EXPECT_EQ(fx.e.colors()[0], (Color32{191, 0, 64, 191}));
}

TEST(ParticleMesh, ADeadParticlesQuadFoldsToTheOrigin) {
  Placed fx(Tiny(8, 8));
  auto young = At(5, 5, 1), old = At(-5, -5, 1);
  young.totalTime = 10;
  old.totalTime = 0.15f;
  // Queued old first, so that it takes the first place in the pool and its removal forces the
  // young one to move.
  fx.Emit({old, young});
  ASSERT_EQ(fx.e.numParticles(), 2);
  fx.e.Stop(false);
  fx.e.AdvanceTime(0.2f);   // the old one reaches its end
  fx.e.AdvanceTime(0.01f);  // and is taken away
  ASSERT_EQ(fx.e.numParticles(), 1);
  // The young particle stands at x = 5 and its picture is 8 wide, so its left corner is at 5 - 4 =
  // 1.
  EXPECT_NEAR(fx.e.vertices()[0].x, 1, 1e-4) << "the young particle moved into the first quad";
  for (size_t k = 4; k < 8; ++k) {
    EXPECT_EQ(fx.e.vertices()[k].x, 0);
    EXPECT_EQ(fx.e.vertices()[k].y, 0);
    // Folding clears x and y only; the depth belongs to the quad's place in the mesh and stays.
    EXPECT_FLOAT_EQ(fx.e.vertices()[k].z, -0.00004f);
  }
}

// In world space particles stay where they were born when the object moves on; in the object's
// own space they move with it.
TEST(ParticleMesh, WorldSpaceParticlesStayBehindAMovedObject) {
  for (int space : {0, 1}) {
    SCOPED_TRACE(space);
    auto c = Tiny(2, 2);
    c->speed = 0;
    Emitter fx(c, true);
    fx.e.simulationSpace = space;
    // Moved before the first step, so the particle is born with the object at 100.
    fx.object->transform().setLocalPosition({100, 0, 0});
    fx.e.AdvanceTime(0.05f);
    ASSERT_EQ(fx.e.numParticles(), 1);
    fx.object->transform().setLocalPosition({150, 0, 0});
    fx.e.AdvanceTime(0.01f);
    // Corners 0 and 2 lie opposite each other, so their mean is the particle's centre whatever its
    // size.
    const float centre = (fx.e.vertices()[0].x + fx.e.vertices()[2].x) / 2;
    // Vertices are relative to the object: one born at 100 in the world lies 50 behind an object
    // that has gone on to 150.
    EXPECT_NEAR(centre, space == 0 ? -50 : 0, 1e-3);
  }
}

// ---- randomness ----

float Vary(float value, float variance) { return value + variance * (2 * Random::Value() - 1); }

std::shared_ptr<Particle2DConfig> Varied() {
  auto c = std::make_shared<Particle2DConfig>();
  c->maxParticles = 20;
  c->texture = Picture(32, 16);
  c->emitterXVariance = 7;
  c->emitterYVariance = 3;
  c->maxRadiusVariance = 4;
  c->minRadiusVariance = 2;
  c->rotatePerSecond = 1;
  c->rotatePerSecondVariance = 0.5f;
  c->radialAccelerationVariance = 10;
  c->tangentialAccelerationVariance = 6;
  c->startColorVariance = {0.1f, 0, 0.2f, 0};
  c->endColorVariance = {0, 0.3f, 0, 0};
  c->startRotationVariance = 0.4f;
  c->endRotation = 1;
  c->endRotationVariance = 0.25f;
  return c;
}

// Each particle replayed from the seed: the draws in their order, a colour channel drawing only
// where it varies.
TEST(ParticleRandom, ASeededEffectIsPredictedParticleByParticle) {
  auto c = Varied();
  struct Recording : Particle2D {
    std::vector<PDParticle> born;
    void InitParticle(PDParticle& p) override {
      Particle2D::InitParticle(p);
      // Copied as soon as it is set up. A particle whose life came out at 0 or less is left out,
      // and the replay below skips it in the same way.
      if (p.totalTime > 0) born.push_back(p);
    }
  } e;
  e.Init(nullptr, true);
  e.SetParticle2DConfigVO(c, false);
  // Seeded after the set-up, so that the first draw belongs to the first particle.
  Random::Seed(77);
  for (int i = 0; i < 45; ++i) e.AdvanceTime(1 / 45.f);
  ASSERT_GE(e.born.size(), 5u);

  Random::Seed(77);
  size_t next = 0;
  while (next < e.born.size()) {
    const float life = Vary(c->lifespan, c->lifespanVariance);
    // The life is the first draw, and one that is not positive ends the birth there, so no other
    // draw is used up. Vary itself uses one draw even for a variance of 0.
    if (life <= 0) continue;
    const auto& p = e.born[next++];
    SCOPED_TRACE(next);
    EXPECT_FLOAT_EQ(p.totalTime, life);
    EXPECT_FLOAT_EQ(p.x, Vary(0, 7));
    EXPECT_FLOAT_EQ(p.y, Vary(0, 3));
    const float angle = Vary(c->emitAngle, c->emitAngleVariance);
    const float speed = Vary(c->speed, c->speedVariance);
    EXPECT_FLOAT_EQ(p.velocityX, speed * std::cos(angle));
    EXPECT_FLOAT_EQ(p.velocityY, speed * std::sin(angle));
    // Two declarations rather than two arguments of one call, because their order is fixed: the
    // start radius is drawn before the end one.
    const float start = Vary(100, 4), end = Vary(0, 2);
    EXPECT_FLOAT_EQ(p.emitRadius, start);
    EXPECT_FLOAT_EQ(p.emitRadiusDelta, (end - start) / life);
    EXPECT_FLOAT_EQ(p.emitRotation, Vary(c->emitAngle, c->emitAngleVariance));
    EXPECT_FLOAT_EQ(p.emitRotationDelta, Vary(1, 0.5f));
    EXPECT_FLOAT_EQ(p.radialAcceleration, Vary(0, 10));
    EXPECT_FLOAT_EQ(p.tangentialAcceleration, Vary(0, 6));
    // Sizes are held to at least 0.1, however far the variance reaches down.
    const float startSize = std::max(Vary(c->startSize, c->startSizeVariance), 0.1f);
    const float endSize = std::max(Vary(c->endSize, c->endSizeVariance), 0.1f);
    // Scale is the size over the picture's width of 32, not its height.
    EXPECT_FLOAT_EQ(p.scale, startSize / 32);
    EXPECT_NEAR(p.scaleDelta, ((endSize - startSize) / life) / 32, 1e-5);
    // Start red and start blue vary and are drawn first, then green of the end colour. A draw for
    // start green, which has no variance, would shift the ones that follow.
    const float red = Vary(1, 0.1f), blue = Vary(0, 0.2f), green = Vary(0.3593508f, 0.3f);
    EXPECT_FLOAT_EQ(p.colorArgb.r, red);
    EXPECT_FLOAT_EQ(p.colorArgb.g, 0.3593508f);
    EXPECT_FLOAT_EQ(p.colorArgb.b, blue);
    EXPECT_NEAR(p.colorArgbDelta.g, (green - 0.3593508f) / life, 1e-4);
    const float rotation = Vary(0, 0.4f);
    EXPECT_FLOAT_EQ(p.rotation, rotation);
    // The end rotation is the last draw of a birth; the turn it asks for is spread evenly over the
    // life.
    EXPECT_NEAR(p.rotationDelta, (Vary(1, 0.25f) - rotation) / life, 1e-4);
  }
}

TEST(ParticleRandom, TheSameSeedRepeatsAnEffectExactly) {
  auto run = [](uint64_t seed) {
    Random::Seed(seed);
    Particle2D e;
    e.Init(nullptr, true);
    // Prewarmed, so the seed has to govern the births made during set-up as well as those of the
    // 30 steps.
    e.SetParticle2DConfigVO(Varied(), true);
    for (int i = 0; i < 30; ++i) e.AdvanceTime(1 / 45.f);
    return e.vertices();
  };
  const auto a = run(5), b = run(5), other = run(6);
  EXPECT_EQ(a, b);
  // Without a differing seed, an effect that ignored the generator would pass too.
  EXPECT_NE(a, other);
}

}  // namespace
}  // namespace hr
