#pragma once
#include <string_view>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

// The extra-hint strip that scene scripts slide up out of the in-scene panel: (0, 0) is in,
// (0, its height) is out; the first text among its children holds the tip.
class ExtraHintPanelManager : public Component {
 public:
  void SetExtraHint(std::string_view textKey);
  void ClearExtraHint(bool instant);
  void SetPosition(float x, float y);
  Sequence ShowHint(bool show, bool instant);
  // After the panel fit gave the strip a new height: a still strip stands out while it holds a
  // tip, in otherwise; a sliding one heads for the new place by itself.
  void Refit();

  static constexpr float kSlideTime = 2;

 private:
  float OutY() const;
  void Slide(bool show, bool instant);

  // One slide at a time: a new one stops the earlier, so a clear is never undone by a show.
  SequenceHandle slide_;
  bool out_ = false;
};

}  // namespace hr
