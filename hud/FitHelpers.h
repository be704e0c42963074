#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Transform.h"

namespace hr {

class GUIParameters;

// Small pieces every fit of this folder shares.
namespace fit {

inline void SetSize(RectTransform& r, Vec2 size) {
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

// The controller's screen parameters, else the one instance; empty in a scene without either.
GUIParameters* Screen();

std::string RectText(const Rect& r);

// The running puzzle's back and pieces: size, position and home place times `k`.
void ScalePuzzlePieces(float k);

}  // namespace fit
}  // namespace hr
