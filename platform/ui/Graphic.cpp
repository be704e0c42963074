/*
 * Supplies what drawable UI elements share: hit tests in local space, colour fades and the draw
 * sequence. A fade changes a separate tint that Update advances and drawColor multiplies with the
 * graphic's colour and the group alpha. Draw skips invisible graphics, then has PopulateMesh fill
 * either the batch directly or a scratch mesh that shadow effects copy from.
 */
#include "platform/ui/Graphic.h"

#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiDrawContext.h"

namespace hr {

void Graphic::Fields(FieldVisitor& f) {
  f("color", color);
  f("raycastTarget", raycastTarget);
  f("grayscale", grayscale);
}

void Graphic::Update() {
  // Time at or past the duration means no fade is running, which is also the initial state with
  // both at zero.
  if (fadeTime_ >= fadeDuration_) return;
  fadeTime_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  tint_ =
      Color::Lerp(fadeFrom_, fadeTo_, fadeDuration_ > 0 ? Clamp01(fadeTime_ / fadeDuration_) : 1.f);
}

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

bool Graphic::ScreenPointToLocal(Vec2 screenPointYDown, Vec2& local) const {
  return Canvas::ScreenPointToLocal(gameObject(), screenPointYDown, local);
}

bool Graphic::ContainsScreenPoint(Vec2 screenPointYDown) const {
  const RectTransform* rt = gameObject().rect();
  Vec2 local;
  return rt && ScreenPointToLocal(screenPointYDown, local) && rt->rect().Contains(local);
}

bool Graphic::IsRaycastLocationValid(Vec2 screenPointYDown) const {
  if (!raycastFilter) return true;
  Vec2 local;
  return ScreenPointToLocal(screenPointYDown, local) && raycastFilter(local);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
  // Starting from the tint as it stands lets a new fade interrupt a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeTime_ = 0;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  // Applied at once, because Update returns early for a zero duration and would not reach the
  // target.
  if (duration <= 0) {
    tint_ = target;
    fadeTime_ = fadeDuration_ = 0;
  }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // During a fade the colour it is heading for is kept. Halfway from white to red, a fade to alpha
  // 0 goes on towards red instead of stopping at pink.
  Color target = fadeTime_ < fadeDuration_ ? fadeTo_ : tint_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale);
}

Color Graphic::drawColor(float groupAlpha) const {
  Color c = color * tint_;
  c.a *= groupAlpha;
  return c;
}

DrawState Graphic::drawState() const {
  DrawState s;
  s.grayscale = grayscale;
  return s;
}

void Graphic::PopulateMesh(const Affine&, Color32, MeshBuffer&) {}

void Graphic::Draw(UiDrawContext& ctx) {
  Color c = drawColor(ctx.alpha);
  if (c.a <= 0) return;
  Affine toPixels = ctx.worldToPixel * transform().localToWorld();
  Color32 c32 = Color32::From(c);
  const Image* texture = mainTexture();
  DrawState state = drawState();
  std::vector<Shadow*> effects;
  if (!drawsOwnEffects()) effects = gameObject().GetComponents<Shadow>();
  std::erase_if(effects, [](Shadow* s) { return !s->enabled(); });
  if (effects.empty()) {
    PopulateMesh(toPixels, c32, ctx.Batch(texture, state));
    return;
  }
  MeshBuffer& mesh = ctx.Scratch();
  PopulateMesh(toPixels, c32, mesh);
  MeshBuffer& out = ctx.Batch(texture, state);
  // The copies go into the batch ahead of the graphic's own triangles, so that the graphic is
  // drawn over its shadows.
  for (Shadow* e : effects) e->AppendCopies(mesh, toPixels, ctx.alpha, out);
  AppendMesh(out, mesh);
}

}  // namespace hr
