/*
 * Measures the screen, derives its size in inches and from that the device class, zoom limit and
 * text sizes. Waking takes the first measurement; each frame then compares the current screen with
 * the stored one and, on a change, measures again and raises the size event. The density is read
 * only once, at the first measurement.
 */
#include "core/GUIParameters.h"

#include <cmath>
#include <sstream>

#include "core/BrelUtils.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/sequence/Wait.h"
#include "platform/services/Services.h"

namespace hr {
namespace {

bool Usable(Vec2 pixels) {
  // NaN and infinity are refused as well as sizes below one pixel, because the height later
  // divides the width.
  return std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x >= 1 && pixels.y >= 1;
}

// The screen as the renderer draws it; without a renderer, the window size the device knows. A
// minimised window reports no height, which is no size to lay anything out for.
Vec2 CurrentScreen() {
  if (Engine::renderer) return Engine::renderer->screenSize();
  if (Engine::services && Engine::services->device) return Engine::services->device->screenSize();
  return {};
}

bool CurrentFullScreen() { return Engine::renderer && Engine::renderer->fullscreen(); }

}  // namespace

void GUIParameters::Awake() {
  Instance = this;
  StartSequence(InitGUIParameters());
}

void GUIParameters::OnDestroy() {
  // Cleared only if it still points here, so a successor that has already registered itself is
  // kept.
  if (Instance.get() == this) Instance = nullptr;
}

float GUIParameters::GetDPI() {
  float d = Engine::services && Engine::services->device ? Engine::services->device->dpi() : 0;
  // The result is always above zero, which the division into inches relies on.
  return std::isfinite(d) && d > 0 ? d : DeviceInfo::kDefaultDpi;
}

Sequence GUIParameters::InitGUIParameters() {
  Measure();
  co_await Wait::Frame();
}

void GUIParameters::Measure() {
  if (!firstInit) {
    firstInit = true;
    dpi = GetDPI();
  }
  Vec2 screen = CurrentScreen();
  if (!Usable(screen)) {
    // Only the first measurement can get here: later ones wait for a usable screen.
    BrelUtils::BrelDebugWarning("GUIParameters : the screen reports no size; taking " +
                                std::to_string(int(kFallbackScreen.x)) + "x" +
                                std::to_string(int(kFallbackScreen.y)));
    screen = kFallbackScreen;
  }
  fullScreenMode = CurrentFullScreen();
  screenWidth = screen.x;
  screenHeight = screen.y;
  // At 96 dpi, 1280x720 pixels make about 13.3 by 7.5 inches, a diagonal of about 15.3, which
  // falls in the large screen class.
  screenWidthInInchs = screenWidth / dpi;
  screenHeightInInchs = screenHeight / dpi;
  diagonalInInches = std::sqrt(screenWidthInInchs * screenWidthInInchs +
                               screenHeightInInchs * screenHeightInInchs);

  // Starts from defaults, so nothing set for a previous class lingers when the class changes.
  TextParams = TextParameters{};
  // The larger limit is tested first, since such a screen would pass the second test too. Both
  // limits are inclusive: exactly 10 inches counts as large, exactly 5.5 as a tablet.
  if (diagonalInInches >= TABLET_MAX_DIAGONAL) {
    isTablet = true;
    maxZoom = 2;
    TextParams.initForPC();
  } else if (diagonalInInches >= TABLET_MIN_DIAGONAL) {
    isTablet = true;
    maxZoom = 2;
    TextParams.initForTablets();
  } else {
    isTablet = false;
    maxZoom = 3;
    TextParams.initForPhones();
  }
  stringsCount = 2;
  aspect = screenWidth / screenHeight;
  BrelUtils::BrelDebugOut("GUIParameters : InitGUIParameters \n" + ToString());
}

void GUIParameters::Update() {
  Vec2 screen = CurrentScreen();
  bool full = CurrentFullScreen();
  // While the window reports no usable size, the last measurement stays in force and no event is
  // raised.
  if (!Usable(screen)) return;
  // Exact comparison works here because the stored values are plain copies of an earlier reading.
  if (screen.x == screenWidth && screen.y == screenHeight && full == fullScreenMode) return;
  if (!firstInit) return;
  // The measurement must come before the event, so that handlers reading this component find the
  // new values. It happens before the sequence's first wait.
  StartSequence(InitGUIParameters());
  OnScreenSizeChanged(screenHeight, screenWidth, dpi);
}

void GUIParameters::OnScreenSizeChanged(float height, float width, float density) {
  // The parameters arrive height first, but the event arguments take width first.
  ScreenSizeChanged.Raise(this, ScreenSizeEventArgs{width, height, density});
}

std::string GUIParameters::ToString() const {
  std::ostringstream s;
  s << "GUIParameters:\nDPI: " << dpi << "\nW+H: (" << screenWidth << ":" << screenHeight << ")\nW "
    << screenWidthInInchs << " inches\nH " << screenHeightInInchs << " inches\nDiagonal "
    << diagonalInInches << " inches\nIsTablet: " << (isTablet ? "True" : "False")
    << "\nAspect: " << aspect << "\n";
  return s.str();
}

REGISTER_COMPONENT(GUIParameters);

}  // namespace hr
