/*
 * Drives zoom through the canvas scaler's factor and pan through the scroll content's anchored
 * position. Update sets things up on its first call, then turns pointer, axis or touch input into
 * movement and finally holds a difference picture inside its boundary. Slower moves run as
 * sequences: the edge pan, the scroll to a point and the zoom back out. The clamps read canvasSize
 * and boundary, so code that changes the factor or the screen size has to refresh canvasSize as
 * well; minScale is the lower limit of a pinch.
 */
#include "hud/ZoomCanvas.h"

#include <algorithm>
#include <cmath>

#include "core/AppController.h"
#include "core/GUIParameters.h"
#include "core/HelpFunctions.h"
#include "core/KeyInputManager.h"
#include "core/LiveInstance.h"
#include "hud/FitHelpers.h"
#include "hud/GUIPanelResizer.h"
#include "hud/GameButtonsPanel.h"
#include "hud/LevelController.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Wait.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "play/EndGame.h"
#include "play/GameLogicDifference.h"
#include "play/GameLogicFind.h"
#include "play/GameLogicFindPair.h"
#include "scripting/Panorama.h"

namespace hr {
namespace {

constexpr const char* kScrollTag = "ScrollToPosition";
constexpr const char* kZoomTag = "ZoomToOrigine";

float PanelShare() {
  auto* panel = GameButtonsPanel::Instance.get();
  auto* fit = panel ? panel->GetComponent<GUIPanelResizer>() : nullptr;
  return fit ? fit->bottomPanelHeightInPercent : 0;
}

// The play area the running mode uses, in art units; empty without a find, pairs or difference
// logic.
Rect PlayRect() {
  if (auto* diff = GameLogicDifference::Instance.get()) return diff->currentRect;
  if (auto* find = GameLogicFind::Instance.get()) return find->currentRect;
  if (auto* pairs = GameLogicFindPair::Instance.get()) return pairs->currentRect;
  return {};
}

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

// Window points count y from the top, the bands from the bottom: at height 1080, y 1000 becomes
// 80.
Vec2 YUp(Vec2 windowPoint, float height) { return {windowPoint.x, height - windowPoint.y}; }

float SquaredLength(Vec2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace

void ZoomCanvas::Fields(FieldVisitor& f) {
  f("horizontalSpeed", horizontalSpeed);
  f("verticalSpeed", verticalSpeed);
  f("scrollIsEnabled", scrollIsEnabled);
  f("touchDelta", touchDelta);
  f("sensitivityX", sensitivityX);
  f("sensitivityY", sensitivityY);
}

// The set-up waits for the first frame's per-frame call: by then every first-frame call has run,
// so the panel fit has set the smallest zoom and started the game logic whose play area bounds
// the view, and it has subscribed to the screen-size change before this does.
void ZoomCanvas::SetUp() {
  setUp_ = true;
  canScal = GetComponent<CanvasScaler>();
  CalculateMinScale();
  if (auto* controller = SceneObject::Find("GameController"))
    if (auto* end = controller->GetComponent<EndGame>()) endScreen = end->dialog;
  ReadScreen();
  canvasSize = VisibleExtent(ScaleFactor());
  RecomputeBoundary();
  // The callback holds this object's pointer, so the subscription is kept in a member and
  // OnDestroy resets it.
  if (auto* screen = fit::Screen())
    screenSizeChanged_ = screen->ScreenSizeChanged.Subscribe(
        [this](GUIParameters*, const ScreenSizeEventArgs&) { AdjustZooming(); });
  auto* view = View();
  scrollContent = view ? view->content : Handle<SceneObject>{};
}

void ZoomCanvas::OnDestroy() { screenSizeChanged_.Reset(); }

void ZoomCanvas::ReadScreen() {
  if (auto* screen = fit::Screen()) {
    currentWidth = screen->screenWidth;
    currentHeight = screen->screenHeight;
  }
  const float s = PanelShare();
  const float w = currentWidth, h = currentHeight;
  // At height 1080 with a panel share of 0.1, the panel ends at 108, the bottom band at 162, and
  // the top band starts at 1026.
  top = 0.95f * h;
  bottom = (s + 0.05f) * h;
  bottomPanelHeight = s * h;
  left = 0.03f * w;
  right = 0.97f * w;
}

// The share of the screen one picture's view shows, in canvas units at `scale`.
Vec2 ZoomCanvas::VisibleExtent(float scale) const {
  if (scale <= 0) return {};
  // Half the width goes to one picture: a 1920 by 1080 screen at scale 2 gives 480 by 540.
  return {0.5f * currentWidth / scale, currentHeight / scale};
}

// Each call starts again from the play area, so a repeated call or a resize never compounds.
void ZoomCanvas::RecomputeBoundary() {
  const Rect play = PlayRect();
  auto* art = Art();
  const float k = art ? art->cummulativeZoom : 1;
  boundary = {play.x * k, play.y * k, play.width * k, play.height * k};
}

ScrollRect* ZoomCanvas::View() const { return gameObject().GetComponentInChildren<ScrollRect>(); }

LevelController* ZoomCanvas::Art() const {
  return gameObject().GetComponentInChildren<LevelController>();
}

RectTransform* ZoomCanvas::Content() const {
  auto* c = scrollContent.get();
  return c ? c->rect() : nullptr;
}

float ZoomCanvas::ScaleFactor() const {
  auto* scaler = canScal.get();
  return scaler ? scaler->scaleFactor : 1;
}

void ZoomCanvas::SetScaleFactor(float scale) {
  auto* scaler = canScal.get();
  if (!scaler) return;
  scaler->scaleFactor = scale;
  if (auto* canvas = GetComponent<Canvas>()) canvas->FitToScreen();
}

void ZoomCanvas::SetScrollEnabled(bool value) {
  scrollIsEnabled = value;
  if (auto* view = View()) {
    view->horizontal = value;
    view->vertical = value;
  }
}

float ZoomCanvas::MinScaleFor(float a, Vec2 art, float minZoom, bool difference, float span) {
  if (!(art.x > 0 && art.y > 0)) return difference ? minZoom : span * std::min(minZoom, 1.f);
  const float ratio = art.x / art.y;
  // Half the aspect, as one picture has half the screen's width: aspect 1.8 and art of 2000 by
  // 1000 give 0.45, so a minZoom of 0.4 rises to 0.45.
  if (difference) return std::max(minZoom, a / (2 * ratio));
  // With aspect 1.8, ratio 2 and minZoom 0.8, 1.8 exceeds 1.6 and fit is 0.9; with aspect 1.5 it
  // stays 0.8. The cap of 1 comes before the span, so a view spanning 0.8 of the canvas gets 0.8
  // at most.
  const float fit = a > ratio * minZoom ? a / ratio : minZoom;
  return span * std::min(fit, 1.f);
}

void ZoomCanvas::CalculateMinScale() {
  auto* screen = fit::Screen();
  const float minZoom = screen ? screen->minZoom : GUIParameters::kDefaultMinZoom;
  // A panorama takes the minimum as it is and leaves the current factor alone.
  if (LiveInstance<Panorama>::Get()) {
    minScale = minZoom;
    return;
  }
  const float a = screen ? screen->aspect : 0;
  // Read from the view, not from scrollContent, which SetUp fills only after its call to this
  // method.
  auto* view = View();
  auto* content = view && view->content.get() ? view->content->rect() : nullptr;
  const Vec2 art = content ? content->size() : Vec2{};
  const bool difference = GameLogicDifference::Instance.get() != nullptr;
  auto* viewRect = view ? view->gameObject().rect() : nullptr;
  const float span = viewRect ? viewRect->anchorMax.x - viewRect->anchorMin.x : 1;
  minScale = MinScaleFor(a, art, minZoom, difference, span);
  SetScaleFactor(minScale);
}

float ZoomCanvas::ClampPinch(float scale) const {
  if (scale < minScale) return minScale;
  // If minScale lies above maxZoom, minScale is the upper limit too, and the zoom is fixed there.
  return std::min(scale, std::max(minScale, GUIParameters::maxZoom));
}

void ZoomCanvas::ResetBands() {
  horizontalMove = verticallMove = 0;
  moveTop = moveBottom = moveLeft = moveRight = false;
}

bool ZoomCanvas::EndScreenShown() const {
  auto* end = endScreen.get();
  return end && end->activeInHierarchy();
}

void ZoomCanvas::Update() {
  if (!setUp_) SetUp();
  auto* keys = KeyInputManager::Instance.get();
  if (keys && keys->isDialogOpened()) {
    // Clearing the flags also ends a running edge pan, whose loop tests them.
    ResetBands();
  } else {
    const Input& input = Input::Current();
    auto* app = AppController::Instance.get();
    const bool blocked = app && app->gamepadButtonsBlocked;
    const bool pointer = (input.mousePresent() || HelpFunctions::JoystickPresent()) && !blocked;
    const float dt = Time::deltaTime();
    if (pointer) {
      Bands(input);
      AxisPan(input, dt);
    } else {
      TrackTouches(input);
    }
    if (!pointer || EndScreenShown()) Pinch(input, dt);
  }
  // Runs last, even under a dialog, to correct what the pans above did. If the view is wider than
  // the boundary both limits cannot hold, and the right one, applied second, wins.
  if (GameLogicDifference::Instance.get()) {
    CheckLeftBoundary();
    CheckRightBoundary();
  }
}

void ZoomCanvas::TrackTouches(const Input& input) const {
  auto* app = AppController::Instance.get();
  const int n = input.touchCount();
  if (!app || n == 0) return;
  const Touch first = input.GetTouch(0);
  const Touch second = n >= 2 ? input.GetTouch(1) : Touch{};
  // A new finger restarts the sum, so one gesture's travel is not added to the next.
  if (first.phase == TouchPhase::Began || (n >= 2 && second.phase == TouchPhase::Began)) {
    app->summaryTouchMoving = 0;
    return;
  }
  app->summaryTouchMoving += first.deltaPosition.length();
  if (n >= 2) app->summaryTouchMoving += second.deltaPosition.length();
}

void ZoomCanvas::Bands(const Input& input) {
  const Vec2 window = input.mousePosition();
  if (input.GetMouseButton(0)) {
    ResetBands();
    if (auto* app = AppController::Instance.get()) app->mouseDownPosition = {window.x, window.y, 0};
    return;
  }
  const Vec2 p = YUp(window, currentHeight);
  const float w = currentWidth;
  // The bottom band lies just above the panel and leaves out the outer 18 percent at both sides:
  // on a 1920 wide screen it runs from about 346 to 1574.
  if (p.y <= bottom && p.y > bottomPanelHeight && p.x >= 0.18f * w && p.x <= 0.82f * w) {
    if (!moveBottom) {
      moveBottom = true;
      verticallMove = sensitivityY;
    }
  } else if (p.y >= top) {
    if (!moveTop) {
      moveTop = true;
      verticallMove = -sensitivityY;
    }
  } else {
    verticallMove = 0;
    moveTop = moveBottom = false;
  }
  // Tested apart from the vertical bands, so a top corner can set two flags and pan diagonally.
  if (p.x <= left && p.y > bottomPanelHeight) {
    if (!moveLeft) {
      moveLeft = true;
      horizontalMove = sensitivityX;
    }
  } else if (p.x >= right && p.y > bottomPanelHeight) {
    if (!moveRight) {
      moveRight = true;
      horizontalMove = -sensitivityX;
    }
  } else {
    horizontalMove = 0;
    moveLeft = moveRight = false;
  }
  // moveDelayed stays true through the whole pan, so a second band entered meanwhile steers the
  // running sequence and does not start another.
  if (AnyFlag() && !moveDelayed) StartSequence(CursorMoveDelay());
}

void ZoomCanvas::AxisPan(const Input& input, float dt) {
  auto* content = Content();
  if (!content || EndScreenShown()) return;
  content->anchoredPosition -= Vec2{horizontalSpeed * input.GetAxis("Horizontal") * dt,
                                    verticalSpeed * input.GetAxis("Vertical") * dt};
}

void ZoomCanvas::Pinch(const Input& input, float dt) {
  const int n = input.touchCount();
  if (n != 2) {
    // Scrolling comes back once all fingers are up; with one still down it stays off, and that
    // finger cannot drag the picture after a pinch.
    if (!scrollIsEnabled && n == 0) SetScrollEnabled(true);
    return;
  }
  SetScrollEnabled(false);
  const Touch a = input.GetTouch(0), b = input.GetTouch(1);
  if (a.phase != TouchPhase::Moved || b.phase != TouchPhase::Moved) return;
  const Vec2 pa = YUp(a.position - a.deltaPosition, currentHeight);
  const Vec2 pb = YUp(b.position - b.deltaPosition, currentHeight);
  const float gate = static_cast<float>(touchDelta);
  if (!(SquaredLength(pa) > gate || SquaredLength(pb) > gate)) return;
  // Flipping both earlier points keeps the distance between them, so the two distances compare; d
  // is positive when the fingers spread.
  const float d = Vec2::Distance(a.position, b.position) - Vec2::Distance(pa, pb);
  const float f = ScaleFactor();
  const float t = std::clamp(dt, 0.f, 1.f);
  // Comes to f + 0.5 * d * t: from factor 1, a spread of 20 pixels over 0.02 seconds gives 1.2.
  const float next = ClampPinch(f + ((f + 0.5f * d) - f) * t);
  SetScaleFactor(next);
  canvasSize = VisibleExtent(next);
}

float ZoomCanvas::ClampLeft(float p) const {
  auto* content = Content();
  if (!content) return p;
  const float c = content->size().x, v = canvasSize.x;
  // c / 2 - p - v / 2 is the view's left edge measured from the content's left. Content 2000, view
  // 800, boundary from 100: p = 550 puts the edge at 50, so p becomes 500.
  if (c / 2 - p - v / 2 < boundary.x) p = c / 2 - boundary.x - v / 2;
  return p;
}

float ZoomCanvas::ClampRight(float p) const {
  auto* content = Content();
  if (!content) return p;
  const float c = content->size().x, v = canvasSize.x;
  if (c / 2 - p + v / 2 > boundary.xMax()) p = c / 2 - boundary.xMax() + v / 2;
  return p;
}

// Without a play area (a pass that chose no rectangle) there is nothing to keep the view inside;
// an empty one would push the picture out of its view.
void ZoomCanvas::CheckLeftBoundary() {
  auto* content = Content();
  if (content && !Empty(boundary))
    content->anchoredPosition.x = ClampLeft(content->anchoredPosition.x);
}

void ZoomCanvas::CheckRightBoundary() {
  auto* content = Content();
  if (content && !Empty(boundary))
    content->anchoredPosition.x = ClampRight(content->anchoredPosition.x);
}

Sequence ZoomCanvas::CursorMoveDelay() {
  moveDelayed = true;
  // A pointer outside the bands when this half second ends pans nothing.
  co_await Wait::Seconds(0.5f);
  while (AnyFlag()) {
    if (auto* content = Content()) {
      const float dt = Time::deltaTime();
      content->anchoredPosition += Vec2{horizontalMove * dt, verticallMove * dt};
      if (auto* panorama = LiveInstance<Panorama>::Get()) {
        const float offset = std::fabs(panorama->Offset());
        content->anchoredPosition.y = std::clamp(content->anchoredPosition.y, -offset, offset);
      }
    }
    co_await Wait::Frame();
  }
  moveDelayed = false;
}

void ZoomCanvas::ScrollCanvasToPosition(Vec2 targetPosition) {
  // One scroll at a time: a new target replaces the old, and taps come back when it ends.
  StopSequences(kScrollTag);
  StartSequence(ScrollToPosition(targetPosition), kScrollTag);
}

// A scroll view that holds its content over the view would pull a scroll past the picture's edge
// back, showing the void behind it on the way: such a scroll stops where the content may rest.
Vec2 ZoomCanvas::WithinView(Vec2 target) const {
  auto* view = View();
  auto* content = Content();
  if (!view || !content || view->movementType == MovementType::Unrestricted) return target;
  SceneObject* frame = view->viewport.get() ? view->viewport.get() : &view->gameObject();
  // With centred anchors and pivot, position 0 puts the content in the frame's middle, so the
  // range below holds; other layouts are left unclamped.
  const bool centred =
      content->anchorMin == Vec2{0.5f, 0.5f} && content->anchorMax == Vec2{0.5f, 0.5f} &&
      content->pivot == Vec2{0.5f, 0.5f} && content->gameObject().parent() == frame;
  if (!centred || !frame->rect()) return target;
  // Half the overhang: content 2000 in a frame of 1200 may move 400 either way. Content smaller
  // than its frame gives a negative room, which max turns into 0, the centre; std::clamp needs
  // ordered bounds.
  const Vec2 room = (content->size() - frame->rect()->size()) * 0.5f;
  if (view->horizontal)
    target.x = std::clamp(target.x, -std::max(room.x, 0.f), std::max(room.x, 0.f));
  if (view->vertical)
    target.y = std::clamp(target.y, -std::max(room.y, 0.f), std::max(room.y, 0.f));
  return target;
}

Sequence ZoomCanvas::ScrollToPosition(Vec2 targetPosition) {
  auto* content = Content();
  if (!content) co_return;
  Handle<Graphic> image(scrollContent.get()->GetComponent<Graphic>());
  if (auto* g = image.get()) g->raycastTarget = false;
  const Vec2 start = content->anchoredPosition;
  const Vec2 size = content->size();
  // targetPosition is a fraction of the content: on a width of 2000, 0.5 gives 0, the centre, and
  // 0.25 gives 500.
  Vec2 target{size.x / 2 - targetPosition.x * size.x, size.y / 2 - targetPosition.y * size.y};
  if (!Empty(boundary)) target.x = ClampRight(ClampLeft(target.x));
  target = WithinView(target);
  float elapsed = 0;
  while (elapsed < 1) {
    if (auto* c = Content()) c->anchoredPosition = start + (target - start) * Clamp01(elapsed);
    elapsed += Time::deltaTime();
    co_await Wait::Frame();
  }
  if (auto* diff = GameLogicDifference::Instance.get()) diff->levelPanelIsMoving = false;
  if (auto* g = image.get()) g->raycastTarget = true;
  co_await Wait::Frame();
}

void ZoomCanvas::AdjustZooming() {
  if (auto* view = View()) view->setNormalizedPosition({0.5f, 0.5f});
  StopSequences(kZoomTag);
  StartSequence(ZoomToOrigine(0.5f), kZoomTag);
  // The zoom started above first waits for the end of the frame, so it goes on with the sizes
  // refreshed here.
  ReadScreen();
  canvasSize = VisibleExtent(ScaleFactor());
  RecomputeBoundary();
}

void ZoomCanvas::ZoomOut(float time) {
  StopSequences(kZoomTag);
  StartSequence(ZoomToOrigine(time), kZoomTag);
}

Sequence ZoomCanvas::ZoomToOrigine(float zoomingTime) {
  co_await Wait::EndOfFrame();
  // Read before CalculateMinScale, which can set the factor to the minimum at once; the first step
  // of the loop puts z0 back. From 2 to 1, half the time gives 1.5.
  const float z0 = ScaleFactor();
  float elapsed = 0;
  CalculateMinScale();
  while (elapsed < zoomingTime) {
    SetScaleFactor(z0 + Clamp01(elapsed / zoomingTime) * (minScale - z0));
    elapsed += Time::deltaTime();
    co_await Wait::EndOfFrame();
  }
  // The loop stops short of the end, so the exact minimum is set here; a time of 0 skips the loop
  // and its division.
  SetScaleFactor(minScale);
  canvasSize = VisibleExtent(minScale);
}

REGISTER_COMPONENT(ZoomCanvas);

}  // namespace hr
