#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace hr {

class Camera;
class Canvas;
class Component;
class Graphic;

// One graphic, or one world sprite or mesh, under a screen point. Lists of these run top-most
// first: the UI over the world.
struct RaycastResult {
  Handle<SceneObject> gameObject;
  Handle<Graphic> graphic;     // UI hits
  Handle<Canvas> canvas;       // UI hits
  Handle<Component> renderer;  // world hits: the SpriteRenderer or MeshRenderer
  Handle<Camera> camera;       // the camera that shows it; empty for an overlay canvas
  int sortingOrder = 0;
  int depth = 0;  // draw position within its canvas, or among world renderers; higher is later
  Vec2 screenPosition;  // window pixels, y down
  Vec2 worldPosition;   // the point on the canvas plane, or in the world
  bool isValid() const { return gameObject.get() != nullptr; }
};

}  // namespace hr
