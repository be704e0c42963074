#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "hud/Particle2DConfig.h"
#include "platform/base/Math.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Material.h"
#include "platform/ui/Mesh.h"

namespace hr {

class SceneObject;
class Transform;

// A fixed pool of 2D particles emitted from a point and written, every step, into one mesh of
// textured quads (one quad a particle, in the emitter object's local space).
class Particle2D {
 public:
  enum EmitterType { GRAVITY = 0, RADIAL = 1 };

  struct ParticleVO {
    float x = 0, y = 0;
    float scale = 1;
    float rotation = 0;
    Color color = Color::White();
    float currentTime = 0, totalTime = 1;
  };
  struct PDParticle : ParticleVO {
    Color colorArgb{0, 0, 0, 0}, colorArgbDelta{0, 0, 0, 0};
    float startX = 0, startY = 0;
    float velocityX = 0, velocityY = 0;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float emitRadius = 0, emitRadiusDelta = 0;
    float emitRotation = 0, emitRotationDelta = 0;
    float rotationDelta = 0, scaleDelta = 0;
  };

  static constexpr int MAX_NUM_PARTICLES = 16383;
  static constexpr float kEndless = std::numeric_limits<float>::max();

  Particle2D() = default;
  virtual ~Particle2D() = default;
  Particle2D(const Particle2D&) = delete;
  Particle2D& operator=(const Particle2D&) = delete;

  void Init(SceneObject* object, bool playNow);
  void SetParticle2DConfigVO(std::shared_ptr<Particle2DConfig> config, bool prewarm);
  int capacity() const { return m_Capacity; }
  void setCapacity(int value);
  void UpdateEmissionRate();
  void AdvanceTime(float passedTime);
  void Play(float duration = std::numeric_limits<float>::quiet_NaN());
  void Stop(bool clear);
  void Clear();
  void Populate(int count);
  void UpdateMesh();
  void UpdateUV();
  void SetVertex(int index, float x, float y);
  // Lets go of everything; every call after it does nothing.
  void Destroy();

  virtual PDParticle CreateParticle() { return {}; }
  virtual void InitParticle(PDParticle& particle);
  virtual void AdvanceParticle(PDParticle& particle, float passedTime);

  const std::vector<Vec3>& vertices() const { return m_Vertices; }
  const std::vector<Vec2>& uvs() const { return m_Uvs; }
  const std::vector<Color32>& colors() const { return m_Colors; }
  const std::vector<int>& triangles() const { return m_Triangles; }
  const Mesh* mesh() const { return m_Mesh.get(); }
  const std::shared_ptr<Particle2DConfig>& config() const { return m_particleConfigVO; }
  const std::vector<PDParticle>& particles() const { return m_Particles; }
  bool isOver() const { return m_isOver; }
  bool isPlaying() const { return m_IsPlayed; }
  int numParticles() const { return m_NumParticles; }
  bool isEmitting() const { return emissionTime > 0 && emissionRate > 0; }
  float textureWidth() const;
  float textureHeight() const;
  float frameTime() const { return m_FrameTime; }

  float emissionRate = 10;
  float emissionTime = 0;
  float emitterX = 0, emitterY = 0;
  Color color = Color::White();
  std::shared_ptr<Material> material;
  int simulationSpace = 0;  // 0 world: particles stay where they were born; 1 the object's own
  std::function<void()> OnComplete;

 private:
  const Particle2DConfig& cfg() const;
  // The world offset applies: an object to follow, world space, not a radial emitter.
  bool inWorldSpace(const Transform* t) const;
  Transform* transform() const;
  void Emit(float passedTime);
  void WriteQuad(int quad, const PDParticle& p, float halfW, float halfH, Vec2 offset);
  void Corners(Vec2 out[4]) const;

  std::unique_ptr<Mesh> m_Mesh;
  std::vector<Vec3> m_Vertices;
  std::vector<Vec2> m_Uvs;
  std::vector<Color32> m_Colors;
  std::vector<int> m_Triangles;
  Vec2 m_CellUv[4];
  std::vector<PDParticle> m_Particles;
  float m_FrameTime = 0;
  int m_NumParticles = 0;
  int m_Capacity = 100;
  Vec3 m_boundsCenter{}, m_boundsExtents{5000, 5000, 0.05f};
  std::shared_ptr<Particle2DConfig> m_particleConfigVO;
  Handle<SceneObject> m_transform;
  bool m_isOver = true;
  bool m_IsPlayed = false;
  bool m_destroyed = false;
};

// A colour channel in 8 bits: limited to 0..1, times 255, to the nearest integer, an exact half
// to the even one.
uint8_t ParticleChannel(float value);

}  // namespace hr
