/*
 * Fits root canvases to the screen or camera view, converts between UI world space and pixels, and
 * decides the order in which canvases draw. Render mode and camera are read from the topmost
 * canvas, so nested canvases share its mapping. effectiveMode() settles the mode first: unless it
 * answers overlay, renderCamera() is not null, and the fitting and mapping code relies on that.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasScaler.h"

namespace hr {

REGISTER_COMPONENT(Canvas);

void Canvas::Fields(FieldVisitor& f) {
  f("renderMode", renderMode);
  f("sortingOrder", sortingOrder);
  f("overrideSorting", overrideSorting);
  f("worldCamera", worldCamera);
  f("scaleFactor", scaleFactor);
}

void Canvas::Awake() {
  if (!gameObject().rect()) gameObject().MakeRectTransform();
  FitToScreen();
}

void Canvas::LateUpdate() { FitToScreen(); }

bool Canvas::isRootCanvas() const {
  auto* p = gameObject().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::drawRoot() {
  if (overrideSorting || isRootCanvas()) return this;
  // A canvas that is not root has a canvas somewhere above it, so neither pointer is null here.
  // The recursion climbs until a canvas sorts on its own or is the root.
  return gameObject().parent()->GetComponentInParent<Canvas>()->drawRoot();
}

Canvas* Canvas::rootCanvas() {
  Canvas* top = this;
  // Goes on past the first canvas found, so the last one kept is the topmost.
  for (auto* o = gameObject().parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) top = c;
  return top;
}

RenderMode Canvas::effectiveMode() const {
  auto* root = const_cast<Canvas*>(this)->rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return RenderMode::ScreenSpaceOverlay;
  // A camera canvas whose camera is unset or disabled is shown as an overlay, and so is a world
  // canvas when there is no enabled camera at all.
  if (!root->renderCamera()) return RenderMode::ScreenSpaceOverlay;
  return root->renderMode;
}

Camera* Canvas::renderCamera() const {
  auto* root = const_cast<Canvas*>(this)->rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (auto* cam = root->worldCamera.get(); cam && cam->isActiveAndEnabled()) return cam;
  return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

void Canvas::FitToScreen() {
  if (!isRootCanvas()) return;
  // The scaler writes scaleFactor, so it has to run before the factor is read below.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
  RectTransform* rt = gameObject().rect();
  if (!rt) return;
  RenderMode mode = effectiveMode();
  if (mode == RenderMode::WorldSpace) return;
  float s = scaleFactor > 0 ? scaleFactor : 1.f;
  rt->pivot = {0.5f, 0.5f};
  rt->setLocalRotation(0);
  if (mode == RenderMode::ScreenSpaceOverlay) {
    Vec2 screen = ScreenSize();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    // With a 1920x1080 screen and s = 2 the rect is 960x540 units, scaled by 2 and centred at
    // (960, 540).
    rt->sizeDelta = screen / s;
    rt->setLocalScale({s, s, 1});
    rt->setPosition({screen.x / 2, screen.y / 2, 0});
    return;
  }
  Camera2D view = renderCamera()->view();
  Rect px = view.pixelViewport();
  // Scaling by units per pixel as well makes the rect span the camera's view in world units: at
  // 100 pixels per unit, a viewport 800 pixels wide becomes 8 units.
  float unitsPerPixel = 1.f / view.pixelsPerUnit();
  rt->sizeDelta = px.size() / s;
  rt->setLocalScale({s * unitsPerPixel, s * unitsPerPixel, 1});
  rt->setPosition({view.position.x, view.position.y, 0});
}

Affine Canvas::WorldToPixel() const {
  // Flips y: on a screen 720 pixels high, y = 700 maps to 20.
  if (effectiveMode() == RenderMode::ScreenSpaceOverlay) return {1, 0, 0, -1, 0, ScreenSize().y};
  return renderCamera()->view().WorldToPixel();
}

Vec2 Canvas::WorldToScreenPoint(Vec2 uiWorld) const { return WorldToPixel().Apply(uiWorld); }

Vec2 Canvas::ScreenToWorldPoint(Vec2 screenPointYDown) const {
  return WorldToPixel().Inverse().Apply(screenPointYDown);
}

Canvas* Canvas::Of(const SceneObject& obj) { return obj.GetComponentInParent<Canvas>(); }

bool Canvas::ScreenPointToLocal(const SceneObject& obj, Vec2 screenPointYDown, Vec2& local) {
  Canvas* canvas = Of(obj);
  if (!canvas) return false;
  Affine toPixels = canvas->WorldToPixel() * obj.transform().localToWorld();
  // A zero determinant, as from a zero scale, has no inverse; local is then left untouched.
  if (toPixels.a * toPixels.d - toPixels.b * toPixels.c == 0) return false;
  local = toPixels.Inverse().Apply(screenPointYDown);
  return true;
}

bool Canvas::ScreenRectOf(const SceneObject& obj, Rect& pixels) {
  Canvas* canvas = Of(obj);
  const RectTransform* rt = obj.rect();
  if (!canvas || !rt) return false;
  pixels = (canvas->WorldToPixel() * rt->localToWorld()).ApplyBounds(rt->rect());
  return true;
}

namespace {

struct OrderKey {
  int group;  // 0: drawn by a camera, 1: overlay
  int depth;
  int sortingOrder;
};

OrderKey KeyOf(Canvas& c) {
  Camera* cam = c.renderCamera();
  // Overlay canvases share depth 0, so sortingOrder alone decides among them.
  if (c.effectiveMode() == RenderMode::ScreenSpaceOverlay || !cam) return {1, 0, c.sortingOrder};
  return {0, cam->depth, c.sortingOrder};
}

}  // namespace

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : SceneObject::FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->drawRoot() == c) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    OrderKey ka = KeyOf(*a), kb = KeyOf(*b);
    if (ka.group != kb.group) return ka.group < kb.group;
    if (ka.depth != kb.depth) return ka.depth < kb.depth;
    return ka.sortingOrder < kb.sortingOrder;
  });
  return out;
}

Vec2 Canvas::ScreenSize() {
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  if (Engine::renderer) return Engine::renderer->screenSize();
  // Filled in by DrawScene(), this serves calls made while no engine renderer is set.
  if (lastDrawn_.x > 0 && lastDrawn_.y > 0) return lastDrawn_;
  return {1280, 720};
}

void Canvas::SetScreenSize(Vec2 pixels) { screenOverride_ = pixels; }

void Canvas::NoteDrawnScreenSize(Vec2 pixels) { lastDrawn_ = pixels; }

}  // namespace hr
