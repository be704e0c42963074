/*
 * Sizes and places a speech bubble beside a target, grows it in and can destroy it after a delay.
 * CreatePopupBubble drives the whole path: it resizes the panel, takes the given arrow position or
 * has Choose pick one, applies the settings from LookFor through Show, and moves the bubble to the
 * matching edge of the target. Sizing comes before Choose, which tests the bubble's width and
 * height against the canvas.
 */
#include "hud/PopupInfoBubbleManager.h"

#include "core/LanguageController.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sequence/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace hr {

namespace {

using Arrow = PopupInfoBubbleManager::BubbleArrowPosition;

// Fractions of the target's rectangle with y running upward, so y = 1 is the top edge.
constexpr Vec2 kTopEdge{0.5f, 1}, kBottomEdge{0.5f, 0}, kRightEdge{1, 0.5f}, kLeftEdge{0, 0.5f};
constexpr float kGrowSeconds = 0.5f;
// A bubble reaching above this share of its canvas stands below its target instead.
constexpr float kHighestTop = 0.8f;

// A point of the target's rectangle, given in fractions of it, in the space of `space`'s parent.
Vec2 EdgePoint(const SceneObject& target, Vec2 f, const SceneObject& space) {
  const Transform& t = const_cast<SceneObject&>(target).transform();
  Vec2 local = t.localPosition();
  if (auto* r = const_cast<SceneObject&>(target).rect()) {
    const Vec2 size = r->size();
    // The local position marks the pivot, so the offset counts from there: a target 100 wide with
    // pivot.x 0.5 and f.x = 1 gives 100 * (1 - 0.5) = 50 to the right.
    local = {local.x + size.x * (f.x - r->pivot.x), local.y + size.y * (f.y - r->pivot.y)};
  }
  // The point goes through world space because target and bubble may have different parents.
  // Without a parent, local and world positions are taken as the same.
  const Vec2 world = target.parent() ? target.parent()->transform().TransformPoint(local) : local;
  return space.parent() ? space.parent()->transform().InverseTransformPoint(world) : world;
}

Vec2 SpriteSize(const SpriteRef& ref) {
  const Sprite* s = ref.get();
  return s ? s->rect.size() : Vec2{};
}

}  // namespace

void PopupInfoBubbleManager::Fields(FieldVisitor& f) {
  f("centerBottomSprite", centerBottomSprite);
  f("centerTopSprite", centerTopSprite);
  f("leftSprite", leftSprite);
  f("rightSprite", rightSprite);
  f("leftBottomSprite", leftBottomSprite);
  f("rightBottomSprite", rightBottomSprite);
  f("leftTopSprite", leftTopSprite);
  f("rightTopSprite", rightTopSprite);
  f("bubbleSizeMultiplier", bubbleSizeMultiplier);
  f("centerBottomPivot", centerBottomPivot);
  f("centerTopPivot", centerTopPivot);
  f("leftPivot", leftPivot);
  f("rightPivot", rightPivot);
  f("leftBottomPivot", leftBottomPivot);
  f("rightBottomPivot", rightBottomPivot);
  f("leftTopPivot", leftTopPivot);
  f("rightTopPivot", rightTopPivot);
  f("textBottomPosition", textBottomPosition);
  f("textTopPosition", textTopPosition);
  f("textLeftPosition", textLeftPosition);
  f("textRightPosition", textRightPosition);
  f("localScale", localScale);
  f("thisText", thisText);
}

// The text area lies away from the arrow: centerTop has its pivot at the top, hangs below the
// target and takes textBottomPosition. A value without a case of its own, automatic included, gets
// the centerBottom look.
PopupInfoBubbleManager::Look PopupInfoBubbleManager::LookFor(Arrow position) const {
  switch (position) {
    case Arrow::centerTop: return {centerTopPivot, &centerTopSprite, textBottomPosition};
    case Arrow::left: return {leftPivot, &leftSprite, textRightPosition};
    case Arrow::right: return {rightPivot, &rightSprite, textLeftPosition};
    case Arrow::leftBottom: return {leftBottomPivot, &leftBottomSprite, textTopPosition};
    case Arrow::rightBottom: return {rightBottomPivot, &rightBottomSprite, textTopPosition};
    case Arrow::leftTop: return {leftTopPivot, &leftTopSprite, textBottomPosition};
    case Arrow::rightTop: return {rightTopPivot, &rightTopSprite, textBottomPosition};
    default: return {centerBottomPivot, &centerBottomSprite, textTopPosition};
  }
}

void PopupInfoBubbleManager::Show(const Look& look) {
  if (auto* r = rect()) r->pivot = look.pivot;
  // An unset sprite leaves the present picture in place, while the pivot and text area still
  // change.
  if (auto* image = GetComponent<UIImage>(); image && *look.sprite) image->sprite = *look.sprite;
  auto* text = thisText.get();
  auto* area = text ? text->rect() : nullptr;
  if (!area) return;
  // The anchors carry the area as fractions of the parent, x and y for the lower corner, z and w
  // for the upper. With offset and size delta at zero the text fills just that share and follows
  // its parent's size.
  area->anchorMin = {look.textArea.x, look.textArea.y};
  area->anchorMax = {look.textArea.z, look.textArea.w};
  area->anchoredPosition = {};
  area->sizeDelta = {};
}

