#pragma once
#include "platform/base/Math.h"

namespace hr {

class Input;

// A bot that plays through real input: every so often it taps one of the buttons a player could
// tap now, with a touch that begins and ends as a finger's would.
class Autoplay {
 public:
  explicit Autoplay(Input& input, float interval = 1.5f) : input_(input), interval_(interval) {}
  // Once per frame, before the frame's input is applied.
  void Frame(float now);
  int taps() const { return taps_; }

 private:
  Input& input_;
  float interval_;
  float next_ = 2.0f;
  bool fingerDown_ = false;
  Vec2 fingerAt_;
  int taps_ = 0;
};

}  // namespace hr
