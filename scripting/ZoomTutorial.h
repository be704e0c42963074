#pragma once

namespace hr {

// The zoom tutorial dialog on the scene object "ZoomInfoPanel" (`ZoomInfoManager`).
class ZoomTutorial {
 public:
  virtual ~ZoomTutorial() = default;
  // `waitBeforeSetup`: the dialog opens itself on its next frame.
  virtual void WaitBeforeSetup() = 0;
};

}  // namespace hr
