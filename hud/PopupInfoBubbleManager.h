/*
 * Declares a speech bubble component with a sprite and a pivot for each of eight arrow positions
 * and four text areas shared among them. Callers open and close it through BubbleLink, passing the
 * position as a plain int; inside, the settings for one position travel together as a Look.
 */
#pragma once
#include <string_view>

#include "core/BubbleLink.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"

namespace hr {

class UIImage;

// A speech balloon pointing at a target: sized from its canvas's height, its arrow picture and
// side chosen from the arrow position, grown in and optionally closed after a time.
class PopupInfoBubbleManager : public Component, public BubbleLink {
 public:
  // The values serve as the int given to CreatePopupBubble and as indexes into its edge table, so
  // 0 to 7 must keep their order. Names tell where the arrow sits on the bubble: centerBottom
  // stands above its target.
  enum class BubbleArrowPosition {
    centerBottom = 0,
    centerTop = 1,
    left = 2,
    right = 3,
    leftBottom = 4,
    rightBottom = 5,
    leftTop = 6,
    rightTop = 7,
    automatic = 8
  };

  SpriteRef centerBottomSprite;
  SpriteRef centerTopSprite;
  SpriteRef leftSprite;
  SpriteRef rightSprite;
  SpriteRef leftBottomSprite;
  SpriteRef rightBottomSprite;
  SpriteRef leftTopSprite;
  SpriteRef rightTopSprite;
  float bubbleSizeMultiplier = 0.5f;
  Vec2 centerBottomPivot{0.5f, 0};
  Vec2 centerTopPivot{0.5f, 1};
  Vec2 leftPivot{0, 0.5f};
  Vec2 rightPivot{1, 0.5f};
  // Corner pivots mirror each other, 1 - 0.091 = 0.909, so left and right bubbles overhang the
  // target equally.
  Vec2 leftBottomPivot{0.091f, 0};
  Vec2 rightBottomPivot{0.909f, 0};
  Vec2 leftTopPivot{0.091f, 1};
  Vec2 rightTopPivot{0.909f, 1};
  Vec4 textBottomPosition{0.1f, 0.1f, 0.9f, 0.65f};
  Vec4 textTopPosition{0.1f, 0.35f, 0.9f, 0.9f};
  Vec4 textLeftPosition{0.075f, 0.225f, 0.875f, 0.775f};
  Vec4 textRightPosition{0.125f, 0.225f, 0.925f, 0.775f};
  float localScale = 1;
  // Replaced in CreatePopupBubble by the object of a child Text when one is found; otherwise the
  // assigned object stays.
  Handle<SceneObject> thisText;

  void Fields(FieldVisitor& f) override;

  void CreatePopupBubble(SceneObject* targetObject, std::string_view popupText,
                         float hideTimeInSecond, int position, float scale,
                         bool setParentToCanvas) override;
  void CloseBubble() override;
  Sequence HideBubble(float time);

 private:
  struct Look {
    Vec2 pivot;
    // Points at a sprite field of the component itself, so a Look must not outlive it.
    const SpriteRef* sprite;
    Vec4 textArea;
  };
  Look LookFor(BubbleArrowPosition position) const;
  void Show(const Look& look);
  // Where a bubble placed in automatic mode points its arrow.
  BubbleArrowPosition Choose(SceneObject& target, float canvasW, float canvasH, float width,
                             float height);
};

}  // namespace hr

// Names follow the enum's order; the last is "auto" although its enumerator is automatic.
HR_ENUM_NAMES(hr::PopupInfoBubbleManager::BubbleArrowPosition, "centerBottom", "centerTop", "left",
              "right", "leftBottom", "rightBottom", "leftTop", "rightTop", "auto");
