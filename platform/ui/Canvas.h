#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace hr {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas's rect follows the screen (size = screen / scaleFactor,
// localScale = scaleFactor, centred), so the UI world space of an overlay canvas is screen pixels,
// y up, origin bottom-left. A camera canvas covers its camera's view; a world canvas keeps the
// rect its scene gives it and is drawn by a camera.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Nested canvases draw inside their parent's walk unless they override sorting.
  bool overrideSorting = false;
  Handle<Camera> worldCamera;
  float scaleFactor = 1.f;  // CanvasScaler writes it

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;

  bool isRootCanvas() const;
  // The canvas whose hierarchy walk draws this one: itself when root or sorting on its own.
  Canvas* drawRoot();
  Canvas* rootCanvas();
  // The camera that maps this canvas to pixels; null for overlay (or a camera canvas without one).
  Camera* renderCamera() const;
  RenderMode effectiveMode() const;

  // Places a root canvas's rect over the screen (or camera view) for the current screen size.
  void FitToScreen();

  // UI world space <-> screen pixels (y down, as Input reports them).
  Vec2 WorldToScreenPoint(Vec2 uiWorld) const;
  Vec2 ScreenToWorldPoint(Vec2 screenPointYDown) const;
  // UI world -> target pixels for drawing.
  Affine WorldToPixel() const;

  // The nearest canvas in the object or its parents.
  static Canvas* Of(const SceneObject& obj);
  // Screen pixels (y down) to the object's local space through its canvas; false without one.
  static bool ScreenPointToLocal(const SceneObject& obj, Vec2 screenPointYDown, Vec2& local);
  // The object's rect in screen pixels (y down; the bounding box when rotated).
  static bool ScreenRectOf(const SceneObject& obj, Rect& pixels);

  // Draw roots (root canvases and sorting-override canvases), enabled and active, in draw order:
  // camera and world canvases by camera depth then sortingOrder, overlay canvases last by
  // sortingOrder; equal orders keep scene order. Event ray casts walk it backwards.
  static std::vector<Canvas*> DrawOrder();

  // Screen size in pixels: the override when set (tests), else the engine's renderer, else the
  // size last drawn, else 1280x720.
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 pixels);  // {0,0} clears the override
  static void NoteDrawnScreenSize(Vec2 pixels);

 private:
  static inline Vec2 screenOverride_{};
  static inline Vec2 lastDrawn_{};
};

}  // namespace hr

HR_ENUM_NAMES(hr::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
