/*
 * Resizes a picture puzzle's board to the canvas's reference resolution and scales the pieces by
 * the same factor. Begin waits a frame, records the rectangle as found and calls ResetSize, which
 * gathers the measurements and leaves the arithmetic to Fit. The recorded width and height stay at
 * their unfitted values, so a repeated ResetSize starts from the same board.
 */
#include "hud/PuzzleResiser.h"

#include "core/BrelUtils.h"
#include "core/GUIParameters.h"
#include "hud/FitHelpers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/CanvasScaler.h"
#include "play/GameLogicPuzzle.h"

namespace hr {

void PuzzleResiser::Fields(FieldVisitor& f) { f("kZoom", kZoom); }

void PuzzleResiser::Start() { StartSequence(Begin()); }

Sequence PuzzleResiser::Begin() {
  co_await Wait::Frame();
  if (!GameLogicPuzzle::Instance.get()) {
    Destroy();
    co_return;
  }
  if (auto* r = gameObject().rect()) {
    rect = r->rect();
    width = rect.width;
    height = rect.height;
  }
  ResetSize();
}

PuzzleResiser::Board PuzzleResiser::Fit(Vec2 board, float below, Vec2 reference, Vec2 screen,
                                        bool autopuzzle) {
  // Written as a negated test so that a NaN size also counts as nothing to fit.
  if (!(board.x > 0 && board.y > 0 && screen.x > 0 && screen.y > 0)) return {{}, 0, false};
  const float zw = screen.x / board.x;
  const float zh = (1 - below) * screen.y / board.y;
  // An 800 by 400 board without autopuzzle, with below 0.1 and reference 1000 by 600, is led by
  // height: ry = 540, size 1080 by 540, factor 1.35. A 400 by 800 board is led by width: 1000 by
  // 2000, factor 2.5. With autopuzzle the smaller screen zoom decides instead.
  if ((zw < zh && autopuzzle) || (board.y < board.x && !autopuzzle)) {
    const float ry = reference.y * (1 - below);
    return {{board.x * ry / board.y, ry}, ry / board.y, false};
  }
  const float rx = reference.x;
  const float ry = rx * board.y / board.x;
  return {{rx, ry}, ry / board.y, true};
}

void PuzzleResiser::ResetSize() {
  auto* r = gameObject().rect();
  auto* screen = fit::Screen();
  auto* puzzle = GameLogicPuzzle::Instance.get();
  if (!r || !screen || !puzzle) return;
  auto* parent = gameObject().parent();
  const float below = parent && parent->rect() ? parent->rect()->anchorMin.y : 0;
  auto* scaler = gameObject().GetComponentInParent<CanvasScaler>();
  const Vec2 reference = scaler ? scaler->referenceResolution : Vec2{width, height};
  const Vec2 pixels{screen->screenWidth, screen->screenHeight};
  const Board fit = Fit({width, height}, below, reference, pixels, puzzle->isAutopuzzle);
  // Leaving here also keeps zero sizes out of the divisions below.
  if (fit.factor <= 0) {
    // An empty board (or screen) keeps its layout.
    if (!warnedEmpty_)
      BrelUtils::BrelDebugError("PuzzleResiser : the board is " + fit::RectText(rect) +
                                "; its fit is left as it was");
    warnedEmpty_ = true;
    return;
  }
  zoomWidth = pixels.x / width;
  zoomHeight = (1 - below) * pixels.y / height;
  if (fit.matchWidth && scaler) scaler->matchWidthOrHeight = 0;
  kZoom = pixels.y / fit.size.y;
  r->anchorMin = r->anchorMax = {0.5f, 0.5f};
  fit::SetSize(*r, fit.size);
  fit::ScalePuzzlePieces(fit.factor);
}

REGISTER_COMPONENT(PuzzleResiser);

}  // namespace hr
