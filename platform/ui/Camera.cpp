/*
 * Builds a Camera2D from the component's fields and its object's position, and picks which cameras
 * draw and which one counts as main. Point conversions and drawing work through view(), which is
 * made anew on every call, so a changed field, transform or target shows up at once.
 */
#include "platform/ui/Camera.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawScene.h"

namespace hr {

REGISTER_COMPONENT(Camera);

void Camera::Fields(FieldVisitor& f) {
  f("orthographicSize", orthographicSize);
  f("zoom", zoom);
  f("rect", rect);
  f("depth", depth);
  f("backgroundColor", backgroundColor);
  f("clearFlags", clearFlags);
}

Vec2 Camera::targetSize() const {
  if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
  return Canvas::ScreenSize();
}

Camera2D Camera::view() const {
  Camera2D v;
  Vec3 p = transform().position();
  v.position = {p.x, p.y};
  v.orthographicSize = orthographicSize;
  v.zoom = zoom;
  v.viewport = rect;
  v.depth = depth;
  v.targetSize = targetSize();
  return v;
}

void Camera::Render() {
  if (Engine::renderer) DrawCamera(*Engine::renderer, *this);
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : SceneObject::FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // A stable sort keeps the found order for equal depths: depths 1, 0, 1 come out as second,
  // first, third.
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : SceneObject::FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Kept as the fallback; the loop goes on, since a tagged camera may come later.
    if (!first) first = c;
  }
  return first;
}

}  // namespace hr
