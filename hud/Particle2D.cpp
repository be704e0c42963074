/*
 * Simulates a pool of particles and writes them as quads into a mesh. A config sizes the pool and
 * sets how long and how fast it emits; AdvanceTime then does one step: it ages the living, removes
 * the dead, emits new ones, and writes quads and colours to the mesh. The living fill the first
 * m_NumParticles records, and quad i shows record i, an order that removal, emission and Populate
 * keep. While emissionTime is above 0 particles are emitted; at 0 the rest die out.
 */
#include "hud/Particle2D.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"

namespace hr {
namespace {

// A spread to both sides of the value: 10 with variance 2 and a random draw of 0.75 gives 11.
float Vary(float value, float variance) { return value + variance * (2 * Random::Value() - 1); }

// A channel varied only where its spread is set, so an effect without spread draws nothing.
float VaryChannel(float value, float variance) {
  return variance != 0 ? Vary(value, variance) : value;
}

Color VaryColor(Color c, Color spread) {
  return {VaryChannel(c.r, spread.r), VaryChannel(c.g, spread.g), VaryChannel(c.b, spread.b),
          VaryChannel(c.a, spread.a)};
}

const Particle2DConfig kNoConfig{};

}  // namespace

uint8_t ParticleChannel(float value) {
  // Written as a negation so that NaN also ends as 0. For the rounding, 0.5 gives 127.5 and so
  // 128.
  if (!(value > 0)) return 0;
  return static_cast<uint8_t>(std::nearbyint(std::min(value, 1.f) * 255.f));
}

const Particle2DConfig& Particle2D::cfg() const {
  return m_particleConfigVO ? *m_particleConfigVO : kNoConfig;
}

Transform* Particle2D::transform() const {
  auto* o = m_transform.get();
  return o ? &o->transform() : nullptr;
}

bool Particle2D::inWorldSpace(const Transform* t) const {
  // True only for a non-null t, so callers may use t without a test of their own.
  return t && simulationSpace == 0 && cfg().emitterType != RADIAL;
}

void Particle2D::Init(SceneObject* object, bool playNow) {
  if (m_destroyed) return;
  m_transform = object;
  // Init has to come before the config is set: the triangles reach the mesh only in UpdateMesh,
  // which leaves a missing mesh alone. The emission rate of 10 set below also stands only until a
  // config brings its own.
  if (!m_Mesh) m_Mesh = std::make_unique<Mesh>();
  m_FrameTime = 0;
  if (playNow) {
    emissionTime = kEndless;
    m_IsPlayed = true;
  }
  emissionRate = 10;
  if (auto* t = transform()) m_boundsCenter = t->position();
  m_boundsExtents = {5000, 5000, 0.05f};
}

void Particle2D::SetParticle2DConfigVO(std::shared_ptr<Particle2DConfig> config, bool prewarm) {
  if (m_destroyed || !config) return;
  m_particleConfigVO = std::move(config);
  const Particle2DConfig& c = *m_particleConfigVO;
  emissionTime = c.isLooop ? kEndless : c.defaultDuration;
  setCapacity(c.maxParticles);
  UpdateEmissionRate();
  // Prewarming is a single step of about one lifetime. Emit gives every particle of that step a
  // different age, so the effect looks as if it had been running. A large variance could make the
  // time negative, hence the floor.
  if (prewarm && c.isLooop) AdvanceTime(std::max(0.f, Vary(c.lifespan, c.lifespanVariance)));
}

void Particle2D::UpdateEmissionRate() {
  if (m_destroyed || !m_particleConfigVO) return;
  // The rate at which a full pool is replaced once per lifespan: 100 particles living 2 s need 50
  // a second. A lifespan of 0 or less keeps the former rate instead of dividing by it.
  if (m_particleConfigVO->lifespan > 0)
    emissionRate = float(m_Capacity) / m_particleConfigVO->lifespan;
}

void Particle2D::setCapacity(int value) {
  if (m_destroyed) return;
  value = std::clamp(value, 0, MAX_NUM_PARTICLES);
  const size_t n = size_t(value);
  // Catches the first call with the default capacity of 100, where the number already matches but
  // the arrays are still empty.
  const bool sized = m_Particles.size() == n && m_Vertices.size() == 4 * n;
  if (value != m_Capacity || !sized) {
    // Fresh records hold nothing alive: a count kept over them would draw ghosts at the origin.
    m_Capacity = value;
    m_Particles.assign(n, CreateParticle());
    m_NumParticles = 0;
    UpdateMesh();
  } else {
    // Same size, so living particles stay; only the texture corners are renewed, as a new config
    // may bring another sprite.
    UpdateUV();
  }
  UpdateEmissionRate();
}

void Particle2D::Corners(Vec2 out[4]) const {
  const Particle2DConfig& c = cfg();
  const Sprite* s = c.sprite.get();
  const Image* image = c.texture.get() ? c.texture.get()->texture.get() : nullptr;
  // The config's texture goes before the sprite's own image; the rectangle comes from the sprite
  // in both cases.
  if (s && !image) image = s->texture.get();
  if (s && image && image->width > 0 && image->height > 0) {
    const float w = float(image->width), h = float(image->height);
    // The sprite's rectangle counts y from the image's top; texture v counts from its bottom.
    const float bottom = h - (s->rect.y + s->rect.height);
    const float l = s->rect.x / w, r = (s->rect.x + s->rect.width) / w;
    // In an image 100 high, a sprite at y 10 with height 30 has its bottom at 60, so v runs from
    // 0.6 to 0.9.
    const float b = bottom / h, t = (bottom + s->rect.height) / h;
    out[0] = {r, t}, out[1] = {r, b}, out[2] = {l, b}, out[3] = {l, t};
    return;
  }
  out[0] = {0, 1}, out[1] = {0, 0}, out[2] = {1, 0}, out[3] = {1, 1};
}

void Particle2D::UpdateMesh() {
  if (m_destroyed) return;
  const size_t n = size_t(m_Capacity);
  m_Vertices.assign(4 * n, Vec3{});
  m_Uvs.assign(4 * n, Vec2{});
  m_Colors.assign(4 * n, Color32{255, 255, 255, 255});
  m_Triangles.assign(6 * n, 0);
  Corners(m_CellUv);
  for (int q = 0; q < m_Capacity; ++q) {
    const size_t v = 4 * size_t(q);
    // Later quads lie nearer.
    const float z = float(-4 * q) * 0.00001f;
    for (size_t k = 0; k < 4; ++k) {
      // Four corners on one point cover no area, so an unused quad is invisible. The z set here
      // lasts, because SetVertex changes only x and y.
      m_Vertices[v + k] = {0, 0, z};
      m_Uvs[v + k] = m_CellUv[k];
    }
    const int i = 4 * q;
    // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gets 6, 5, 4 and 4, 7,
    // 6. They depend on capacity alone, so a step never rewrites them.
    const int tri[6] = {i + 2, i + 1, i, i, i + 3, i + 2};
    std::copy(std::begin(tri), std::end(tri), m_Triangles.begin() + std::ptrdiff_t(6 * q));
  }
  if (!m_Mesh) return;
  CopyInPlace(m_Mesh->vertices, m_Vertices);
  CopyInPlace(m_Mesh->uv, m_Uvs);
  CopyInPlace(m_Mesh->triangles, m_Triangles);
  CopyInPlace(m_Mesh->colors32, m_Colors);
}

void Particle2D::UpdateUV() {
  if (m_destroyed || !m_Mesh) return;
  Corners(m_CellUv);
  for (size_t v = 0; v < m_Uvs.size(); ++v) m_Uvs[v] = m_CellUv[v % 4];
  CopyInPlace(m_Mesh->uv, m_Uvs);
}

void Particle2D::SetVertex(int index, float x, float y) {
  if (m_destroyed || index < 0 || size_t(index) >= m_Vertices.size()) return;
  m_Vertices[size_t(index)].x = x;
  m_Vertices[size_t(index)].y = y;
}

float Particle2D::textureWidth() const {
  const Particle2DConfig& c = cfg();
  if (const Sprite* s = c.sprite.get()) return s->rect.width;
  if (const Sprite* t = c.texture.get(); t && t->texture) return float(t->texture->width);
  // Without a sprite or texture, InitParticle sets scale 1, so the quad is 2 by 2 units.
  return 2;
}

float Particle2D::textureHeight() const {
  const Particle2DConfig& c = cfg();
  if (const Sprite* s = c.sprite.get()) return s->rect.height;
  if (const Sprite* t = c.texture.get(); t && t->texture) return float(t->texture->height);
  return 2;
}

void Particle2D::AdvanceTime(float passedTime) {
  if (m_destroyed) return;
  // Negative, infinite or NaN time counts as 0: nothing ages, but dead particles are still removed
  // and the quads written.
  const float p = std::isfinite(passedTime) && passedTime > 0 ? passedTime : 0.f;
  for (int i = 0; i < m_NumParticles;) {
    PDParticle& particle = m_Particles[size_t(i)];
    if (particle.currentTime < particle.totalTime) {
      AdvanceParticle(particle, p);
      ++i;
      continue;
    }
    const int last = m_NumParticles - 1;
    // The last living record takes the dead one's place, which keeps the living ones packed
    // without shifting. i does not advance, so the record moved in is examined next.
    if (i != last) std::swap(m_Particles[size_t(i)], m_Particles[size_t(last)]);
    for (int k = 0; k < 4; ++k) SetVertex(4 * last + k, 0, 0);
    --m_NumParticles;
    // Reports the end when the last particle dies after emission has stopped. The same test after
    // Emit covers an emission that runs out with nothing alive.
    if (m_NumParticles == 0 && emissionTime == 0 && OnComplete) OnComplete();
  }
  if (emissionTime > 0) {
    Emit(p);
    // The endless value is recognised by equality and never counted down; a finite time stops at
    // exactly 0, which the other tests rely on.
    if (emissionTime != kEndless) emissionTime = emissionTime - p > 0 ? emissionTime - p : 0;
    if (m_NumParticles == 0 && emissionTime == 0 && OnComplete) OnComplete();
  }
  if (m_NumParticles == 0) {
    m_isOver = true;
    return;
  }
  Transform* t = transform();
  Vec2 offset{};
  // The world origin seen from the object. If a particle is born with the object at x 10 and the
  // emitter at 0, it stores 10; when the object moves to 15 the offset is -15, so it is drawn at
  // local -5, still at world 10. This holds as it stands for an object without rotation or scale.
  if (inWorldSpace(t)) offset = t->InverseTransformPoint({0, 0});
  const float halfW = textureWidth() / 2, halfH = textureHeight() / 2;
  for (int i = 0; i < m_NumParticles; ++i)
    WriteQuad(i, m_Particles[size_t(i)], halfW, halfH, offset);
  if (emissionTime == 0)
    for (size_t v = 4 * size_t(m_NumParticles); v < m_Vertices.size(); ++v) SetVertex(int(v), 0, 0);
  if (m_Mesh) {
    CopyInPlace(m_Mesh->vertices, m_Vertices);
    CopyInPlace(m_Mesh->colors32, m_Colors);
    if (t) m_boundsCenter = t->position();
    // The bounds are a box of fixed size around the object's position, not fitted to the
    // particles.
    m_Mesh->bounds = {m_boundsCenter.x - m_boundsExtents.x, m_boundsCenter.y - m_boundsExtents.y,
                      2 * m_boundsExtents.x, 2 * m_boundsExtents.y};
  }
  m_isOver = false;
}

void Particle2D::Emit(float p) {
  // At a rate of 0 nothing is owed; the owed time would otherwise sink to minus infinity.
  if (!(emissionRate > 0)) return;
  // Owed time carries over between steps. At rate 10 a step of 0.25 makes three particles, aged
  // 0.25, 0.15 and 0.05, and leaves -0.05, which delays the next one.
  m_FrameTime += p;
  const float interval = 1.f / emissionRate;
  // Each pass can fill at most one free place, so passes beyond them only count time down.
  for (int free = m_Capacity - m_NumParticles; m_FrameTime > 0 && free > 0; --free) {
    PDParticle& particle = m_Particles[size_t(m_NumParticles)];
    InitParticle(particle);
    // A particle without a lifetime is not counted, so the next pass reuses its record, but it
    // still costs one interval.
    if (particle.totalTime > 0) {
      AdvanceParticle(particle, m_FrameTime);
      ++m_NumParticles;
    }
    m_FrameTime -= interval;
  }
  if (!(m_FrameTime > 0)) return;
  // The passes left, settled at once: a step below the owed time's precision never ends.
  if (!(interval > 0)) {
    m_FrameTime = 0;
    return;
  }
  // Leaves what the remaining passes would have left: 0.25 owed at interval 0.1 becomes -0.05.
  // Particles due while the pool is full are dropped, not made up for later.
  const double rest = std::fmod(double(m_FrameTime), double(interval));
  m_FrameTime = rest > 0 ? float(rest - double(interval)) : 0.f;
}

void Particle2D::WriteQuad(int quad, const PDParticle& p, float halfW, float halfH, Vec2 offset) {
  const Particle2DConfig& c = cfg();
  Color tinted = p.color * color;
  if (c.enableLifeColor && c.lifeColors && p.totalTime > 0)
    tinted = tinted * c.lifeColors->Evaluate(p.currentTime / p.totalTime);
  const Color32 c32{ParticleChannel(tinted.r), ParticleChannel(tinted.g), ParticleChannel(tinted.b),
                    ParticleChannel(tinted.a)};
  const int v = 4 * quad;
  for (int k = 0; k < 4; ++k) m_Colors[size_t(v + k)] = c32;
  const float xo = halfW * p.scale, yo = halfH * p.scale;
  const float x = offset.x + p.x, y = offset.y + p.y;
  if (p.rotation == 0) {
    SetVertex(v, x - xo, y + yo);
    SetVertex(v + 1, x - xo, y - yo);
    SetVertex(v + 2, x + xo, y - yo);
    SetVertex(v + 3, x + xo, y + yo);
    return;
  }
  // Turns each corner by the rotation in radians. With xo 2, yo 1 and a quarter turn, the first
  // corner (-2, 1) goes to (-1, -2).
  const float co = std::cos(p.rotation), si = std::sin(p.rotation);
  const float cx = co * xo, sx = si * xo, cy = co * yo, sy = si * yo;
  SetVertex(v, x - cx - sy, y - sx + cy);
  SetVertex(v + 1, x - cx + sy, y - sx - cy);
  SetVertex(v + 2, x + cx + sy, y + sx - cy);
  SetVertex(v + 3, x + cx - sy, y + sx + cy);
}

void Particle2D::InitParticle(PDParticle& p) {
  const Particle2DConfig& c = cfg();
  const float life = Vary(c.lifespan, c.lifespanVariance);
  p.currentTime = 0;
  p.totalTime = life > 0 ? life : 0;
  // The rates below divide by life, so a particle without one stops here with totalTime 0. Its
  // other fields keep old values; Emit does not count it, and AdvanceTime removes one that
  // Populate added.
  if (life <= 0) return;
  float ex = emitterX, ey = emitterY;
  if (Transform* t = transform(); inWorldSpace(t)) {
    const Vec2 local = t->InverseTransformPoint({emitterX, emitterY});
    ex = -local.x, ey = -local.y;
  }
  p.x = Vary(ex, c.emitterXVariance);
  p.y = Vary(ey, c.emitterYVariance);
  // The start is the emitter's point without the variance, so radial and tangential acceleration
  // act around the emitter and not around each particle's birthplace.
  p.startX = ex;
  p.startY = ey;
  const float angle = Vary(c.emitAngle, c.emitAngleVariance);
  const float speed = Vary(c.speed, c.speedVariance);
  p.velocityX = speed * std::cos(angle);
  p.velocityY = speed * std::sin(angle);
  // Used by radial emitters in place of the velocity: the radius runs from maxRadius at birth to
  // minRadius at death.
  const float startRadius = Vary(c.maxRadius, c.maxRadiusVariance);
  const float endRadius = Vary(c.minRadius, c.minRadiusVariance);
  p.emitRadius = startRadius;
  p.emitRadiusDelta = (endRadius - startRadius) / life;
  p.emitRotation = Vary(c.emitAngle, c.emitAngleVariance);
  p.emitRotationDelta = Vary(c.rotatePerSecond, c.rotatePerSecondVariance);
  p.radialAcceleration = Vary(c.radialAcceleration, c.radialAccelerationVariance);
  p.tangentialAcceleration = Vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
  // Drawn before the test, so both branches use up the same count of random numbers.
  const float r1 = Random::Value(), r2 = Random::Value();
  if (c.texture.get()) {
    const float startSize = std::max(c.startSize + c.startSizeVariance * (2 * r1 - 1), 0.1f);
    const float endSize = std::max(c.endSize + c.endSizeVariance * (2 * r2 - 1), 0.1f);
    // Scale is relative to the texture width: size 32 on a texture 64 wide gives 0.5. The floor of
    // 0.1 above keeps sizes positive.
    p.scale = startSize / textureWidth();
    p.scaleDelta = ((endSize - startSize) / life) / textureWidth();
  } else {
    p.scale = 1;
    p.scaleDelta = 0;
  }
  const Color start = VaryColor(c.startColor, c.startColorVariance);
  const Color end = VaryColor(c.endColor, c.endColorVariance);
  p.colorArgb = start;
  p.colorArgbDelta = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                      (end.a - start.a) / life};
  const float startRotation = Vary(c.startRotation, c.startRotationVariance);
  const float r = Random::Value();
  p.rotation = startRotation;
  p.rotationDelta =
      c.enableEndRotation
          ? ((c.endRotation + c.endRotationVariance * (2 * r - 1)) - startRotation) / life
          : 0;
}

