/*
 * Decides whether a point over an image is a hit by looking at the alpha of the sprite's texture
 * around it. A screen point is first brought into the image's rectangle, TexelAt maps it to a
 * texel, and SearchRadius gives the square to scan; one pixel above the threshold is enough. While
 * a puzzle logic is live the square reaches just one texel each way.
 */
#include "play/RaycastMask.h"

#include <algorithm>
#include <cmath>

#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIImage.h"
#include "play/BackCatcher.h"
#include "play/GameLogicPuzzle.h"

namespace hr {

REGISTER_COMPONENT(RaycastMask);

void RaycastMask::Fields(FieldVisitor& f) { f("alphaThreshhold", alphaThreshhold); }

void RaycastMask::Start() { image = GetComponent<UIImage>(); }

UIImage* RaycastMask::OwnImage() {
  if (!image.get()) image = GetComponent<UIImage>();
  return image.get();
}

float RaycastMask::CanvasScale() const {
  // The scale is taken from the canvas above LevelPanel when that object exists, otherwise from
  // the one above this object; with no scaler the result is 1.
  const SceneObject* from = SceneObject::Find("LevelPanel");
  if (!from) from = &gameObject();
  auto* scaler = from->GetComponentInParent<CanvasScaler>();
  auto* canvas = scaler ? scaler->GetComponent<Canvas>() : nullptr;
  return canvas ? canvas->scaleFactor : 1.f;
}

// A density of 160 at scale 2 gives 160 / 10 = 16 texels. An unusable scale counts as 1, and the
// cap keeps the cast within int.
int RaycastMask::SearchRadius(float dpi, float canvasScale) {
  if (!std::isfinite(canvasScale) || canvasScale <= 0) canvasScale = 1;
  float r = BackCatcher::ScreenDensity(dpi) / (5 * canvasScale);
  return static_cast<int>(std::min(r, 1e6f));
}

Vec2 RaycastMask::TexelAt(const Sprite& s, Vec2 imageSize, Vec2 p, bool sliced) {
  const float texH = static_cast<float>(s.texture ? s.texture->height : 0);
  const float tx = s.rect.x, tw = s.rect.width, th = s.rect.height;
  const float ty = texH - (s.rect.y + th);  // the rectangle's bottom, counted from below
  // Borders keep their size and the middle stretches. With borders of 10, a sprite 50 wide and an
  // image 200 wide, point 100 maps to 10 + 90 / 180 * 30 = 25, and point 195 to 45.
  auto axis = [](float t0, float tSize, float size, float v, float lo, float hi) {
    if (v < lo) return t0 + v;
    if (v > size - hi) return t0 + tSize - (size - v);
    float inner = size - lo - hi;
    return inner > 0 ? t0 + lo + (v - lo) / inner * (tSize - lo - hi) : t0 + lo;
  };
  float x, y;
  if (sliced) {
    x = axis(tx, tw, imageSize.x, p.x, s.borderLeft, s.borderRight);
    y = axis(ty, th, imageSize.y, p.y, s.borderBottom, s.borderTop);
  } else {
    x = imageSize.x > 0 ? tx + p.x * tw / imageSize.x : tx;
    y = imageSize.y > 0 ? ty + p.y * th / imageSize.y : ty;
  }
  return {std::floor(x), std::floor(y)};
}

bool RaycastMask::IsRaycastLocationValid(Vec2 sp, Camera*, bool isCalledFormBackCatherScript) {
  if (alphaThreshhold == 0) return true;
  auto* img = OwnImage();
  sprite = img ? img->sprite.sprite : nullptr;
  // A plain rectangle has no transparent parts.
  if (!sprite) return true;
  auto* rt = gameObject().rect();
  if (!rt) return false;
  Vec2 p = sp;
  if (!isCalledFormBackCatherScript) {
    if (!Canvas::ScreenPointToLocal(gameObject(), sp, p)) return false;
    p = p + Vec2::Scale(rt->pivot, rt->size());
  }
  if (!sprite->valid()) {
    BrelUtils::BrelDebugError("RaycastMask: Texture " + sprite->name +
                              " is not readable with exeption: no pixels");
    Destroy();
    return false;
  }
  Vec2 texel = TexelAt(*sprite, rt->size(), p, img->type == UIImage::Type::Sliced);
  int r = 1;
  if (!GameLogicPuzzle::Instance.get()) {
    auto* screen = GUIParameters::Instance.get();
    r = SearchRadius(screen ? screen->DPI() : GUIParameters::GetDPI(), CanvasScale());
  }
  size = {static_cast<float>(r), static_cast<float>(r)};
  const Image& tex = *sprite->texture;
  auto clampTo = [](float v, int hi) {
    return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(hi)));
  };
  // Clamping keeps the scan inside the texture, so a point beyond its edge tests the edge pixels.
  int x0 = clampTo(texel.x - r, tex.width - 1), x1 = clampTo(texel.x + r, tex.width - 1);
  int y0 = clampTo(texel.y - r, tex.height - 1), y1 = clampTo(texel.y + r, tex.height - 1);
  // Texels count rows from the bottom and the image from the top, hence the flipped row.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (tex.at(x, tex.height - 1 - y).a / 255.f > alphaThreshhold) return true;
  return false;
}

}  // namespace hr
