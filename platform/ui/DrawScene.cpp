/*
 * Draws cameras and canvases back to front. Root canvases are fitted first, then each camera
 * clears its viewport and draws the world renderers and its own canvases, and canvases without a
 * camera come last. Walk() carries alpha down by value and passes the current alpha, clip and
 * transform to the components through a UiDrawContext.
 */
#include "platform/ui/DrawScene.h"

#include <algorithm>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/SpriteMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/WorldRenderers.h"

namespace hr {
namespace {

void Walk(SceneObject& o, float alpha, UiDrawContext& ctx, const Canvas& root) {
  if (!o.activeSelf()) return;
  Mask* mask = nullptr;
  // A first pass gathers groups and the mask, because they may come after a graphic in the
  // component list and still affect it.
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* canvas = dynamic_cast<Canvas*>(c.get());
        canvas && canvas != &root && canvas->drawRoot() == canvas)
      return;  // sorts and draws on its own
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (auto* m = dynamic_cast<Mask*>(c.get())) mask = m;
  }
  if (alpha <= 0) return;
  ctx.alpha = alpha;
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      // Hiding the mask's graphic drops this object's own graphics; the clip for its children is
      // decided separately below.
      if (!mask || mask->showMaskGraphic) g->Draw(ctx);
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
      s->Draw(ctx);
    } else if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) {
      m->Draw(ctx);
    }
  }
  // Pushed after the object's own drawing, so the clip bounds its children and not itself.
  const bool clips = o.childCount() > 0 && Mask::Clips(o);
  if (clips)
    ctx.PushClip((ctx.worldToPixel * o.transform().localToWorld()).ApplyBounds(o.rect()->rect()));
  for (int i = 0; i < o.childCount(); ++i) Walk(*o.GetChild(i), alpha, ctx, root);
  if (clips) ctx.PopClip();
}

void DrawCanvas(Renderer& r, Canvas& canvas) {
  UiDrawContext ctx(r);
  ctx.worldToPixel = canvas.WorldToPixel();
  SceneObject& o = canvas.gameObject();
  // Starts from the parent, as Walk() multiplies in the canvas's own groups: a parent at 0.5 and a
  // canvas group at 0.5 give 0.25, not 0.125.
  float alpha = o.parent() ? CanvasGroup::EffectiveAlpha(*o.parent()) : 1.f;
  Walk(o, alpha, ctx, canvas);
}

void ClearViewport(Renderer& r, const Camera& cam, Rect pixels) {
  if (cam.clearFlags != CameraClearFlags::SolidColor) return;
  MeshBuffer quad;
  // Drawing a quad instead of clearing the whole target leaves pixels outside this camera's
  // viewport as earlier cameras drew them.
  SpriteMesh::Quad(pixels, Color32::From(cam.backgroundColor), quad);
  r.DrawMesh(nullptr, quad, {BlendMode::Opaque, false});
}

void DrawCameraWith(Renderer& r, Camera& cam, const std::vector<WorldRenderer>& world,
                    const std::vector<Canvas*>& canvases) {
  RenderTexture* texture = cam.targetTexture.get();
  r.SetTarget(texture ? texture->TargetFor(r) : nullptr);
  Camera2D view = cam.view();
  Rect pixels = view.pixelViewport();
  r.PushClip(pixels);
  ClearViewport(r, cam, pixels);
  {
    UiDrawContext ctx(r);
    ctx.worldToPixel = view.WorldToPixel();
    for (const WorldRenderer& d : world) d.Draw(ctx);
  }
  for (Canvas* c : canvases)
    if (c->renderCamera() == &cam) DrawCanvas(r, *c);
  r.PopClip();
  if (texture) texture->CaptureFrom(r);
  r.SetTarget(nullptr);
}

}  // namespace

void DrawCamera(Renderer& renderer, Camera& camera) {
  // DrawCameraWith() ends with the target reset to null, so the caller's target is saved and put
  // back. Canvases are not refitted on this route.
  RenderTarget* previous = renderer.target();
  std::vector<Canvas*> canvases = Canvas::DrawOrder();
  DrawCameraWith(renderer, camera, WorldDrawOrder(), canvases);
  renderer.SetTarget(previous);
}

void DrawScene(Renderer& renderer) {
  Canvas::NoteDrawnScreenSize(renderer.screenSize());
  std::vector<Canvas*> canvases = Canvas::DrawOrder();
  // Fits again right before drawing, in case the screen or a camera changed after LateUpdate().
  for (Canvas* c : canvases)
    if (c->isRootCanvas()) c->FitToScreen();

  const std::vector<WorldRenderer>& world = WorldDrawOrder();
  for (Camera* cam : Camera::allCameras()) DrawCameraWith(renderer, *cam, world, canvases);
  renderer.SetTarget(nullptr);
  for (Canvas* c : canvases)
    if (!c->renderCamera()) DrawCanvas(renderer, *c);
}

}  // namespace hr