void Particle2D::AdvanceParticle(PDParticle& p, float passedTime) {
  // Cut to the life that is left, so that size, colour and rotation do not run past their end
  // values: at 0.9 of 1 s, a step of 0.25 counts as 0.1.
  const float t = std::min(passedTime, p.totalTime - p.currentTime);
  p.currentTime += t;
  const Particle2DConfig& c = cfg();
  if (c.emitterType == RADIAL) {
    p.emitRotation += p.emitRotationDelta * t;
    p.emitRadius += p.emitRadiusDelta * t;
    // Computed from the emitter's present position, so radial particles move along with it.
    p.x = emitterX - std::cos(p.emitRotation) * p.emitRadius;
    p.y = emitterY - std::sin(p.emitRotation) * p.emitRadius;
  } else {
    const float dx = p.x - p.startX, dy = p.y - p.startY;
    // The floor avoids dividing by zero at the start point, where the direction becomes 0 and only
    // gravity acts.
    const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.01f);
    const float rx = dx / d, ry = dy / d;
    const float ra = p.radialAcceleration, ta = p.tangentialAcceleration;
    // (rx, ry) points away from the start and (-ry, rx) is the same direction turned by a quarter,
    // for the tangential part.
    const float ax = c.gravityX + rx * ra - ry * ta;
    const float ay = c.gravityY + ry * ra + rx * ta;
    // Velocity changes before the position uses it; the other order would give different paths.
    p.velocityX += ax * t;
    p.velocityY += ay * t;
    p.x += p.velocityX * t;
    p.y += p.velocityY * t;
  }
  p.colorArgb = {p.colorArgb.r + p.colorArgbDelta.r * t, p.colorArgb.g + p.colorArgbDelta.g * t,
                 p.colorArgb.b + p.colorArgbDelta.b * t, p.colorArgb.a + p.colorArgbDelta.a * t};
  p.scale += p.scaleDelta * t;
  p.rotation += p.rotationDelta * t;
  p.color = p.colorArgb;
}

