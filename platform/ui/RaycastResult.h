#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace hr {

class Graphic;
class Canvas;

// One graphic under a screen point. Lists of these run top-most first.
struct RaycastResult {
  Handle<SceneObject> gameObject;
  Handle<Graphic> graphic;
  Handle<Canvas> canvas;
  int sortingOrder = 0;
  int depth = 0;        // draw position within its canvas; higher is drawn later
  Vec2 screenPosition;  // window pixels, y down
  Vec2 worldPosition;   // the point on the canvas plane
  bool isValid() const { return gameObject.get() != nullptr; }
};

}  // namespace hr
