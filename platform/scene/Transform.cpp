/*
 * Places objects in 2D by working out world values on demand: none are cached, and queries climb
 * the parent chain. World setters undo the parents' share to reach a local value. A UI object's
 * local position is itself derived from its parent's rectangle, the anchors and the pivot, so a
 * parent that changes size moves or stretches its children without an update call.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

namespace hr {

Transform* Transform::parent() const {
  auto* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Affine Transform::localMatrix() const {
  // The virtual call, not the field: a rect transform answers with its anchored place.
  Vec3 p = localPosition();
  return Affine::TRS({p.x, p.y}, localRotation_, {localScale_.x, localScale_.y});
}

Affine Transform::localToWorld() const {
  Affine m = localMatrix();
  for (auto* t = parent(); t; t = t->parent()) m = t->localMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Vec2 w = localToWorld().Apply({0, 0});
  float z = localPosition().z;
  // z adds up outside the matrix, untouched by scale: 2 under a parent at 5 is 7. setPosition
  // subtracts the same sum.
  for (auto* t = parent(); t; t = t->parent()) z += t->localPosition().z;
  return {w.x, w.y, z};
}

void Transform::setPosition(Vec3 world) {
  Vec2 local =
      parent() ? parent()->worldToLocal().Apply({world.x, world.y}) : Vec2{world.x, world.y};
  float z = world.z;
  for (auto* t = parent(); t; t = t->parent()) z -= t->localPosition().z;
  setLocalPosition({local.x, local.y, z});
}

// Flipping both axes is a half turn, not a mirroring.
bool Transform::mirrored() const { return (localScale_.x < 0) != (localScale_.y < 0); }

bool Transform::worldMirrored() const {
  bool m = false;
  for (const Transform* t = this; t; t = t->parent()) m ^= t->mirrored();
  return m;
}

// A mirrored parent turns its children the other way: its matrix maps R(a) to R(-a).
float Transform::rotation() const {
  float r = localRotation_;
  for (auto* t = parent(); t; t = t->parent()) r = t->localRotation_ + (t->mirrored() ? -r : r);
  return r;
}

void Transform::setRotation(float worldDegrees) {
  auto* p = parent();
  if (!p) {
    localRotation_ = worldDegrees;
    return;
  }
  // Undoes rotation(): local 30 under a mirrored root turned by 10 reads as 10 - 30 = -20. Setting
  // -20 gives d = -30, negated back to 30.
  float d = worldDegrees - p->rotation();
  localRotation_ = p->worldMirrored() ? -d : d;
}

void Transform::setLossyScale(Vec3 world) {
  Vec3 ps = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
  // Under a parent squashed flat on an axis no local scale gives the old size: keep it.
  auto axis = [](float w, float p, float keep) { return p != 0 ? w / p : keep; };
  localScale_ = {axis(world.x, ps.x, localScale_.x), axis(world.y, ps.y, localScale_.y),
                 axis(world.z, ps.z, localScale_.z)};
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (auto* t = parent(); t; t = t->parent())
    s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  return s;
}

Rect RectTransform::parentRect() const {
  auto* p = parent();
  if (p && p->isRect()) return static_cast<RectTransform*>(p)->rect();
  return {};
}

Rect RectTransform::rect() const {
  Rect pr = parentRect();
  // With anchors 0 to 1 in a parent 200 wide, a sizeDelta of -20 gives a width of 180. With both
  // anchors at one point, sizeDelta is the whole size.
  Vec2 size = Vec2::Scale(anchorMax - anchorMin, pr.size()) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec3 RectTransform::localPosition() const {
  Rect pr = parentRect();
  Vec2 aMin = pr.min() + Vec2::Scale(anchorMin, pr.size());
  Vec2 aMax = pr.min() + Vec2::Scale(anchorMax, pr.size());
  // The pivot also picks the reference point between the anchors: anchors at -100 and 100 with
  // pivot 0.25 give -50.
  Vec2 ref = aMin + Vec2::Scale(aMax - aMin, pivot);
  Vec2 p = ref + anchoredPosition;
  return {p.x, p.y, localPosition_.z};
}

void RectTransform::setLocalPosition(Vec3 p) {
  Vec3 cur = localPosition();
  anchoredPosition += Vec2{p.x - cur.x, p.y - cur.y};
  localPosition_.z = p.z;
}

void RectTransform::setOffsetMin(Vec2 v) {
  // Moves one edge and keeps the opposite one. From position 0, size 100, pivot 0.5, a new minimum
  // of -30 gives offset 20, size 80, position 10, so the maximum stays at 50.
  Vec2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += Vec2::Scale(offset, Vec2{1, 1} - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += Vec2::Scale(offset, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = parentRect();
  int i = axis == Axis::Horizontal ? 0 : 1;
  float parentSize = i == 0 ? pr.width : pr.height;
  // Solves rect() for sizeDelta: 150 wanted in a parent of 200 with a span of 0.5 needs 50. The
  // pivot point stays put.
  float anchorSpan = i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  (i == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * anchorSpan;
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  GetLocalCorners(out);
  // One matrix serves all four corners. The order follows the local rectangle, so under a rotation
  // out[0] need not be the bottom-left in the world.
  Affine m = localToWorld();
  for (int i = 0; i < 4; ++i) out[i] = m.Apply({out[i].x, out[i].y});
}

}  // namespace hr
