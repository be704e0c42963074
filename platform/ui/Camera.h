#pragma once
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Camera2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/RenderTexture.h"

namespace hr {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A scene camera: an orthographic view centred on its object's world position. Screen points are
// pixels of its target, y down (as Input reports them); viewport points are 0..1, y up.
class Camera : public Component {
 public:
  float orthographicSize = 5.f;
  float zoom = 1.f;
  Rect rect{0, 0, 1, 1};  // viewport, 0..1 of the target
  int depth = 0;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Null: the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  void Fields(FieldVisitor& f) override;

  // The view as it stands this frame (position from the transform, target size from the target).
  Camera2D view() const;
  Vec2 targetSize() const;
  float pixelsPerUnit() const { return view().pixelsPerUnit(); }

  Vec2 ScreenToWorldPoint(Vec2 screen) const { return view().ScreenToWorld(screen); }
  Vec2 WorldToScreenPoint(Vec2 world) const { return view().WorldToScreen(world); }
  Vec2 ViewportToWorldPoint(Vec2 viewport) const { return view().ViewportToWorld(viewport); }
  Vec2 WorldToViewportPoint(Vec2 world) const { return view().WorldToViewport(world); }
  Vec2 ScreenToViewportPoint(Vec2 screen) const {
    return WorldToViewportPoint(ScreenToWorldPoint(screen));
  }
  Vec2 ViewportToScreenPoint(Vec2 viewport) const {
    return WorldToScreenPoint(ViewportToWorldPoint(viewport));
  }

  // Draws this camera now, through the engine's renderer (a picture taken on demand).
  void Render();

  // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main();
  // Enabled cameras on active objects, by depth (scene order within one depth).
  static std::vector<Camera*> allCameras();
};

}  // namespace hr

HR_ENUM_NAMES(hr::CameraClearFlags, "SolidColor", "Depth", "Nothing");
