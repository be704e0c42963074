#pragma once
#include <vector>

#include "platform/base/Math.h"

namespace hr {

class Component;
class MeshRenderer;
class SpriteRenderer;
class UiDrawContext;

// A sprite or a mesh that cameras draw (one of the two is set).
struct WorldRenderer {
  SpriteRenderer* sprite = nullptr;
  MeshRenderer* mesh = nullptr;
  int layer = 0;  // position of its sorting layer
  int order = 0;

  Component& component() const;
  void Draw(UiDrawContext& ctx) const;
  // Whether it takes a ray at this world point: a ray-cast target whose drawn shape covers it.
  bool Hits(Vec2 world) const;
};

// The enabled sprite and mesh renderers of active objects outside canvases, in the order cameras
// draw them (sorting layer, sortingOrder, then scene order). One list, refilled at every call.
const std::vector<WorldRenderer>& WorldDrawOrder();

}  // namespace hr
