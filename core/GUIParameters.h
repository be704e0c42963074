#pragma once
#include <string>

#include "core/ScreenSizeEventArgs.h"
#include "core/TextParameters.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The screen in pixels and inches, its class (phone, tablet, large screen) with the zoom limit and
// text sizes of that class, and the event every layout component follows when the screen's size or
// full-screen state changes. Lives on the controller object for the whole run.
class GUIParameters : public Component {
 public:
  static inline Handle<GUIParameters> Instance;

  static constexpr float TABLET_MIN_DIAGONAL = 5.5f;  // inches
  static constexpr float TABLET_MAX_DIAGONAL = 10.0f;
  // What a screen that reports no usable size is taken to be: the window's default.
  static constexpr Vec2 kFallbackScreen{1280, 720};

  static constexpr float kDefaultMinZoom = 0.85f;

  // Fraction of the screen height above the in-scene panel; the panel's resizer overwrites it.
  float minZoom = kDefaultMinZoom;
  static inline float maxZoom = 2;
  float dpi = 0;
  float screenWidth = 0;
  float screenHeight = 0;
  float screenWidthInInchs = 0;
  float screenHeightInInchs = 0;
  float diagonalInInches = 0;
  float aspect = 0;
  bool isTablet = false;
  int stringsCount = 2;
  float textMinHorizontalSpacing = 0;
  float textMinVerticalSpacing = 0;
  TextParameters TextParams;
  bool fullScreenMode = false;
  bool firstInit = false;

  // Handlers run in the order they subscribed; dropping the subscription removes the handler.
  Event<GUIParameters*, const ScreenSizeEventArgs&> ScreenSizeChanged;

  float DPI() const { return dpi; }
  float ScreenWidth() const { return screenWidth; }
  float ScreenHeight() const { return screenHeight; }
  float ScreenWidthInInchs() const { return screenWidthInInchs; }
  float ScreenHeightInInchs() const { return screenHeightInInchs; }
  float ScreenDiagonalInInchs() const { return diagonalInInches; }
  float Aspect() const { return aspect; }
  bool IsTablet() const { return isTablet; }
  int StringsCount() const { return stringsCount; }
  float TextMinHorizontalSpacing() const { return textMinHorizontalSpacing; }
  void SetTextMinHorizontalSpacing(float v) { textMinHorizontalSpacing = v; }
  float TextMinVerticalSpacing() const { return textMinVerticalSpacing; }
  void SetTextMinVerticalSpacing(float v) { textMinVerticalSpacing = v; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  virtual void OnScreenSizeChanged(float height, float width, float dpi);
  // The display's density; a display that gives none (or nonsense) counts as the default.
  static float GetDPI();
  // Measures the screen at once; the sequence ends a frame later.
  Sequence InitGUIParameters();
  std::string ToString() const;

 private:
  void Measure();
};

}  // namespace hr
