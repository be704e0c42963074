#pragma once

namespace hr {

// The extra-hint strip as other panels reach it; the strip's own component derives from this once
// it exists, and until then a strip without it is simply left alone.
class ExtraHintPanelLink {
 public:
  virtual ~ExtraHintPanelLink() = default;
  virtual void ClearExtraHint(bool instantly) = 0;
};

}  // namespace hr
