#pragma once
#include "core/ScreenSizeEventArgs.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

// Sizes a particle emitter's object: an object's emitter to the object it belongs to, any other
// to the level art's zoom a moment after that changed. It only scales its object.
class ParticleResizer : public Component {
 public:
  float kZoom = 1;
  float currentZoom = 0;
  Handle<SceneObject> backArt;
  Handle<SceneObject> parentItem;
  bool isItemParticle = false;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override { AdjustZooming(); }
  void OnDestroy() override { screenSizeChanged_.Reset(); }
  void AdjustZooming();

  // The span an object's emitter covers: the object's share of the art, at most 0.3 of the
  // art's height.
  static float ItemSpan(Vec2 anchorSpan, Vec2 art);

 private:
  Sequence FollowZoom();
  Subscription screenSizeChanged_;
};

}  // namespace hr
