#pragma once
#include <memory>

#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RaycastFilter.h"

namespace hr {

class UIImage;

// Lets taps through the transparent parts of a findable object's picture: a point counts when the
// picture is opaque anywhere within a few millimetres of it.
class RaycastMask : public Component, public IRaycastFilter {
 public:
  void Fields(FieldVisitor& f) override;
  void Start() override;

  bool IsRaycastLocationValid(Vec2 sp, Camera* eventCamera) override {
    return IsRaycastLocationValid(sp, eventCamera, false);
  }
  // With the flag, `sp` is a point of the image's rectangle measured from its lower-left corner;
  // otherwise a screen point.
  bool IsRaycastLocationValid(Vec2 sp, Camera* eventCamera, bool isCalledFormBackCatherScript);

  // The texel (x from the left, y from the bottom of the texture) under a point of an image of
  // size `imageSize` measured from its lower-left corner.
  static Vec2 TexelAt(const Sprite& sprite, Vec2 imageSize, Vec2 p, bool sliced);
  // The half side, in texels, of the square searched for an opaque pixel.
  static int SearchRadius(float dpi, float canvasScale);

  float alphaThreshhold = 0.2f;
  Handle<UIImage> image;
  std::shared_ptr<Sprite> sprite;
  Vec2 size;

 private:
  UIImage* OwnImage();
  float CanvasScale() const;
};

}  // namespace hr
