#pragma once
#include <functional>

#include "platform/base/Image.h"
#include "platform/base/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class Canvas;
class UiDrawContext;

// Base of everything a canvas draws. Geometry is built in the object's local rect and mapped to
// pixels at draw time, so moving a rect costs nothing until the next draw. A bare Graphic draws
// nothing: it is an invisible ray-cast target.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  bool grayscale = false;  // draws through the grey-scale material
  // Optional per-graphic ray-cast filter on the point in the graphic's local space.
  std::function<bool(Vec2 localPoint)> raycastFilter;

  void Fields(FieldVisitor& f) override;
  void Update() override;

  // The nearest canvas in this object or its parents; null outside any canvas.
  Canvas* canvas() const;
  // Screen pixels (y down) to this object's local space; false when there is no canvas or the
  // mapping is degenerate.
  bool ScreenPointToLocal(Vec2 screenPointYDown, Vec2& local) const;
  // The rect contains the point (screen pixels, y down).
  bool ContainsScreenPoint(Vec2 screenPointYDown) const;
  // Per-graphic ray-cast filter, after the rect test: raycastFilter when set, else true.
  virtual bool IsRaycastLocationValid(Vec2 screenPointYDown) const;

  // Colour fades (button tints) multiply `color` without changing it.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
  Color tint() const { return tint_; }
  // colour * tint * group alpha, as drawn.
  Color drawColor(float groupAlpha) const;

  // Called by the canvas walk: builds and submits this graphic's triangles.
  virtual void Draw(UiDrawContext& ctx);
  // Preferred content size in local units (0 when the graphic has none), for layouts and fitters.
  virtual Vec2 preferredSize() { return {0, 0}; }

 protected:
  // Appends triangles in target pixels; `toPixels` maps local space to pixels. Nothing by default.
  virtual void PopulateMesh(const Affine& toPixels, Color32 color, MeshBuffer& out);
  virtual const Image* mainTexture() const { return nullptr; }
  // True when the graphic draws its own shadow and outline (text does, in its picture).
  virtual bool drawsOwnEffects() const { return false; }
  virtual DrawState drawState() const;

 private:
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White(), fadeTo_ = Color::White();
  float fadeTime_ = 0, fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
};

}  // namespace hr
