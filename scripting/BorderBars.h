#pragma once

namespace hr {

// The letterbox bars around a script panel (`BorderResiser`), on the panel itself.
class BorderBars {
 public:
  virtual ~BorderBars() = default;
  virtual void ActivateBorders() = 0;
  virtual void DeactivateBorders() = 0;
};

}  // namespace hr