Arrow PopupInfoBubbleManager::Choose(SceneObject& target, float canvasW, float canvasH, float width,
                                     float height) {
  auto* canvas = Canvas::Of(gameObject());
  const float screenH = Canvas::ScreenSize().y;
  // Without a canvas or a screen there is no scale to screen units: the bubble stays above.
  if (!canvas || canvasH <= 0 || screenH <= 0) return Arrow::centerBottom;
  const Vec2 local = EdgePoint(target, kTopEdge, gameObject());
  // The bubble really is moved here, since the screen point is read back from its own transform;
  // CreatePopupBubble places it again once the arrow is known.
  transform().setLocalPosition({local.x, local.y, 0});
  const Vec2 down = canvas->WorldToScreenPoint(Vec2(transform().position()));
  const Vec2 screen{down.x, screenH - down.y};
  // Turns screen pixels into canvas units, so the point can be compared with the bubble's size.
  const float k = canvasH / screenH;
  // On a canvas 1600 wide with a bubble 400 wide, a point at 150 gives -50 and side 0, a point at
  // 1500 gives 1700 and side 2, and one at 800 stays centred. The left test comes first, so it
  // wins when both sides overflow.
  const int side = k * screen.x - width / 2 < 0 ? 0 : k * screen.x + width / 2 > canvasW ? 2 : 1;
  // On a canvas 1000 high with a bubble 150 high, a point at 700 reaches 850, past the limit of
  // 800, and goes below; a point at 600 reaches 750 and stays above.
  const bool below = k * screen.y + height > kHighestTop * canvasH;
  static constexpr Arrow kAbove[] = {Arrow::leftBottom, Arrow::centerBottom, Arrow::rightBottom};
  static constexpr Arrow kBelow[] = {Arrow::leftTop, Arrow::centerTop, Arrow::rightTop};
  return below ? kBelow[side] : kAbove[side];
}

void PopupInfoBubbleManager::CreatePopupBubble(SceneObject* targetObject,
                                               std::string_view popupText, float hideTimeInSecond,
                                               int position, float scale, bool setParentToCanvas) {
  if (!targetObject) return;
  // A scale of -1 keeps the stored multiplier; another value replaces it for later calls too.
  if (scale != -1) bubbleSizeMultiplier = scale;
  auto* own = rect();
  if (auto* text = GetComponentInChildren<Text>(true)) thisText = &text->gameObject();

  auto* canvas = Canvas::Of(gameObject());
  const Vec2 canvasSize = canvas && canvas->rect() ? canvas->rect()->size() : Vec2{};
  auto* image = GetComponent<UIImage>();
  const Vec2 picture = image ? SpriteSize(image->sprite) : Vec2{};
  // Width follows the canvas height, and height follows the picture's proportions: 1000 high at
  // multiplier 0.5 gives 500, and a 200 by 100 picture then makes the bubble 250 high. The picture
  // is the one set before Show changes it.
  const float width = canvasSize.y * bubbleSizeMultiplier;
  // A flat picture or a missing canvas has no size to give: the template's stays.
  if (own && picture.x > 0 && picture.y > 0 && width > 0) {
    own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, width / (picture.x / picture.y));
  }
  transform().setLocalScale({localScale, localScale, localScale});
  const Vec2 size = own ? own->size() : Vec2{};

  auto arrow = static_cast<Arrow>(position);
  // Numbers outside 0 to 7, automatic's 8 among them, go to Choose, which also keeps the index
  // into kEdgeFor within its eight entries.
  if (position < 0 || position > 7)
    arrow = Choose(*targetObject, canvasSize.x, canvasSize.y, size.x, size.y);
  // Indexed by arrow position: left (2) has its pivot on the bubble's left side, so it meets the
  // target's right edge.
  static constexpr Vec2 kEdgeFor[] = {kTopEdge, kBottomEdge, kRightEdge,  kLeftEdge,
                                      kTopEdge, kTopEdge,    kBottomEdge, kBottomEdge};
  const Look look = LookFor(arrow);
  Show(look);
  const Vec2 at = EdgePoint(*targetObject, kEdgeFor[static_cast<int>(arrow)], gameObject());
  transform().setLocalPosition({at.x, at.y, 0});

  if (auto* text = thisText.get())
    if (auto* t = text->GetComponent<Text>()) t->setText(LanguageController::TextOf(popupText));

  // The point above was worked out in the space of the bubble's parent so far, so the parent may
  // change only after placing.
  if (setParentToCanvas)
    if (auto* above = Canvas::Of(*targetObject)) gameObject().SetParent(&above->gameObject(), true);

  // Only y starts at zero, so the bubble opens vertically from its pivot at full width.
  transform().setLocalScale({localScale, 0, localScale});
  Tweens::ScaleY(gameObject(), localScale, kGrowSeconds);
  // Zero leaves the bubble open until CloseBubble is called.
  if (hideTimeInSecond != 0) StartSequence(HideBubble(hideTimeInSecond), "HideBubble");
}

Sequence PopupInfoBubbleManager::HideBubble(float time) {
  co_await Wait::Seconds(time);
  CloseBubble();
}

void PopupInfoBubbleManager::CloseBubble() { gameObject().Destroy(); }

REGISTER_COMPONENT(PopupInfoBubbleManager);

}  // namespace hr
