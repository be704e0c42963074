#pragma once

namespace hr {

// What GUIParameters::ScreenSizeChanged hands its handlers: the new screen, in pixels and dpi.
struct ScreenSizeEventArgs {
  float width = 0;
  float height = 0;
  float dpi = 0;
};

}  // namespace hr
