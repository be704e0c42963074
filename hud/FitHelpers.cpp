/*
 * Helpers for fitting panels to the screen: they find the screen's parameters, print a rectangle
 * and rescale the puzzle.
 */
#include "hud/FitHelpers.h"

#include <cstdio>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "platform/scene/SceneObject.h"
#include "play/GameLogicPuzzle.h"
#include "play/PuzzlePick.h"

namespace hr::fit {

GUIParameters* Screen() {
  auto* app = AppController::Instance.get();
  // The controller's parameters come first; the shared instance serves when there is no controller
  // or it has none.
  if (auto* screen = app ? app->GUIParameters() : nullptr) return screen;
  return GUIParameters::Instance.get();
}

std::string RectText(const Rect& r) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width,
                r.height);
  return buf;
}

// Multiplies the current sizes and places, so calls add up: 0.5 twice leaves a quarter.
void ScalePuzzlePieces(float k) {
  auto* puzzle = GameLogicPuzzle::Instance.get();
  if (!puzzle) return;
  auto scale = [k](SceneObject* o) {
    auto* r = o ? o->rect() : nullptr;
    if (!r) return;
    SetSize(*r, r->size() * k);
    r->anchoredPosition = r->anchoredPosition * k;
    // The stored start must scale with the piece, or it would point to a place in the old layout.
    if (auto* pick = o->GetComponent<PuzzlePick>()) pick->startPosition = pick->startPosition * k;
  };
  scale(puzzle->puzzleBack.get());
  for (const auto& h : puzzle->allActiveItems) scale(h.get());
}

}  // namespace hr::fit
