#pragma once
#include "platform/base/Math.h"

namespace hr {

class SceneObject;

// 2D transform: position (z kept for draw order hints), rotation about z in degrees, scale.
// Local and world space are y-up.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  virtual ~Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  virtual Vec3 localPosition() const { return localPosition_; }
  virtual void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Affine localMatrix() const;
  Affine localToWorld() const;
  Affine worldToLocal() const { return localToWorld().Inverse(); }

  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotation() const;  // world, degrees
  void setRotation(float worldDegrees);
  Vec3 lossyScale() const;
  // Sets the local scale that gives this world scale under the current parent.
  void setLossyScale(Vec3 world);
  bool mirrored() const;       // its own scale flips one axis
  bool worldMirrored() const;  // it and its parents flip an odd number of axes

  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().Apply(world); }

  virtual bool isRect() const { return false; }

 protected:
  SceneObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

// A UI object's transform: placed by anchors in its parent's rectangle.
class RectTransform : public Transform {
 public:
  using Transform::Transform;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  bool isRect() const override { return true; }
  Vec3 localPosition() const override;
  void setLocalPosition(Vec3 p) override;

  // Own rectangle in local space (pivot at the origin).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  Vec2 offsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }
  Vec2 offsetMax() const { return anchoredPosition + Vec2::Scale(sizeDelta, Vec2{1, 1} - pivot); }
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  enum class Axis { Horizontal, Vertical };
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  void GetWorldCorners(Vec3 out[4]) const;
  void GetLocalCorners(Vec3 out[4]) const;
  float z() const { return localPosition_.z; }

 private:
  Rect parentRect() const;
};

}  // namespace hr