void Particle2D::Play(float duration) {
  if (m_destroyed) return;
  m_IsPlayed = true;
  if (emissionRate == 0) return;
  // NaN, the default argument, asks for the config's own duration.
  if (!std::isnan(duration))
    emissionTime = duration;
  else
    emissionTime = cfg().isLooop ? kEndless : cfg().defaultDuration;
}

void Particle2D::Stop(bool clear) {
  if (m_destroyed) return;
  emissionTime = 0;
  if (clear) Clear();
}

void Particle2D::Clear() {
  if (m_destroyed) return;
  // OnComplete is not called for cleared particles, neither here nor in later steps, unless
  // emission starts again.
  m_NumParticles = 0;
  for (Vec3& v : m_Vertices) v.x = v.y = 0;
  if (m_Mesh) CopyInPlace(m_Mesh->vertices, m_Vertices);
}

void Particle2D::Populate(int count) {
  if (m_destroyed) return;
  const int k = std::clamp(count, 0, m_Capacity - m_NumParticles);
  for (int j = 0; j < k; ++j) {
    PDParticle& p = m_Particles[size_t(m_NumParticles + j)];
    InitParticle(p);
    // Random ages make the group look already under way. The quads are written only by the next
    // AdvanceTime.
    AdvanceParticle(p, Random::Value() * p.totalTime);
  }
  m_NumParticles += k;
}

void Particle2D::Destroy() {
  m_Mesh.reset();
  m_Vertices = {};
  m_Uvs = {};
  m_Colors = {};
  m_Triangles = {};
  m_Particles = {};
  m_NumParticles = 0;
  m_transform.reset();
  m_particleConfigVO.reset();
  OnComplete = nullptr;
  m_destroyed = true;
}

}  // namespace hr
