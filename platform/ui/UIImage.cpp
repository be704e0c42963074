/*
 * Draws a sprite as a simple, nine-sliced or partly filled picture, and maps a local point back to
 * a sprite pixel for hit tests by alpha. Drawing and hit testing share the same target rect and
 * border scale, so a change to either helper affects both. A ray cast must pass the base class's
 * test before the pixel is looked up.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace hr {

// Scene files know it by the engine's usual name; the C++ name avoids the pixel type.
static const bool kRegistered [[maybe_unused]] = ComponentRegistry::Register<UIImage>("Image");

namespace {

constexpr float kReferencePixelsPerUnit = 100.f;

// A sprite without a positive value counts as 100 pixels per unit, which also keeps the divisions
// by this result valid.
float SpritePpu(const Sprite& s) {
  return s.pixelsPerUnit > 0 ? s.pixelsPerUnit : kReferencePixelsPerUnit;
}

// Local coordinate -> fraction 0..1 across a nine-slice axis (destination cuts d, source cuts s).
float SliceInverse(float v, const float d[4], const float s[4]) {
  // Finds the segment that holds v and interpolates within it. With d = {0, 10, 90, 100} and s =
  // {0, 0.25, 0.75, 1}, v = 30 lies a quarter into the middle and gives 0.375, where plain
  // stretching would give 0.3.
  for (int i = 0; i < 3; ++i) {
    if (v > d[i + 1] && i < 2) continue;
    float span = d[i + 1] - d[i];
    // A segment squeezed to nothing yields its starting cut instead of dividing by zero.
    float t = span > 0 ? (v - d[i]) / span : 0.f;
    return s[i] + std::clamp(t, 0.f, 1.f) * (s[i + 1] - s[i]);
  }
  return s[3];
}

}  // namespace

void UIImage::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  f("imageType", type);  // "type" names the component in scene files
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  f("fillAmount", fillAmount);
  f("fillClockwise", fillClockwise);
  f("fillCenter", fillCenter);
  f("preserveAspect", preserveAspect);
  f("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  f("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

void UIImage::SetSprite(std::shared_ptr<Sprite> s) {
  // The name is read before the move below empties s.
  sprite.path = s ? s->name : std::string();
  sprite.sprite = std::move(s);
}

Vec2 UIImage::preferredSize() {
  const Sprite* s = sprite.get();
  if (!s || !s->valid()) return {0, 0};
  // At 200 pixels per unit a 64-pixel sprite prefers 32 units; at 100 it prefers 64.
  return s->rect.size() * (kReferencePixelsPerUnit / SpritePpu(*s));
}

void UIImage::SetNativeSize() {
  RectTransform* rt = gameObject().rect();
  if (!rt || !sprite) return;
  // With both anchors on one point, sizeDelta is the size itself and not a difference from the
  // parent's stretch.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = preferredSize();
}

float UIImage::borderScale() const {
  const Sprite* s = sprite.get();
  float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
  // Local units per border pixel: 200 pixels per unit with a multiplier of 2 gives 0.25, so a
  // 20-pixel border is 5 units thick.
  return s ? kReferencePixelsPerUnit / (SpritePpu(*s) * m) : 1.f;
}

Rect UIImage::drawRect() const {
  const RectTransform* rt = gameObject().rect();
  Rect r = rt ? rt->rect() : Rect{};
  // Slicing is left out because it fills the whole rect by stretching its middle.
  bool keepsAspect = preserveAspect && (type == Type::Simple || type == Type::Filled);
  return keepsAspect ? SpriteMesh::FitAspect(sprite.get(), r) : r;
}

void UIImage::PopulateMesh(const Affine& toPixels, Color32 c, MeshBuffer& out) {
  Rect dest = drawRect();
  switch (type) {
    case Type::Simple: return SpriteMesh::Simple(sprite.get(), dest, toPixels, c, out);
    case Type::Sliced:
      return SpriteMesh::Sliced(sprite.get(), dest, toPixels, c, out, borderScale(), fillCenter);
    case Type::Filled: {
      FillSettings fill{fillMethod, fillOrigin, fillAmount, fillClockwise};
      return SpriteMesh::Filled(sprite.get(), dest, toPixels, c, fill, out);
    }
  }
}

const Image* UIImage::mainTexture() const {
  const Sprite* s = sprite.get();
  return s && s->valid() ? s->texture.get() : nullptr;
}

float UIImage::AlphaAtLocal(Vec2 local) const {
  const Sprite* s = sprite.get();
  // Without a sprite the image is a solid rectangle, so it counts as fully opaque.
  if (!s || !s->valid()) return 1.f;
  Rect dest = drawRect();
  // The negative result fails any threshold above 0.
  if (!dest.Contains(local)) return -1.f;
  // Fraction across the sprite's own pixels, y down from its top.
  float fx = (local.x - dest.x) / dest.width, fy = (local.y - dest.y) / dest.height;
  if (type == Type::Sliced && s->hasBorder()) {
    float k = borderScale();
    float l = s->borderLeft * k, r = s->borderRight * k, b = s->borderBottom * k,
          t = s->borderTop * k;
    // Borders too big for the rect shrink in proportion: 30 and 10 in a width of 20 become 15 and
    // 5, leaving no middle.
    if (l + r > dest.width) l *= dest.width / (l + r), r = dest.width - l;
    if (b + t > dest.height) b *= dest.height / (b + t), t = dest.height - b;
    const float dx[4] = {dest.xMin(), dest.xMin() + l, dest.xMax() - r, dest.xMax()};
    const float dy[4] = {dest.yMin(), dest.yMin() + b, dest.yMax() - t, dest.yMax()};
    const float sw = s->rect.width, sh = s->rect.height;
    // The source cuts are fractions of the sprite's own pixels, so the border scale does not enter
    // here.
    const float sx[4] = {0, s->borderLeft / sw, 1 - s->borderRight / sw, 1};
    const float sy[4] = {0, s->borderBottom / sh, 1 - s->borderTop / sh, 1};
    fx = SliceInverse(local.x, dx, sx);
    fy = SliceInverse(local.y, dy, sy);
  }
  int x0 = int(s->rect.x), y0 = int(s->rect.y);
  // The far edge would land one pixel past the sprite: with x 10 and width 20, a fraction of 1
  // gives 30 and is held at 29.
  int px = std::clamp(int(s->rect.x + fx * s->rect.width), x0, x0 + int(s->rect.width) - 1);
  int py =
      std::clamp(int(s->rect.y + (1.f - fy) * s->rect.height), y0, y0 + int(s->rect.height) - 1);
  // A second clamp keeps the lookup inside the texture even if the sprite's rect reaches beyond
  // it.
  px = std::clamp(px, 0, s->texture->width - 1);
  py = std::clamp(py, 0, s->texture->height - 1);
  return s->texture->at(px, py).a / 255.f;
}

bool UIImage::IsRaycastLocationValid(Vec2 screenPointYDown) const {
  if (!Graphic::IsRaycastLocationValid(screenPointYDown)) return false;
  if (alphaHitTestMinimumThreshold <= 0) return true;
  Vec2 local;
  if (!ScreenPointToLocal(screenPointYDown, local)) return false;
  return AlphaAtLocal(local) >= alphaHitTestMinimumThreshold;
}

}  // namespace hr
