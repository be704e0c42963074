#pragma once
#include "platform/base/Math.h"

namespace hr {

class SceneObject;

// What the scripted zooms ask of a panorama scene's scroller (`PanoramaScrollingManager`), which
// registers itself (`LiveInstance<Panorama>`) while it runs.
class Panorama {
 public:
  virtual ~Panorama() = default;
  // The vertical freedom of the panel at the present zoom.
  virtual float Offset() const = 0;
  // The x offset, in whole background widths, of the period the panel's position falls in.
  virtual float GetLevelPanelOffset(float multiplier) const = 0;
};

// One parallax layer of a panorama (`ParallaxScrollviewManager`).
class ParallaxLayer {
 public:
  virtual ~ParallaxLayer() = default;
  virtual SceneObject* ScrollPanel() const = 0;
  virtual float Offset() const = 0;
  virtual float KZoom() const = 0;
  virtual Vec2 SizeBG() const = 0;
};

}  // namespace hr
