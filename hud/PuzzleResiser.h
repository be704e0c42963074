#pragma once
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "scripting/LevelArt.h"

namespace hr {

// Fits the board of a picture puzzle once, a frame after the first: to the height or the width
// of the reference resolution of its canvas, with the pieces scaled along. Elsewhere it removes
// itself.
class PuzzleResiser : public Component, public LevelArt {
 public:
  float kZoom = 1.1f;  // screen height / board height after the fit
  float width = 0, height = 0;
  float zoomWidth = 0, zoomHeight = 0;
  Rect rect;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void ResetSize();

  struct Board {
    Vec2 size;     // the board's size and the factor the pieces take
    float factor;  // 0 when there is nothing to fit
    bool matchWidth;
  };
  // The fit of a board of `board` size under a parent whose lower anchor is `below`, for a
  // canvas of reference resolution `reference` on a screen of `screen` pixels.
  static Board Fit(Vec2 board, float below, Vec2 reference, Vec2 screen, bool autopuzzle);

  float Zoom() const override { return kZoom; }

 private:
  Sequence Begin();
  bool warnedEmpty_ = false;
};

}  // namespace hr
