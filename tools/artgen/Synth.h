#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hr::artgen {

constexpr int kSampleRate = 22050;

enum class Voice { Bell, Pluck, Pad, Bass, Flute, Blip, Buzz };

// A mono sample buffer. A looping buffer wraps note tails round to its start, so the end flows
// seamlessly into the beginning.
class Synth {
 public:
  Synth(float seconds, bool loop);
  void Note(Voice v, float start, float duration, float freq, float amp);
  // Filtered noise, the cutoff gliding from `fromHz` to `toHz` (a swish or a shaker).
  void Noise(float start, float duration, float fromHz, float toHz, float amp, uint32_t seed);
  // A pitch glide with a soft square tone.
  void Glide(float start, float duration, float fromHz, float toHz, float amp);
  void Normalize(float peak);
  std::string Wav() const;
  float Seconds() const { return float(s_.size()) / kSampleRate; }

 private:
  void Add(long index, float v);
  std::vector<float> s_;
  bool loop_;
};

float Midi(float note);

}  // namespace hr::artgen
